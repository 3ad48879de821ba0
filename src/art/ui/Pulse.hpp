#pragma once
// Breathes its object's scale up and down for as long as it is shown, on real time, so hints shown while
// the game is paused keep drawing the eye.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

class Pulse : public engine::Behaviour {
 public:
  float scale = 1.12f;  // peak scale
  float period = 0.9f;  // seconds for one grow-and-shrink

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenHandle tween_;
};

}  // namespace game
