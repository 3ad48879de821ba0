/*
 * Turns a rectangle into one convex polygon in the body's frame. A setter that changes a value
 * goes through the base class, which rebuilds and calls back into the shape building here.
 */
#include "platform/engine/physics/BoxCollider2D.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/detail/ConvexDecomposition.hpp"

namespace engine {
namespace {
constexpr float kMinExtent = 0.005f;  // Box2D's linear slop: anything thinner cannot be solved
}

void BoxCollider2D::SetSize(Vector2 value) {
  if (value == size_) return;
  size_ = value;
  ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float value) {
  value = std::max(0.0f, value);
  if (value == edgeRadius_) return;
  edgeRadius_ = value;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const {
  Vector2 half = size_ * 0.5f;
  Vector2 o = offset();
  Shape shape;
  shape.kind = Shape::Kind::Polygon;
  shape.points = {toFrame.Apply({o.x - half.x, o.y - half.y}), toFrame.Apply({o.x + half.x, o.y - half.y}),
                  toFrame.Apply({o.x + half.x, o.y + half.y}), toFrame.Apply({o.x - half.x, o.y + half.y})};
  // Measured after the transform, so a side of 1 scaled by 0.004 is refused below. The negated
  // test refuses NaN as well.
  float width = (shape.points[1] - shape.points[0]).magnitude();
  float height = (shape.points[3] - shape.points[0]).magnitude();
  if (!(width > kMinExtent && height > kMinExtent)) {
    Log::Warning("BoxCollider2D on '{}' is too small to collide ({} x {} m)", gameObject()->name, width, height);
    return;
  }
  // A mirroring transform turns the corners clockwise; reversing them restores counter-clockwise
  // order.
  if (detail::ConvexDecomposition::SignedArea(shape.points) < 0)
    shape.points = {shape.points[3], shape.points[2], shape.points[1], shape.points[0]};
  // One radius cannot follow two scales, so the larger is used: 0.1 under 2 and 3 gives 0.3.
  shape.radius = edgeRadius_ * std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  out.push_back(std::move(shape));
}

}  // namespace engine
