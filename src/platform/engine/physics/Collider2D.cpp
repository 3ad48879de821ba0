/*
 * Keeps a collider's Box2D fixtures in step with its component. Enabling registers it with the
 * physics world and builds: the nearest willing Rigidbody2D provides the body, otherwise the
 * collider creates a static one of its own, and the subclass's shapes become fixtures on it. The
 * placement, ancestry and layer used are remembered, and Sync compares them with the present state
 * to choose between leaving things alone, moving the static body, updating filters and rebuilding.
 * Disabling or destroying tears the fixtures down and unregisters.
 */
#include "platform/engine/physics/Collider2D.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/detail/BodyFrame.hpp"
#include "platform/engine/physics/detail/PhysicsWorldImpl.hpp"

namespace engine {
namespace {

std::vector<b2Vec2> ToB2(const std::vector<Vector2>& points) {
  std::vector<b2Vec2> out;
  out.reserve(points.size());
  for (Vector2 p : points) out.push_back({p.x, p.y});
  return out;
}

// A chain solid from one side; the ghost vertices continue its ends straight on.
void MakeChain(b2ChainShape& chain, const std::vector<b2Vec2>& v) {
  // For a chain starting at x = 0 and x = 1 this ghost lies at x = -1. The chain must have at
  // least two points, since v[1] and v[size - 2] are read.
  b2Vec2 before = v[0] + (v[0] - v[1]);
  b2Vec2 after = v.back() + (v.back() - v[v.size() - 2]);
  chain.CreateChain(v.data(), static_cast<int32>(v.size()), before, after);
}

}  // namespace

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still enabled; after OnDisable the flag is already clear and
  // nothing is torn down twice.
  if (!registered_) return;
  Unbuild();
  if (world_) PhysicsWorld::Impl::Remove(world_->impl().colliders, this);
  registered_ = false;
}

void Collider2D::OnEnable() {
  if (registered_) return;
  PhysicsWorld* world = WorldFor(*this, "Collider2D");
  if (!world) return;
  world_ = world;
  // Must be set before Build, which does nothing for an unregistered collider.
  registered_ = true;
  PhysicsWorld::Impl::AddUnique(world->impl().colliders, this);
  Build();
}

void Collider2D::OnDisable() {
  if (!registered_) return;
  Unbuild();
  if (world_) PhysicsWorld::Impl::Remove(world_->impl().colliders, this);
  registered_ = false;
}

// Unlike Unbuild, this drops the pointers without destroying anything in Box2D. With the flags
// cleared, a later disable or destruction leaves the old world alone.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  staticBody_ = nullptr;
  host_ = nullptr;
  world_ = nullptr;
  registered_ = false;
  built_ = false;
}

// Starts at the object itself; a body that cannot host is passed over and the search goes on
// upwards.
Rigidbody2D* Collider2D::FindHost() const {
  for (const GameObject* g = gameObject(); g; g = g->parentObject())
    if (Rigidbody2D* body = g->GetComponent<Rigidbody2D>(); body && body->CanHostColliders()) return body;
  return nullptr;
}

void Collider2D::RememberAncestry() {
  ancestry_.clear();
  for (const GameObject* g = gameObject() ? gameObject()->parentObject() : nullptr; g; g = g->parentObject())
    ancestry_.push_back(g);
}

// Compares the parents pointer by pointer without following the stored ones. The final length test
// catches a chain that has become shorter.
bool Collider2D::AncestryChanged() const {
  std::size_t i = 0;
  for (const GameObject* g = gameObject() ? gameObject()->parentObject() : nullptr; g; g = g->parentObject(), ++i)
    if (i >= ancestry_.size() || ancestry_[i] != g) return true;
  return i != ancestry_.size();
}

// Walks the whole chain, so moving a parent counts as a move of this object.
bool Collider2D::PlacementChanged() const {
  std::size_t i = 0;
  for (const Transform* t = gameObject() ? &gameObject()->transform() : nullptr; t; t = t->parent(), ++i)
    if (i >= placement_.size() || !(placement_[i] == Placement{t->localPosition, t->localEulerAngles, t->localScale}))
      return true;
  return i != placement_.size();
}

