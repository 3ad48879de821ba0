#pragma once
// What a collision callback is told. Valid only during the callback: keep Refs, not these pointers.
#include <vector>

#include "platform/engine/physics/Physics2DTypes.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  Collider2D* collider = nullptr;         // the other one
  Collider2D* otherCollider = nullptr;    // the one on the receiving side
  Rigidbody2D* rigidbody = nullptr;       // the other's body (null when it is static)
  Rigidbody2D* otherRigidbody = nullptr;  // the receiving side's body
  GameObject* gameObject = nullptr;       // the other collider's object
  Vector2 relativeVelocity;               // the other's velocity minus ours; at Enter, as before the impact
  std::vector<ContactPoint2D> contacts;   // empty at Exit and for triggers

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
