/*
 * Runs the Box2D world through the engine's frame phases and links Box2D handles to the components
 * behind them. BeginFrame takes in moved transforms and restores true poses, FixedStep syncs,
 * prepares, steps and writes poses back, AfterFixedStep delivers contacts, and PreUpdate writes
 * the drawn poses. The component lists can hold null slots, so loops over them test each entry and
 * Compact drops the empty ones only while no pass is walking. A file-wide pointer names the
 * current world; the constructor sets it and the destructor clears it.
 */
#include "platform/engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"
#include "platform/engine/physics/detail/PhysicsWorldImpl.hpp"

namespace engine {
namespace {
PhysicsWorld* instance = nullptr;
// Limits WorldFor to one warning until the next PhysicsWorld is constructed.
bool warnedNoWorld = false;

// Holds the pass depth up while a pass walks the component lists.
class Pass {
 public:
  explicit Pass(PhysicsWorld::Impl& impl) : impl_(impl) {
    // Compacting comes before the depth rises, because Compact does nothing above depth zero. A
    // nested Pass therefore leaves the lists alone and the outer loop's indexes stay valid.
    impl_.Compact();
    ++impl_.passDepth;
  }
  ~Pass() { --impl_.passDepth; }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

 private:
  PhysicsWorld::Impl& impl_;
};
}  // namespace

// Returns null when no world exists, so callers have to cope with staying out of the simulation.
PhysicsWorld* WorldFor(const Component& component, const char* kind) {
  if (instance) return instance;
  if (!warnedNoWorld) {
    warnedNoWorld = true;
    Log::Warning("{} on '{}' is enabled but no PhysicsWorld exists; physics components stay out of any simulation",
                 kind, component.gameObject() ? component.gameObject()->name : std::string("?"));
  }
  return nullptr;
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_) : owner(owner_), world(b2Vec2(0.0f, -9.81f)), contacts(fixtureOwners) {
  // All 32 bits set in each entry: at the start no layer pair is ignored.
  layerMasks.fill(0xFFFFFFFFu);
  world.SetDestructionListener(this);
  world.SetContactFilter(this);
  world.SetContactListener(&contacts);
  b2BodyDef def;
  def.type = b2_staticBody;
  // Static body that axis locks use as the fixed end of their joints; stats() leaves it out of the
  // body count.
  anchor = world.CreateBody(&def);
}

PhysicsWorld::Impl::~Impl() {
  // Unhooked first, so the world keeps no pointer to members that are about to be destroyed.
  world.SetContactListener(nullptr);
  world.SetContactFilter(nullptr);
  world.SetDestructionListener(nullptr);
}

// Box2D calls this for joints that vanish along with a body, not for those passed to DestroyJoint.
// The entry is copied and erased before the owners are told, so they never find a dead joint in
// the map.
void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
  auto it = jointOwners.find(joint);
  if (it == jointOwners.end()) return;
  JointOwner owner_ = it->second;
  jointOwners.erase(it);
  if (owner_.wheel) owner_.wheel->JointLost();
  if (owner_.constrained) owner_.constrained->ConstraintJointLost();
}

void PhysicsWorld::Impl::SayGoodbye(b2Fixture* fixture) {
  // Colliders destroy their fixtures before any body goes, so this only guards against a missed order.
  if (Collider2D* collider = ColliderOf(fixture)) collider->FixtureLost(fixture);
  fixtureOwners.erase(fixture);
}

// Replaces Box2D's default filter, so mask bits and group index have no say. categoryBits carries
// a layer number here, not a set of bits.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return LayersMeet(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
}

Collider2D* PhysicsWorld::Impl::ColliderOf(const b2Fixture* fixture) const {
  auto it = fixtureOwners.find(fixture);
  return it == fixtureOwners.end() ? nullptr : it->second;
}

