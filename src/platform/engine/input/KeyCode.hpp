#pragma once
// Keys as the game names them. Keys are physical positions (the US layout's names), so WASD stays under the
// same fingers on any keyboard layout. The device back key (Android) arrives as Escape.
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// "W", "w", "Up", "UpArrow", "Escape", "Esc", "Back", "LeftShift", "Shift", "Space", "Return", "Enter",
// "0".."9", "F1"...; case does not matter. None when the name is unknown.
KeyCode KeyCodeFromName(std::string_view name);
// The canonical name ("W", "UpArrow", "LeftShift", "Alpha1"...); "None" for None.
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
