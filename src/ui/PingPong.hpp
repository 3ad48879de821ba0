#pragma once
// Pulses its object: the scale grows by (X, Y) and shrinks back, for ever, starting startAfter seconds after
// the component starts and again each time the object is shown anew.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

class PingPong : public engine::Behaviour {
 public:
  float X = 1.3f;
  float Y = 1.3f;
  float time = 0.3f;
  engine::EaseType effectType = engine::EaseType::linear;
  float startAfter = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pulse();
  void Settle();

  bool started_ = false;
  bool pulsing_ = false;  // the pulse has begun and the object is away from its rest scale
  engine::Vector3 restScale_;
  engine::TweenHandle pulse_;
};

}  // namespace game
