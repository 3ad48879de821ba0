/*
 * Works out 2D world transforms along the GameObject tree, caching them per node. Local fields are
 * plain values written directly, so local() finds changes by comparing them with the last values
 * seen, and stamps a difference from one shared counter. Newest() takes the highest stamp from a
 * node up to its root, and world() rebuilds when that stamp is later than its cache. Newest() has
 * to run before world(), because the rebuild reads the ancestors' cached local values unchecked.
 */
#include "platform/engine/Transform.hpp"

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace engine {

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  // A matrix flattened by a zero scale has no inverse; a default Affine2 is returned instead of
  // dividing by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The offset is undone through the inverted axes: scale 2 with tx 6 gives r.a 0.5 and r.tx -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Transform* Transform::parent() const {
  GameObject* p = owner_.parent_;
  return p ? &p->transform_ : nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return t;
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& child : owner_.children_) {
    if (child->destroyed || child->name != head) continue;
    if (slash == std::string_view::npos) return &child->transform_;
    // A dead end in one child does not end the search: for A/B with two children named A, the
    // second is tried if the first has no B.
    if (Transform* found = child->transform_.Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = owner_.parent_ ? owner_.parent_->children_ : owner_.scene().roots();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!owner_.parent_) return;  // root order does not matter for drawing
  auto& siblings = owner_.parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &owner_; });
  if (it == siblings.end()) return;
  // Taken out before the erase, which would otherwise drop the list's hold on the object.
  auto self = std::move(*it);
  siblings.erase(it);
  // The list is one shorter by now, so its size is the last place. SetAsLastSibling relies on this
  // clamp for its huge index.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// An object counts as its own child here, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // World values must be read before ReparentTo, since afterwards the same calls would go through
  // the new parent.
  Vector3 world = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();
  owner_.ReparentTo(newParent ? &newParent->owner_ : nullptr, newParent ? &newParent->owner_.scene() : nullptr);
  if (worldPositionStays) {
    SetPosition(world);
    SetEulerAngles(worldEuler);
    // World scale is a product per axis, so it is divided back: 6 under a parent of 2 becomes 3.
    // Under a near-zero parent scale the world value is kept as the local one.
    Vector3 parentScale = parent() ? parent()->lossyScale() : Vector3::one();
    auto safeDiv = [](float v, float s) { return std::fabs(s) > 1e-6f ? v / s : v; };
    localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                  safeDiv(worldScale.z, parentScale.z)};
  }
}

namespace {
// Bits, not ==: -0 and 0 give different signs of zero downstream, and NaN must still hit.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
// The first stamp handed out is 1, which leaves 0 to mean not yet made in since, madeAt and
// pointMadeAt.
std::uint64_t lastStamp = 0;
}  // namespace

const Transform::Local& Transform::local() const {
  Local& l = local_;
  bool sameAngles = l.since != 0 && SameBits(l.eulerAngles, localEulerAngles);
  if (sameAngles && SameBits(l.position, localPosition) && SameBits(l.scale, localScale)) return l;
  // The sines and cosines are redone only for new angles; a change of position or scale just
  // copies values and takes a new stamp.
  if (!sameAngles) {
    float rz = localEulerAngles.z * kDeg2Rad;
    l.eulerAngles = localEulerAngles;
    l.cosX = std::cos(localEulerAngles.x * kDeg2Rad);
    l.cosY = std::cos(localEulerAngles.y * kDeg2Rad);
    l.cosZ = std::cos(rz);
    l.sinZ = std::sin(rz);
  }
  l.position = localPosition;
  l.scale = localScale;
  l.since = ++lastStamp;
  return l;
}

// A new parent leaves the local values equal, so the stamp is forced; descendants notice it
// through NewestAbove. local() goes first, or a cache not yet filled could pass for a filled one.
void Transform::Reparented() {
  local();
  local_.since = ++lastStamp;
}

std::uint64_t Transform::NewestAbove() const {
  std::uint64_t newest = 0;
  // Goes right up to the root, since calling local() on each ancestor is also what refreshes the
  // values world() reads.
  for (const Transform* t = parent(); t; t = t->parent()) newest = std::max(newest, t->local().since);
  return newest;
}

