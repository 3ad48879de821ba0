/*
 * Converts between key codes and their text names through one table indexed by the enum's numeric
 * value, so the table's order must match the enum's entry for entry. Text lookup ignores case and
 * tries a lone digit first, then the canonical names, then the aliases. The reverse lookup is a
 * bounds-checked index into the same table.
 */
#include "platform/engine/input/KeyCode.hpp"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash",
    "Backslash", "BackQuote",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

// Short and common spellings besides the canonical names.
constexpr std::pair<std::string_view, KeyCode> kAliases[] = {
    {"up", KeyCode::UpArrow},        {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},    {"right", KeyCode::RightArrow},
    {"esc", KeyCode::Escape},        {"back", KeyCode::Escape},
    {"enter", KeyCode::Return},      {"shift", KeyCode::LeftShift},
    {"lshift", KeyCode::LeftShift},  {"rshift", KeyCode::RightShift},
    {"ctrl", KeyCode::LeftControl},  {"control", KeyCode::LeftControl},
    {"lctrl", KeyCode::LeftControl}, {"rctrl", KeyCode::RightControl},
    {"alt", KeyCode::LeftAlt},       {"del", KeyCode::Delete},
    {"spacebar", KeyCode::Space},    {"-", KeyCode::Minus},
    {"=", KeyCode::Equals},          {",", KeyCode::Comma},
    {".", KeyCode::Period},          {"/", KeyCode::Slash},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  // "7" becomes Alpha0 + 7, so Alpha0 to Alpha9 must stay consecutive in the enum. Keypad digits
  // need their full name, such as "Keypad7".
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  std::string lower = Lower(name);
  // The result equals the one for an unknown name, so callers can't tell the two apart.
  if (lower == "none") return KeyCode::None;
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (Lower(kNames[i]) == lower) return static_cast<KeyCode>(i);
  // The input is already lowercased but the aliases are compared as written, so an alias
  // containing a capital would never match.
  for (auto& [alias, key] : kAliases)
    if (alias == lower) return key;
  return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
  // A negative value wraps to a huge index, so the single upper-bound check below also turns it,
  // like Count, into "None".
  auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view("None");
}

}  // namespace engine
