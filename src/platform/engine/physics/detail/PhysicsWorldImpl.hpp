#pragma once
// The Box2D side of PhysicsWorld, shared by the physics components' implementation files.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/detail/ContactTracker.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class WheelJoint2D;

class Component;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// The world a physics component should join; logs once when there is none.
PhysicsWorld* WorldFor(const Component& component, const char* kind);

// A fixture's filter carries its collider's layer number in categoryBits (Box2D's 16 bits cannot hold 32
// layer bits); the world's contact filter and the queries read it from there.
struct PhysicsWorld::Impl final : b2DestructionListener, b2ContactFilter {
  explicit Impl(PhysicsWorld& owner);
  ~Impl() override;

  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  Collider2D* ColliderOf(const b2Fixture* fixture) const;
  // Whether the point lies in one child of the fixture's shape, its skin (the shape's radius) included.
  static bool Contains(const b2Fixture* fixture, int32 child, const b2Vec2& point);
  // Calls visit(fixture, child) for every shape child whose box overlaps `box`; visit returns false to stop.
  template <typename Visit>
  void ForEachChild(const b2AABB& box, Visit&& visit) const;
  bool LayersMeet(int a, int b) const { return (layerMasks[static_cast<std::size_t>(a)] >> b) & 1u; }
  // Whether a query with this layer mask sees the fixture.
  bool Visible(const b2Fixture* fixture, int layerMask) const;

  template <typename T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* t : list)
      if (t == item) return;
    list.push_back(item);
  }
  template <typename T>
  static void Remove(std::vector<T*>& list, T* item) {
    for (auto& t : list)
      if (t == item) t = nullptr;
  }
  // Drops removed entries, unless a pass over the lists is running.
  void Compact();

  // Teleports bodies whose transforms were moved; optionally puts the true poses back over drawn ones.
  void SyncBodies(bool restoreTruePoses);
  // SyncBodies, then colliders follow their objects' moves, re-parenting and layers.
  void SyncAll();
  // Bodies ordered parents first, so writing a pose never moves an already written child.
  std::vector<Rigidbody2D*> BodiesByDepth() const;

  PhysicsWorld& owner;
  b2World world;
  b2Body* anchor = nullptr;  // static body at the origin for joints that hold on to the world
  std::unordered_map<const b2Fixture*, Collider2D*> fixtureOwners;
  detail::ContactTracker contacts;  // after fixtureOwners, which it reads
  // Registered components. Entries are nulled on removal and compacted between passes, so a pass over
  // a list survives components leaving it.
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<WheelJoint2D*> joints;
  struct JointOwner {
    WheelJoint2D* wheel = nullptr;
    Rigidbody2D* constrained = nullptr;
  };
  std::unordered_map<const b2Joint*, JointOwner> jointOwners;

  std::array<std::uint32_t, 32> layerMasks;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  int velocityIterations = 8;
  int positionIterations = 3;
  float lastDt = 0.02f;
  int passDepth = 0;
};

template <typename Visit>
void PhysicsWorld::Impl::ForEachChild(const b2AABB& box, Visit&& visit) const {
  // The broad phase knows which child of a chain a box belongs to; b2World::QueryAABB does not say.
  struct Adapter {
    const b2BroadPhase& broadPhase;
    Visit& visit;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      return visit(proxy->fixture, proxy->childIndex);
    }
  };
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  Adapter adapter{broadPhase, visit};
  broadPhase.Query(&adapter, box);
}

}  // namespace engine
