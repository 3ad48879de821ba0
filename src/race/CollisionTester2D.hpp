#pragma once
// A wheel-contact probe on a track piece's wheel colliders: flags which wheel is touching.
#include "platform/engine/Behaviour.hpp"

namespace game {

class CollisionTester2D : public engine::Behaviour {
 public:
  static inline bool front_collided = false;
  static inline bool rear_collided = false;

  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void Update() override { front_collided = false; }
};

}  // namespace game
