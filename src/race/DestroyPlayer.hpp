#pragma once
// On the player's bike (its chassis and wheels): picks up the coins it touches. A coin counts once, however
// many parts of the bike touch it in the same step.
#include "platform/engine/Behaviour.hpp"

namespace game {

class DestroyPlayer : public engine::Behaviour {
 public:
  static constexpr const char* kCoinTag = "Coin";
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
