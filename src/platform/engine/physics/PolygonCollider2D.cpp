/*
 * Turns a local outline into the convex polygon shapes its base collider works with. Points plus
 * offset are carried into the requested frame, decomposed, and appended as one shape per piece. An
 * outline with under three points or no area logs a warning and adds nothing.
 */
#include "platform/engine/physics/PolygonCollider2D.hpp"

#include <box2d/b2_common.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/physics/detail/ConvexDecomposition.hpp"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const {
  if (points_.size() < 3) {
    Log::Warning("PolygonCollider2D on '{}' has {} points; an outline needs at least 3", gameObject()->name,
                 points_.size());
    return;
  }
  std::vector<Vector2> outline;
  outline.reserve(points_.size());
  for (Vector2 p : points_) outline.push_back(toFrame.Apply(p + offset()));
  // Splitting comes after the transform, so Box2D's slop and corner limit apply to the outline at
  // its final size.
  auto result = detail::ConvexDecomposition::Decompose(outline, b2_linearSlop, b2_maxPolygonVertices);
  if (result.usedHull)
    Log::Warning("PolygonCollider2D on '{}' has an outline that crosses itself; its convex hull is used instead",
                 gameObject()->name);
  if (result.pieces.empty()) {
    Log::Warning("PolygonCollider2D on '{}' encloses no area; it collides with nothing", gameObject()->name);
    return;
  }
  for (auto& piece : result.pieces) {
    Shape shape;
    shape.kind = Shape::Kind::Polygon;
    shape.points = std::move(piece);
    out.push_back(std::move(shape));
  }
}

}  // namespace engine
