#pragma once
// Shows its text half a second after its object is shown.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class CheckRc : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> text;

  CheckRc();
  void OnEnable() override;
  void CheckRCAD();
};

}  // namespace game