std::uint64_t Transform::Newest() const { return std::max(local().since, NewestAbove()); }

Affine2 Transform::LocalMatrix() const { return MatrixOf(local()); }

// Angles about x and y only shorten or mirror an axis: 60 degrees about y halves the width, 180
// flips it. With z at 90 and scale 2, the x axis becomes (0, 2).
Affine2 Transform::MatrixOf(const Local& l) {
  float sx = l.scale.x * l.cosY;
  float sy = l.scale.y * l.cosX;
  float cs = l.cosZ, sn = l.sinZ;
  return {cs * sx, sn * sx, -sn * sy, cs * sy, l.position.x, l.position.y};
}

const Transform::World& Transform::world(std::uint64_t newest) const {
  World& w = world_;
  // With madeAt 7, moving a parent gives it stamp 8 and forces a rebuild. A change elsewhere in
  // the tree raises the counter but not newest, so the cache holds.
  if (w.madeAt != 0 && newest <= w.madeAt) return w;
  // Same products, sums and order as walking the chain uncached, so the bits do not depend on the cache. The
  // caller has just checked every local value on the way up.
  Affine2 m = MatrixOf(local_);
  float z = localPosition.z;
  Vector3 e = localEulerAngles;
  Vector3 s = localScale;
  for (const Transform* t = parent(); t; t = t->parent()) {
    m = MatrixOf(t->local_) * m;
    z += t->localPosition.z;
    // Angles are summed and scales multiplied per axis; SetEulerAngles and SetParent undo exactly
    // these.
    e += t->localEulerAngles;
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  w.matrix = m;
  w.z = z;
  w.eulerAngles = e;
  w.scale = s;
  w.madeAt = lastStamp;
  return w;
}

Affine2 Transform::LocalToWorld() const { return world(Newest()).matrix; }

Vector3 Transform::position() const {
  std::uint64_t above = NewestAbove();
  std::uint64_t newest = std::max(local().since, above);
  const World& w = world(newest);
  // The point has its own stamp, as a rebuild of the matrix does not refresh it. Passing above to
  // the parent is enough, because it covers the parent and its ancestors.
  if (w.pointMadeAt == 0 || newest > w.pointMadeAt) {
    const Transform* up = parent();
    world_.point = up ? up->world(above).matrix.Apply({localPosition.x, localPosition.y})
                      : Vector2{localPosition.x, localPosition.y};
    world_.pointMadeAt = lastStamp;
  }
  return {w.point.x, w.point.y, w.z};
}

void Transform::SetPosition(Vector3 world) {
  if (!parent()) {
    localPosition = world;
    return;
  }
  // Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x 2. Depth is outside
  // the matrix, so it is just subtracted.
  Vector2 local = parent()->LocalToWorld().Inverse().Apply({world.x, world.y});
  float parentZ = parent()->position().z;
  localPosition = {local.x, local.y, world.z - parentZ};
}

Vector3 Transform::eulerAngles() const { return world(Newest()).eulerAngles; }

void Transform::SetEulerAngles(Vector3 world) {
  Vector3 parentEuler = parent() ? parent()->eulerAngles() : Vector3{};
  localEulerAngles = world - parentEuler;
}

Vector3 Transform::lossyScale() const { return world(Newest()).scale; }

Vector2 Transform::right() const { return LocalToWorld().ApplyVector({1, 0}).normalized(); }
Vector2 Transform::up() const { return LocalToWorld().ApplyVector({0, 1}).normalized(); }

void Transform::Translate(Vector3 delta) { SetPosition(position() + delta); }
void Transform::Rotate(Vector3 eulerDelta) { localEulerAngles += eulerDelta; }

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 p = LocalToWorld().Apply({local.x, local.y});
  // z is added without the scale that x and y get, and InverseTransformPoint subtracts it in the
  // same way.
  return {p.x, p.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector2 p = LocalToWorld().Inverse().Apply({world.x, world.y});
  return {p.x, p.y, world.z - position().z};
}

}  // namespace engine
