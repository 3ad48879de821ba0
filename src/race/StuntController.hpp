#pragma once
// The rider's stunt animator on a bike, as the race's stunt button reaches it.
#include "platform/engine/Behaviour.hpp"

namespace game {

class StuntController : public engine::Behaviour {
 public:
  bool isdoingStunt = false;

  virtual void PerformRandomStunt() = 0;
};

}  // namespace game
