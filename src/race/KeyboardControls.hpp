#pragma once
// The keyboard's and the gamepad's share of the race controls. A held key or button counts like a finger on
// the control it stands for, so the throttle ramp and the release rule treat both alike.
//   throttle  Up, W, gamepad right trigger or A      brake       Down, S, left trigger or B
//   lean back Left, A, left stick left               lean fwd    Right, D, left stick right
//   boost     left Shift, gamepad X or right shoulder stunt      Space, gamepad Y
//   pause     Escape (the back key), gamepad Start
namespace game {

struct HeldControls {
  bool forward = false;    // "ForwardInput"
  bool backward = false;   // "BackwardInput"
  bool leftLean = false;   // "LeftLean"
  bool rightLean = false;  // "RightLean"

  bool any() const { return forward || backward || leftLean || rightLean; }
  bool operator==(const HeldControls&) const = default;
};

class KeyboardControls {
 public:
  static constexpr float kTriggerPressed = 0.3f;
  static constexpr float kStickDeadZone = 0.5f;

  static HeldControls Held();
  // These went down this frame.
  static bool BoostDown();
  static bool StuntDown();
  static bool PauseDown();
};

}  // namespace game