void Collider2D::RememberPlacement() {
  placement_.clear();
  for (const Transform* t = gameObject() ? &gameObject()->transform() : nullptr; t; t = t->parent())
    placement_.push_back({t->localPosition, t->localEulerAngles, t->localScale});
}

int Collider2D::ObjectLayer() const {
  int layer = gameObject() ? gameObject()->layer : 0;
  if (layer >= 0 && layer <= 31) return layer;
  Log::Warning("Collider2D on '{}': layer {} is outside 0..31; using layer 0", gameObject()->name, layer);
  return 0;
}

void Collider2D::Build() {
  if (!registered_ || !world_ || built_) return;
  auto& impl = world_->impl();
  built_ = true;
  // The raw value lets Sync see real changes only: an object left on layer 40 is warned about when
  // built, not at every step.
  rawLayer_ = gameObject() ? gameObject()->layer : 0;
  layer_ = ObjectLayer();
  RememberAncestry();

  b2Body* body = nullptr;
  Rigidbody2D* host = FindHost();
  if (host) {
    // If EnsureBody leads back to this collider's Rebuild, the flag makes that call return at
    // once, so the fixtures are not made twice.
    building_ = true;
    body = host->EnsureBody();
    building_ = false;
  }
  if (body) {
    host_ = host;
    builtRelative_ = detail::BodyFrame::Relative(host->transform(), transform());
    host->AttachCollider(this);
  } else {
    host_ = nullptr;
    builtWorld_ = transform().LocalToWorld();
    RememberPlacement();
    detail::BodyPose pose = detail::BodyFrame::FromMatrix(builtWorld_);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = engine::ToB2(pose.position);
    def.angle = pose.angle;
    staticBody_ = impl.world.CreateBody(&def);
    body = staticBody_;
    // A body carries only position and angle, so the object is also measured against its own
    // frame. Sync rebuilds when this value changes and otherwise just moves the body.
    builtRelative_ = detail::BodyFrame::Relative(transform(), transform());
  }

  std::vector<Shape> shapes;
  BuildShapes(builtRelative_, shapes);
  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.density = density_;
  def.isSensor = isTrigger_;
  // Holds the layer's number, not a bit for it: 32 layers would not fit as single bits into 16.
  def.filter.categoryBits = static_cast<uint16>(layer_);
  def.filter.maskBits = 0xFFFF;
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    b2Fixture* fixture = body->CreateFixture(&def);
    fixtures_.push_back(fixture);
    impl.fixtureOwners[fixture] = this;
    return fixture;
  };
  bool resync = false;
  for (const Shape& shape : shapes) {
    switch (shape.kind) {
      case Shape::Kind::Circle: {
        b2CircleShape circle;
        circle.m_p = engine::ToB2(shape.center);
        circle.m_radius = shape.radius;
        add(circle);
        break;
      }
      case Shape::Kind::Polygon: {
        auto points = ToB2(shape.points);
        b2PolygonShape polygon;
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        // The rounding comes on top of the skin Box2D gives its polygons.
        polygon.m_radius = b2_polygonRadius + shape.radius;
        add(polygon);
        break;
      }
      case Shape::Kind::Chain: {
        // Box2D chains are one-sided; one each way makes the line solid from both sides.
        auto points = ToB2(shape.points);
        b2ChainShape forward, backward;
        MakeChain(forward, points);
        b2Fixture* one = add(forward);
        std::reverse(points.begin(), points.end());
        MakeChain(backward, points);
        b2Fixture* other = add(backward);
        if (shape.radius > 0) {
          // Box2D's chain copy drops the radius; set it on the fixture's own shape.
          one->GetShape()->m_radius = other->GetShape()->m_radius = b2_polygonRadius + shape.radius;
          resync = true;
        }
        break;
      }
    }
  }
  if (resync) body->SetTransform(body->GetPosition(), body->GetAngle());  // boxes from the new radius
  // Comes after the loop, when the collider's fixtures are all on the body.
  if (host_) host_->RecomputeMass();
}

