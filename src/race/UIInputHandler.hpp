#pragma once
// Dispatches named interface buttons to the race and menu pages: a button passes its own name, and the
// action runs 0.4 s later (after the click sound), by the last name stored.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class UIInputHandler : public engine::Behaviour {
 public:
  static constexpr float kClickDelay = 0.4f;

  UIInputHandler();

  std::string buttonName;
  engine::Ref<engine::GameObject> selectedObject;  // the interface's selection when the button was pressed
  // Address settings.
  std::string moreGamesUrl = "market://search?q=pub:Dirtline";
  std::string privacyUrl = "https://dirtline.example.com/privacy";

  void StringName(const std::string& name);
  void ButtonClick();
};

}  // namespace game
