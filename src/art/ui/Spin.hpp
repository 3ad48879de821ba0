#pragma once
// Turns its object steadily (clockwise for a positive speed) on real time: loading spinners keep turning
// whatever the time scale.
#include "platform/engine/Behaviour.hpp"

namespace game {

class Spin : public engine::Behaviour {
 public:
  float degreesPerSecond = 300.0f;

  void Update() override;
};

}  // namespace game
