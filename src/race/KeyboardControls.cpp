/*
 * Polls the engine's input afresh on each call and keeps no state between calls. Held reports what
 * is down at this moment, so it can stay true over many frames, while the three Down methods are
 * true only in the frame of the press and need asking every frame.
 */
#include "race/KeyboardControls.hpp"

#include "platform/engine/input/Input.hpp"

namespace game {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

HeldControls KeyboardControls::Held() {
  HeldControls held;
  const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  held.forward = Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W) ||
                 Input::GetGamepadAxis(GamepadAxis::RightTrigger) >= kTriggerPressed ||
                 Input::GetGamepadButton(GamepadButton::A);
  held.backward = Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S) ||
                  Input::GetGamepadAxis(GamepadAxis::LeftTrigger) >= kTriggerPressed ||
                  Input::GetGamepadButton(GamepadButton::B);
  // One stick reading serves both leans: -0.6 leans left, 0.6 leans right, and 0.3 lies inside the
  // dead zone and does neither.
  held.leftLean = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A) || stick <= -kStickDeadZone;
  held.rightLean = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D) || stick >= kStickDeadZone;
  return held;
}

bool KeyboardControls::BoostDown() {
  return Input::GetKeyDown(KeyCode::LeftShift) || Input::GetGamepadButtonDown(GamepadButton::X) ||
         Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
}

bool KeyboardControls::StuntDown() {
  return Input::GetKeyDown(KeyCode::Space) || Input::GetGamepadButtonDown(GamepadButton::Y);
}

bool KeyboardControls::PauseDown() {
  return Input::GetBackKeyDown() || Input::GetGamepadButtonDown(GamepadButton::Start);
}

}  // namespace game
