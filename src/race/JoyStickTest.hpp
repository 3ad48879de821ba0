#pragma once
// Chooses between the two control layouts: the buttons (shown) and the joystick (hidden; nothing in the
// game switches to it). Button-layout objects also give a press feedback of their own.
#include "platform/engine/Behaviour.hpp"

namespace game {

class JoyStickTest : public engine::Behaviour {
 public:
  static inline bool joystickActivated = false;

  bool isJouStick = false;  // part of the joystick layout
  bool isNone = false;      // part of neither layout: always as the scene has it

  static constexpr float kPressedScale = 1.0f;
  static constexpr float kReleasedScale = 0.8f;
  static constexpr float kDuration = 0.1f;

  void Awake() override;
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;
};

}  // namespace game
