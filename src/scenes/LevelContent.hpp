#pragma once
// On a level's root: builds the level's track, props, coins and finish the first time the level is shown.
#include "platform/engine/Behaviour.hpp"
#include "scenes/LevelFile.hpp"

namespace game {

class LevelContent : public engine::Behaviour {
 public:
  explicit LevelContent(LevelFile level) : level_(std::move(level)) {}

  void Awake() override;
  bool built() const { return built_; }

 private:
  LevelFile level_;
  bool built_ = false;
};

}  // namespace game
