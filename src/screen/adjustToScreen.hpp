#pragma once
// Moves its own object (and, if asked, stretches it) by the shared aspect-ratio Multiplier when it starts.
// It reads what the scene's UIResolutionSet measured, so that one must have run before.
#include "platform/engine/Behaviour.hpp"

namespace game {

class adjustToScreen : public engine::Behaviour {
 public:
  bool ShouldScale = false;  // stretch the width only
  bool scalexy = false;      // stretch width and height (when ShouldScale is off)

  void Start() override;
};

}  // namespace game
