#pragma once
// The finish line as the bike offer reaches it: through its instance in the race scene, checked before use.
#include "platform/engine/Behaviour.hpp"

namespace game {

class LevelCompleteTrigger : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelCompleteTrigger> _instance;

  virtual void ShowLevelComplete() = 0;
};

}  // namespace game
