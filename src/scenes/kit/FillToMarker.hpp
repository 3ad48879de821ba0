#pragma once
// Fills its horizontal image from the left up to where a marker stands: the part of a progress bar already
// ridden, trailing the player's marker wherever something moves it.
#include "platform/engine/Behaviour.hpp"

namespace game::kit {

class FillToMarker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> marker;

  void LateUpdate() override;
};

}  // namespace game::kit
