#pragma once
// Gamepad buttons and axes in the standard controller layout (A at the bottom of the face buttons).
namespace engine {

// clang-format off
enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

// Sticks are -1..1 with up and right positive; triggers are 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// clang-format on

}  // namespace engine
