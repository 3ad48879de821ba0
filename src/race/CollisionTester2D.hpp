#pragma once
// A wheel-contact probe on a track piece's wheel colliders: flags which wheel is touching.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"

namespace game {

class CollisionTester2D : public engine::Behaviour {
 public:
  static inline bool front_collided = false;
  static inline bool rear_collided = false;

  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void Update() override { front_collided = false; }

 private:
  engine::Ref<engine::Rigidbody2D> body_;  // looked up on the first contact, again only if it went
};

}  // namespace game
