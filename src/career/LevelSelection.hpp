#pragma once
// The level-selection page of the menu. Its chosen level must outlive the menu scene: the race reads it when
// it is set up and the finish line moves it on, so the value is kept in static storage while the page itself
// (and its instance) lives and dies with the menu scene.
#include "platform/engine/Behaviour.hpp"

namespace game {

class LevelSelection : public engine::Behaviour {
 public:
  static inline engine::Ref<LevelSelection> _instance;
  static inline int levelNumber = 1;

  void Awake() override { _instance = this; }
};

}  // namespace game
