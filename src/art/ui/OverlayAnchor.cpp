/*
 * Place turns an anchor of 0..1 into -1..1 times the camera's half extents and adds the offset;
 * without a camera nothing moves.
 */
#include "art/ui/OverlayAnchor.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void OverlayAnchor::Place() {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  const float halfHeight = cam->orthographicSize;
  const float halfWidth = halfHeight * cam->aspect();
  engine::Vector3& p = transform().localPosition;
  p.x = (anchor.x * 2 - 1) * halfWidth + offset.x;
  p.y = (anchor.y * 2 - 1) * halfHeight + offset.y;
}

}  // namespace game
