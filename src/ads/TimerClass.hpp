#pragma once
// Holds the seconds of play before the race's forced ad, as the remote configuration sets them. One
// instance lives across scene loads.
#include "platform/engine/Behaviour.hpp"

namespace game {

class TimerClass : public engine::Behaviour {
 public:
  static inline engine::Ref<TimerClass> Instance;
  int GamePlayAdInterval = 30;

  void Awake() override;
};

}  // namespace game
