#pragma once
// The race tracker of the race scene, reached through its instance (checked before use). It starts the race:
// every bike's controls are switched on at once.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RaceManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RaceManager> _instance;
  bool isRaceStarted = false;  // stays set after the finish
  bool isRaceEnd = false;      // some racer has crossed the finish

  void Awake() override;
  // Enables the controls of every active bike and marks the race as started.
  virtual void StartRace();
};

}  // namespace game
