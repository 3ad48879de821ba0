/*
 * Answers ray and overlap queries and gives access to the world-wide physics settings, working on
 * the current PhysicsWorld. Without a world, queries find nothing, getters return defaults and
 * setters have no effect. Overlap serves the point and circle queries and also tells Raycast
 * whether it starts inside a collider; rays and overlaps filter fixtures through the same
 * visibility test.
 */
#include "platform/engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/detail/PhysicsWorldImpl.hpp"

namespace engine {
namespace {

PhysicsWorld::Impl* World() {
  PhysicsWorld* world = PhysicsWorld::TryGet();
  return world ? &world->impl() : nullptr;
}

// Guards both the index into the layer masks and the shift by the layer number, which is undefined
// from 32 up.
bool ValidLayer(int layer) {
  if (layer >= 0 && layer <= 31) return true;
  Log::Error("Physics2D: layer numbers must be between 0 and 31 (got {})", layer);
  return false;
}

// Box2D reports fixtures in no fixed order along the ray. Each accepted hit shortens the ray, so
// the last one stored is the nearest.
class ClosestHit final : public b2RayCastCallback {
 public:
  ClosestHit(const PhysicsWorld::Impl& world, int mask) : world_(world), mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!world_.Visible(fixture, mask_)) return -1.0f;  // look through it
    hit = fixture;
    hitPoint = point;
    hitNormal = normal;
    hitFraction = fraction;
    return fraction;  // only nearer hits from now on
  }
  b2Fixture* hit = nullptr;
  b2Vec2 hitPoint, hitNormal;
  float hitFraction = 0;

 private:
  const PhysicsWorld::Impl& world_;
  int mask_;
};

// Colliders whose shapes overlap a circle (radius 0: hold the point, skins included).
std::vector<Collider2D*> Overlap(Vector2 center, float radius, int layerMask, bool firstOnly) {
  PhysicsWorld::Impl* world = World();
  // The negated comparison refuses NaN as well as negative radii.
  if (!world || !(radius >= 0)) return {};
  std::vector<Collider2D*> found;
  b2Vec2 c = ToB2(center);
  b2CircleShape probe;
  probe.m_p = c;
  probe.m_radius = radius;
  // The probe's centre is already in world space, so it needs no transform of its own.
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  // The box only preselects candidates, and its corners reach beyond the circle, so an exact test
  // has to follow.
  box.lowerBound = c - b2Vec2(radius, radius);
  box.upperBound = c + b2Vec2(radius, radius);
  world->ForEachChild(box, [&](b2Fixture* fixture, int32 child) {
    // Returning true moves on to the next candidate; false ends the search.
    if (!world->Visible(fixture, layerMask)) return true;
    Collider2D* collider = world->ColliderOf(fixture);
    // A collider can own several fixtures, and a chain has many children, yet it is listed once.
    // Checking this first also saves the shape test.
    if (!collider || std::find(found.begin(), found.end(), collider) != found.end()) return true;
    // With a radius, touching the circle or holding its centre is enough; with radius 0 only
    // holding the point counts.
    bool touches = radius > 0 ? b2TestOverlap(&probe, 0, fixture->GetShape(), child, identity,
                                              fixture->GetBody()->GetTransform()) ||
                                    PhysicsWorld::Impl::Contains(fixture, child, c)
                              : PhysicsWorld::Impl::Contains(fixture, child, c);
    if (!touches) return true;
    found.push_back(collider);
    return !firstOnly;
  });
  return found;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld::Impl* world = World();
  if (!world) return {};
  Vector2 dir = direction.normalized();
  if (dir == Vector2{} || !(distance >= 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
  // An infinite distance passes the checks above; the limit gives the ray a finite end point.
  float length = std::min(distance, kMaxRayDistance);

  RaycastHit2D result;
  // Box2D's ray cast does not report a convex shape the ray starts in, so that case is asked for
  // separately. Such a hit lies at the origin, with a normal pointing back along the ray.
  if (world->queriesStartInColliders) {
    auto inside = Overlap(origin, 0.0f, layerMask, true);
    if (!inside.empty()) {
      result.collider = inside.front();
      result.point = origin;
      result.normal = -dir;
      result.rigidbody = inside.front()->attachedRigidbody();
      return result;
    }
  }
  // Stands after the inside test, so a ray of length 0 can still find the collider it starts in.
  // Box2D itself needs a ray with some length.
  if (length <= 0) return {};
  ClosestHit closest(*world, layerMask);
  world->world.RayCast(&closest, ToB2(origin), ToB2(origin + dir * length));
  if (!closest.hit) return {};
  Collider2D* collider = world->ColliderOf(closest.hit);
  if (!collider) return {};
  result.collider = collider;
  result.point = FromB2(closest.hitPoint);
  result.normal = FromB2(closest.hitNormal);
  result.distance = closest.hitFraction * length;
  // Box2D's fraction refers to the shortened ray, this one to the distance asked for. Were the
  // limit 1000, a hit halfway along a request for 2000 would have distance 500 and fraction 0.25.
  result.fraction = std::isfinite(distance) ? closest.hitFraction * length / distance : 0.0f;
  result.rigidbody = collider->attachedRigidbody();
  return result;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto found = Overlap(point, 0.0f, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  auto found = Overlap(center, radius, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  return Overlap(center, radius, layerMask, false);
}

Vector2 Physics2D::gravity() {
  PhysicsWorld* world = PhysicsWorld::TryGet();
  return world ? world->gravity() : Vector2{0.0f, -9.81f};
}

void Physics2D::SetGravity(Vector2 value) {
  if (PhysicsWorld* world = PhysicsWorld::TryGet()) world->SetGravity(value);
}

bool Physics2D::queriesHitTriggers() {
  PhysicsWorld::Impl* world = World();
  return world ? world->queriesHitTriggers : true;
}

void Physics2D::SetQueriesHitTriggers(bool value) {
  if (PhysicsWorld::Impl* world = World()) world->queriesHitTriggers = value;
}

bool Physics2D::queriesStartInColliders() {
  PhysicsWorld::Impl* world = World();
  return world ? world->queriesStartInColliders : true;
}

void Physics2D::SetQueriesStartInColliders(bool value) {
  if (PhysicsWorld::Impl* world = World()) world->queriesStartInColliders = value;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  PhysicsWorld::Impl* world = World();
  if (!world) return;
  // A set bit means the layers meet. Ignoring 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5,
  // so the order of the arguments does not matter.
  auto set = [&](int a, int b) {
    std::uint32_t bit = 1u << b;
    auto& mask = world->layerMasks[static_cast<std::size_t>(a)];
    mask = ignore ? (mask & ~bit) : (mask | bit);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Existing contacts were admitted under the old masks; refiltering makes Box2D judge them again.
  for (Collider2D* collider : world->colliders)
    if (collider && (collider->layer() == layer1 || collider->layer() == layer2)) collider->Refilter();
}

// An invalid layer or an absent world gives false, the same answer as for layers that do meet.
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  PhysicsWorld::Impl* world = World();
  return world ? !world->LayersMeet(layer1, layer2) : false;
}

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::TryGet()) world->SyncTransforms();
}

}  // namespace engine
