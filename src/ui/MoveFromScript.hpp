#pragma once
// Slides its element in from far off-screen (-1000 along the chosen axis) each time it becomes active.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

enum class moveFromAxis { X = 0, Y = 1, Z = 2 };

class MoveFromScript : public engine::Behaviour {
 public:
  moveFromAxis moveAxis = moveFromAxis::X;
  float moveTo = 0;
  float moveDelay = 0.1f;
  float moveTime = 0.5f;

  static constexpr float kOffscreen = -1000.0f;

  void OnEnable() override;

 private:
  engine::TweenHandle slide_;
};

}  // namespace game
