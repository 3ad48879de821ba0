#pragma once
// Holds the seconds of play before the forced interstitial, for the whole run: the first holder made
// becomes the instance and is kept across scene loads; any later one removes its own object.
#include "platform/engine/Behaviour.hpp"

namespace game {

class TimerClass : public engine::Behaviour {
 public:
  static inline engine::Ref<TimerClass> Instance;

  int GamePlayAdInterval = 30;

  void Awake() override;
};

}  // namespace game
