#pragma once
// Turns its object steadily in the screen's plane: the ring of an ad screen's loading picture.
#include "platform/engine/Behaviour.hpp"

namespace game {

class myfill : public engine::Behaviour {
 public:
  float degreesPerSecond = -20;

  void Update() override;
};

}  // namespace game
