#pragma once
// Sits on each level of the race scene: its finish point and theme, and the theme's scenery switch.
#include "platform/engine/Behaviour.hpp"

namespace game {

class LevelData : public engine::Behaviour {
 public:
  enum class Theme { desert = 0, jungle = 1, snow = 2 };

  static inline engine::Ref<LevelData> _instance;
  engine::Ref<engine::GameObject> finishPoint;
  Theme theme = Theme::desert;
  // The lowest point of the track, in the level's space; far below it a bike has fallen off for good.
  float lowestGround = 0;

  void Awake() override { _instance = this; }
  void Start() override;
};

}  // namespace game
