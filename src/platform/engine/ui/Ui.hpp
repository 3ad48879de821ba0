#pragma once
// Automation's reach into the interface by object name.
#include <optional>
#include <string>

namespace engine {

class Pressable;

class Ui {
 public:
  // Presses the first usable Pressable (button, toggle, dropdown, input field) of the active object of that
  // name; false when there is none, it is inactive or not interactable.
  static bool PressByName(const std::string& name);
  // The text shown by the object of that name (active or not): a label or an input field.
  static std::optional<std::string> DisplayedText(const std::string& name);
};

}  // namespace engine
