#pragma once
// The level-fail page of the race scene: shows the wallet and marks that the race ended in failure, so the
// menu opens on level selection.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class LevelFail : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelFail> _instance;
  engine::Ref<engine::Text> totalCoinsText;
  static inline bool isLevelFail = false;

  void OnEnable() override;
  void Start() override;

  void UpdateCoinText();
};

}  // namespace game
