/*
 * Turns a circle into one shape in the body's frame; it stays a circle under uneven scaling, and a
 * changed radius rebuilds it through the base class.
 */
#include "platform/engine/physics/CircleCollider2D.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

void CircleCollider2D::SetRadius(float value) {
  if (value == radius_) return;
  radius_ = value;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const {
  float scale = std::max(std::hypot(toFrame.a, toFrame.b), std::hypot(toFrame.c, toFrame.d));
  float r = radius_ * scale;
  // Negated so that NaN is refused too. Radius 0.5 under scales 2 and 3 gives 1.5.
  if (!(r > 0.0f)) {
    Log::Warning("CircleCollider2D on '{}' has no size (radius {}, scale {}); it collides with nothing",
                 gameObject()->name, radius_, scale);
    return;
  }
  Shape shape;
  shape.kind = Shape::Kind::Circle;
  shape.center = toFrame.Apply(offset());
  shape.radius = r;
  out.push_back(std::move(shape));
}

}  // namespace engine
