/*
 * Turns lasting 2D contacts into two static flags, shared by all instances, and picks the flag by
 * the name of the object it sits on.
 */
#include "race/CollisionTester2D.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"

namespace game {

void CollisionTester2D::OnCollisionStay2D(const engine::Collision2D& /*collision*/) {
  engine::GameObject& self = *gameObject();
  if (self.name == "coll_front_wheel") {
    front_collided = true;
    if (!body_) body_ = self.GetComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* rb = body_.get()) {
      // Any scene name containing "Game_" counts as a race; there the touching front wheel has its
      // rotation locked, elsewhere all its constraints are lifted.
      const bool inRace = engine::SceneManager::GetActiveScene().name().find("Game_") != std::string::npos;
      rb->SetConstraints(inRace ? engine::RigidbodyConstraints2D::FreezeRotation : engine::RigidbodyConstraints2D::None);
    }
  } else if (self.name == "coll_rear_wheel") {
    rear_collided = true;
  }
}

}  // namespace game
