#pragma once
// The trigger area on level 1's track that pauses the race and points at the stunt button the first time
// the player's bike rides into it; the button is brought up with the hint, as pressing it is the way on.
#include "platform/engine/Behaviour.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class TutStunt : public engine::Behaviour {
 public:
  static constexpr int kHintLevel = 1;
  static constexpr const char* kPlayerTag = "Player";

  bool stuntPerformed = false;  // the hint has been shown in this race

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
