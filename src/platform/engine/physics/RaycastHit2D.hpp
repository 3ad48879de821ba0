#pragma once
// Result of a 2D ray cast. Hits are often kept in a field from one physics step to the next, so the collider
// and body are weak references: they read null once their target is destroyed.
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Ref<Collider2D> collider;    // null: nothing was hit
  Vector2 point;               // world point where the ray met the collider
  Vector2 normal;              // surface normal there, facing the ray's origin
  float distance = 0.0f;       // from the origin to point
  float fraction = 0.0f;       // distance / the distance asked for
  Ref<Rigidbody2D> rigidbody;  // the body the collider belongs to (null for a static collider)

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
