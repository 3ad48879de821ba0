#pragma once
// Pops its object in each time it is shown: the scale grows from nothing to full size with a slight
// overshoot. Runs on real time so panels opened while the game is paused still move.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

class PopIn : public engine::Behaviour {
 public:
  float duration = 0.35f;
  float delay = 0.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenHandle tween_;
};

}  // namespace game