namespace {
// Projects p onto the segment and clamps to its ends. For a = (0,0), b = (4,0), p = (6,1), t is
// 24/16 = 1.5, cut to 1, and the result is 4 + 1 = 5. A segment of zero length gives the distance
// to a.
float SegmentDistanceSquared(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
  b2Vec2 ab = b - a;
  float length = b2Dot(ab, ab);
  float t = length > 0 ? b2Clamp(b2Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return b2DistanceSquared(p, a + t * ab);
}
}  // namespace

// Tests a world point against the shape grown by its radius, so edges and chains, which Box2D's
// own TestPoint never reports as hit, count as thin capsules. child matters only for chains, where
// it picks the segment.
bool PhysicsWorld::Impl::Contains(const b2Fixture* fixture, int32 child, const b2Vec2& point) {
  const b2Shape* shape = fixture->GetShape();
  b2Vec2 p = b2MulT(fixture->GetBody()->GetTransform(), point);
  float r = shape->m_radius;
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      return b2DistanceSquared(p, static_cast<const b2CircleShape*>(shape)->m_p) <= r * r;
    case b2Shape::e_polygon: {
      auto* polygon = static_cast<const b2PolygonShape*>(shape);
      if (fixture->TestPoint(point)) return true;
      // The point is outside the core polygon but may still lie in the rim of width r around it.
      for (int32 i = 0; i < polygon->m_count; ++i)
        if (SegmentDistanceSquared(p, polygon->m_vertices[i], polygon->m_vertices[(i + 1) % polygon->m_count]) <= r * r)
          return true;
      return false;
    }
    case b2Shape::e_edge: {
      auto* edge = static_cast<const b2EdgeShape*>(shape);
      return SegmentDistanceSquared(p, edge->m_vertex1, edge->m_vertex2) <= r * r;
    }
    case b2Shape::e_chain: {
      b2EdgeShape edge;
      static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
      return SegmentDistanceSquared(p, edge.m_vertex1, edge.m_vertex2) <= r * r;
    }
    case b2Shape::e_typeCount:
      break;
  }
  return false;
}

