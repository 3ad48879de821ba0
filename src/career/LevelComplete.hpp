#pragma once
// The level-complete page of the race scene: pays the race's coins, advances the career of the race size,
// judges the place against the one needed, shows the finishers with their times and leads on.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class LevelComplete : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelComplete> _instance;  // set when the page starts
  static inline engine::Ref<LevelComplete> instance;   // set when the page is created
  static inline bool isLevelComplete = false;
  static inline int btnIndex = 0;

  // Advances the career of the race size once per race (a second call finds nothing to do).
  void UpdateLevelsUnlock();
};

}  // namespace game
