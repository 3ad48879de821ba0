/*
 * Finds the objects under a screen point for one camera: the point becomes a world position, the
 * registered hit shapes this camera can see are tested against it, and the hits are sorted front
 * to back. The single-object query runs the full one and takes its first entry, so both agree on
 * what is in front.
 */
#include "platform/engine/input/Overlay.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/input/OverlayHitShape.hpp"
#include "platform/engine/render/Camera.hpp"

namespace engine {

std::vector<GameObject*> Overlay::RaycastAll(const Camera& camera, Vector2 screenPoint) {
  std::vector<GameObject*> out;
  if (!camera.isActiveAndEnabled() || !camera.pixelRect().Contains(screenPoint)) return out;
  Vector2 world = camera.ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0});
  struct Hit {
    GameObject* object;
    float z;
    std::size_t order;
  };
  std::vector<Hit> hits;
  const auto& all = OverlayHitShape::All();
  for (std::size_t i = 0; i < all.size(); ++i) {
    OverlayHitShape* shape = all[i];
    if (!shape->isActiveAndEnabled() || shape->ResolveCamera() != &camera) continue;
    if (!camera.SeesLayer(shape->gameObject()->layer)) continue;
    if (!shape->ContainsWorldPoint(world)) continue;
    GameObject* obj = shape->gameObject();
    // An object with several shapes is listed once, under its first matching shape, whose registry
    // index then breaks ties.
    if (std::any_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.object == obj; })) continue;
    hits.push_back({obj, obj->transform().position().z, i});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.z != b.z) return a.z < b.z;
    // Of two hits at the same z with orders 2 and 5, the one with 5 comes first.
    return a.order > b.order;
  });
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.object);
  return out;
}

GameObject* Overlay::Raycast(const Camera& camera, Vector2 screenPoint) {
  auto all = RaycastAll(camera, screenPoint);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
