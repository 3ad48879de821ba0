#pragma once
// On the parent of the main camera: keeps the player's bike in view, exactly, late in every frame.
#include "platform/engine/Behaviour.hpp"

namespace game {

class SmoothFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> playerBike;
  float z_offSet = 5;
  float y_offSet = 5;
  bool setPlyaerBike = false;

  void SetPlayerBike();
  void LateUpdate() override;
};

}  // namespace game
