#pragma once
// The rider's stunt animator on a bike, as the race's stunt button and the bike's pose rule reach it.
#include "platform/engine/Behaviour.hpp"

namespace game {

class StuntController : public engine::Behaviour {
 public:
  bool isdoingStunt = false;

  virtual void PerformRandomStunt() = 0;
  // The seated and the leaning-back poses; a rider without poses ignores them.
  virtual void SittingIdle() {}
  virtual void LeanBackwardStunt() {}
};

}  // namespace game