bool PhysicsWorld::Impl::Visible(const b2Fixture* fixture, int layerMask) const {
  if (fixture->IsSensor() && !queriesHitTriggers) return false;
  int layer = fixture->GetFilterData().categoryBits;
  // Shifts the layer's bit down to bit 0: layer 5 with mask 0x20 gives 1, with mask 0x10 gives 0.
  return ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

void PhysicsWorld::Impl::Compact() {
  if (passDepth > 0) return;
  std::erase(bodies, nullptr);
  std::erase(colliders, nullptr);
  std::erase(joints, nullptr);
}

// Orders bodies parents first, because writing a parent's transform carries its children along; a
// child written later still ends on its own pose. The result is a separate list without null
// slots.
std::vector<Rigidbody2D*> PhysicsWorld::Impl::BodiesByDepth() const {
  std::vector<std::pair<int, Rigidbody2D*>> ordered;
  ordered.reserve(bodies.size());
  for (Rigidbody2D* body : bodies)
    if (body) ordered.emplace_back(body->hierarchyDepth(), body);
  std::stable_sort(ordered.begin(), ordered.end(), [](auto& x, auto& y) { return x.first < y.first; });
  std::vector<Rigidbody2D*> out;
  out.reserve(ordered.size());
  for (auto& [depth, body] : ordered) out.push_back(body);
  return out;
}

// With restoreTruePoses, poses written only for drawing are also replaced by the physics poses, so
// game code reads the real ones.
void PhysicsWorld::Impl::SyncBodies(bool restoreTruePoses) {
  Pass pass(*this);
  // Every check before any write: writing a parent's pose moves its children's transforms.
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (Rigidbody2D* body = bodies[i]) body->CheckTeleport();
  if (restoreTruePoses)
    for (Rigidbody2D* body : BodiesByDepth()) body->WriteTruePose();
}

void PhysicsWorld::Impl::SyncAll() {
  // Bodies take their new poses before the colliders sync against them.
  SyncBodies(false);
  Pass pass(*this);
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (Collider2D* collider = colliders[i]) collider->Sync();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : engine_(&Engine::Get()) {
  // Thrown before instance is touched, so the existing world stays registered.
  if (instance) throw std::logic_error("only one PhysicsWorld may exist at a time");
  impl_ = std::make_unique<Impl>(*this);
  instance = this;
  warnedNoWorld = false;
  engine_->AddModule(this);
}

PhysicsWorld::~PhysicsWorld() {
  // The engine may be gone or replaced by now, so the module leaves only the engine it joined.
  if (Engine::TryGet() == engine_) engine_->RemoveModule(this);
  // Components that outlive the world let go of their Box2D handles without touching Box2D.
  for (Rigidbody2D* body : impl_->bodies)
    if (body) body->ForgetWorld();
  for (Collider2D* collider : impl_->colliders)
    if (collider) collider->ForgetWorld();
  for (WheelJoint2D* joint : impl_->joints)
    if (joint) joint->ForgetWorld();
  impl_->contacts.Clear();
  // Frees all Box2D bodies, fixtures and joints, which is why the components had to drop their
  // handles first.
  impl_.reset();
  instance = nullptr;
}

PhysicsWorld* PhysicsWorld::TryGet() { return instance; }

Vector2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 value) {
  impl_->world.SetGravity(ToB2(value));
  // Resting bodies would otherwise sleep through the change.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  impl_->velocityIterations = std::max(1, velocityIterations);
  impl_->positionIterations = std::max(1, positionIterations);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  // Takes off the anchor body.
  s.bodies = impl_->world.GetBodyCount() - 1;
  s.fixtures = static_cast<int>(impl_->fixtureOwners.size());
  s.joints = impl_->world.GetJointCount();
  s.contactPairs = impl_->contacts.pairCount();
  return s;
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::BeginFrame() { impl_->SyncBodies(true); }

void PhysicsWorld::FixedStep(float dt) {
  // PrepareStep divides by dt, so zero or negative steps must stop here.
  if (dt <= 0) return;
  Impl& impl = *impl_;
  // Kept for PreUpdate, where extrapolation scales it by alpha.
  impl.lastDt = dt;
  impl.SyncAll();
  {
    // This pass closes before the step, so the one opened afterwards can compact the lists again.
    Pass pass(impl);
    // Walks by index, which stays valid if the list grows during the loop.
    for (std::size_t i = 0; i < impl.bodies.size(); ++i)
      if (Rigidbody2D* body = impl.bodies[i]) body->PrepareStep(dt);
    for (std::size_t i = 0; i < impl.joints.size(); ++i)
      if (WheelJoint2D* joint = impl.joints[i]) joint->PrepareStep(dt);
  }
  impl.world.Step(dt, impl.velocityIterations, impl.positionIterations);
  Pass pass(impl);
  // Every body records its new pose before any transform is written, since one write can move the
  // transforms of other bodies.
  for (std::size_t i = 0; i < impl.bodies.size(); ++i)
    if (Rigidbody2D* body = impl.bodies[i]) body->FinishStep();
  for (Rigidbody2D* body : impl.BodiesByDepth()) body->WriteTruePose();
}

void PhysicsWorld::AfterFixedStep() {
  // No Pass is open here, so slots emptied by the callbacks can be compacted right after.
  impl_->contacts.Deliver();
  impl_->Compact();
}

void PhysicsWorld::PreUpdate() {
  Pass pass(*impl_);
  // Without the engine alpha is 0: interpolating bodies show their previous pose and extrapolating
  // ones their current pose.
  float alpha = engine_ && Engine::TryGet() == engine_ ? engine_->fixedAlpha() : 0.0f;
  for (Rigidbody2D* body : impl_->BodiesByDepth()) body->WriteDrawnPose(alpha, impl_->lastDt);
}

void PhysicsWorld::EndFrame() {
  impl_->contacts.Purge();
  impl_->Compact();
}

}  // namespace engine