// Leaves registered_ alone, so a later Rebuild or Sync can build the collider again.
void Collider2D::Unbuild() {
  built_ = false;
  if (!world_) {
    fixtures_.clear();
    staticBody_ = nullptr;
    host_ = nullptr;
    return;
  }
  auto& impl = world_->impl();
  b2Body* body = staticBody_ ? staticBody_ : (host_ ? host_->body() : nullptr);
  // Destroying a fixture reports its contacts' end, which needs the fixture's owner still known.
  for (b2Fixture* fixture : fixtures_) {
    if (body) body->DestroyFixture(fixture);
    impl.fixtureOwners.erase(fixture);
  }
  fixtures_.clear();
  if (staticBody_) {
    impl.world.DestroyBody(staticBody_);
    staticBody_ = nullptr;
  }
  if (Rigidbody2D* host = host_) {
    // Cleared before the host is told, so a call back into this collider finds no host left to
    // detach from.
    host_ = nullptr;
    host->DetachCollider(this);
    host->RecomputeMass();
  }
}

void Collider2D::Rebuild() {
  if (!registered_ || building_) return;
  Unbuild();
  Build();
}

void Collider2D::DetachFromHost() { Unbuild(); }

// For a fixture that is already gone: forgetting it keeps Unbuild from destroying it a second
// time.
void Collider2D::FixtureLost(b2Fixture* fixture) { std::erase(fixtures_, fixture); }

void Collider2D::ShapeChanged() { Rebuild(); }

void Collider2D::Refilter() {
  for (b2Fixture* fixture : fixtures_) fixture->Refilter();
}

void Collider2D::Sync() {
  if (!registered_ || !world_) return;
  // A collider detached from its host stays registered but unbuilt; this is where it finds another
  // host or becomes static.
  if (!built_ || AncestryChanged()) {
    Rebuild();
    return;
  }
  if (host_) {
    // Only the placement relative to the host counts. When host and child move together it stays
    // the same and the fixtures are kept.
    if (!detail::BodyFrame::Near(detail::BodyFrame::Relative(host_->transform(), transform()), builtRelative_)) {
      Rebuild();
      return;
    }
  } else if (staticBody_ && PlacementChanged()) {
    // Stored even if the matrix proves unchanged, so the next step can take the cheap way out
    // again.
    RememberPlacement();
    Affine2 world = transform().LocalToWorld();
    if (!detail::BodyFrame::Same(world, builtWorld_)) {
      if (!detail::BodyFrame::Near(detail::BodyFrame::Relative(transform(), transform()), builtRelative_)) {
        Rebuild();
        return;
      }
      detail::BodyPose pose = detail::BodyFrame::FromMatrix(world);
      staticBody_->SetTransform(engine::ToB2(pose.position), pose.angle);
      builtWorld_ = world;
    }
  }
  int layer = gameObject() ? gameObject()->layer : 0;
  // A layer change needs no new fixtures; rewriting the filter data also makes Box2D filter
  // existing contacts again.
  if (layer != rawLayer_) {
    rawLayer_ = layer;
    layer_ = ObjectLayer();
    for (b2Fixture* fixture : fixtures_) {
      b2Filter filter = fixture->GetFilterData();
      filter.categoryBits = static_cast<uint16>(layer_);
      fixture->SetFilterData(filter);
    }
  }
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  b2Vec2 p = engine::ToB2(worldPoint);
  // Each segment of a chain is a child of its own, so a chain of 4 points needs 3 tests.
  for (b2Fixture* fixture : fixtures_)
    for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
      if (PhysicsWorld::Impl::Contains(fixture, child, p)) return true;
  return false;
}

void Collider2D::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  ShapeChanged();
}

// Build hands friction, bounciness and density to the fixtures as it creates them, so a new value
// takes effect through a rebuild.
void Collider2D::SetFriction(float value) {
  if (value == friction_) return;
  friction_ = std::max(0.0f, value);
  ShapeChanged();
}

void Collider2D::SetBounciness(float value) {
  if (value == bounciness_) return;
  bounciness_ = std::max(0.0f, value);
  ShapeChanged();
}

void Collider2D::SetDensity(float value) {
  if (value == density_) return;
  density_ = std::max(0.0f, value);
  ShapeChanged();
}

// Subclasses add the offset before applying toFrame, so it turns and scales with the object.
void Collider2D::SetOffset(Vector2 value) {
  if (value == offset_) return;
  offset_ = value;
  ShapeChanged();
}

}  // namespace engine
