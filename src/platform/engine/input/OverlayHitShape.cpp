/*
 * Keeps a program-wide list of hit shapes and answers which camera sees a shape and whether a
 * world point falls inside it. Constructor and destructor maintain the list, with each shape
 * remembering its own index there.
 */
#include "platform/engine/input/OverlayHitShape.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Camera.hpp"

namespace engine {
namespace {

std::vector<OverlayHitShape*>& Registry() {
  static std::vector<OverlayHitShape*> all;
  return all;
}

bool InsidePolygon(const std::vector<Vector2>& poly, Vector2 p) {
  bool inside = false;
  // Counts the edges crossed by a ray towards +x; an odd count means inside. j trails i and starts
  // at the last vertex, so the closing edge is included.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[j];
    // The half-open y test counts a vertex shared by two edges once and skips horizontal edges, so
    // the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

OverlayHitShape::OverlayHitShape() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

OverlayHitShape::~OverlayHitShape() {
  auto& all = Registry();
  if (registryIndex_ < all.size() && all[registryIndex_] == this) {
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(registryIndex_));
    // Erasing moves the later shapes down one place; with stale indices their own destructors
    // would not find them.
    for (std::size_t i = registryIndex_; i < all.size(); ++i) all[i]->registryIndex_ = i;
  }
}

const std::vector<OverlayHitShape*>& OverlayHitShape::All() { return Registry(); }

Camera* OverlayHitShape::ResolveCamera() const {
  if (Camera* c = camera.get()) return c;
  if (!gameObject()) return nullptr;
  const GameObject* root = gameObject();
  while (root->parentObject()) root = root->parentObject();
  if (Camera* c = root->GetComponentInChildren<Camera>(true)) return c;
  return Camera::main();
}

bool OverlayHitShape::ContainsWorldPoint(Vector2 world) const {
  Vector2 local = transform().LocalToWorld().Inverse().Apply(world);
  if (points.size() >= 3) return InsidePolygon(points, local);
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

Vector2 OverlayHitShape::WorldCenter() const {
  Vector2 local = offset;
  if (points.size() >= 3) {
    local = {};
    for (auto& p : points) local += p;
    local = local / static_cast<float>(points.size());
  }
  return transform().LocalToWorld().Apply(local);
}

}  // namespace engine
