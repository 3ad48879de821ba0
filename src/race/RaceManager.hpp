#pragma once
// The race tracker as the set-up reaches it: through its instance in the race scene, checked before use.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RaceManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RaceManager> _instance;
  bool isRaceStarted = false;
  bool isRaceEnd = false;

  // Enables the controls of every bike and starts the race clock.
  virtual void StartRace() = 0;
};

}  // namespace game
