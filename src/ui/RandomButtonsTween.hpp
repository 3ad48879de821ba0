#pragma once
// Makes one button of a page, drawn at random each time the page opens, breathe gently to draw the eye.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class RandomButtonsTween : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;
  int randomNum = 0;  // index of the chosen button

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::GameObject* Chosen() const;
};

}  // namespace game
