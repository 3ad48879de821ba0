#pragma once
// Scene queries and global settings of the 2D physics (held by the PhysicsWorld; defaults when none exists).
// Layer masks: bit n stands for layer n; the default mask takes every layer.
#include <limits>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/physics/RaycastHit2D.hpp"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr float kMaxRayDistance = 100000.0f;  // longer rays are cut to this

  // The first collider along the ray within `distance`. With queriesStartInColliders, a collider that holds
  // the origin is hit at distance 0 (normal against the ray).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = AllLayers);

  static Vector2 gravity();
  static void SetGravity(Vector2 value);
  static bool queriesHitTriggers();  // default true
  static void SetQueriesHitTriggers(bool value);
  static bool queriesStartInColliders();  // default true
  static void SetQueriesStartInColliders(bool value);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Pushes transforms moved by game code into the world now, so queries see them before the next step.
  static void SyncTransforms();
};

}  // namespace engine
