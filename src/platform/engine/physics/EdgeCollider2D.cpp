/*
 * Turns a polyline into one chain shape in the body's frame, leaving out points that lie too close
 * together. The base class then makes the two one-sided Box2D chains from it.
 */
#include "platform/engine/physics/EdgeCollider2D.hpp"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

// There is no equality check, so each call rebuilds, even with the same points.
void EdgeCollider2D::SetPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
  value = std::max(0.0f, value);
  if (value == edgeRadius_) return;
  edgeRadius_ = value;
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const {
  Shape shape;
  shape.kind = Shape::Kind::Chain;
  shape.points.reserve(points_.size());
  std::size_t dropped = 0;
  // Box2D needs the chain's points further apart than its slop.
  const float minGap = 1.01f * b2_linearSlop;
  for (Vector2 p : points_) {
    Vector2 q = toFrame.Apply(p + offset());
    // Measured from the last point kept, not the last one read, so small steps add up: with points
    // 3 mm apart every second one stays.
    if (!shape.points.empty() && (q - shape.points.back()).sqrMagnitude() <= minGap * minGap) {
      ++dropped;
      continue;
    }
    shape.points.push_back(q);
  }
  // Without a shape the collider remains registered but has no fixtures, so it touches nothing.
  if (shape.points.size() < 2) {
    Log::Warning("EdgeCollider2D on '{}' has {} distinct points; a line needs at least 2", gameObject()->name,
                 shape.points.size());
    return;
  }
  if (dropped > 0)
    Log::Warning("EdgeCollider2D on '{}': dropped {} points lying on the point before them", gameObject()->name,
                 dropped);
  shape.radius = edgeRadius_ * std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  out.push_back(std::move(shape));
}

}  // namespace engine
