#pragma once
// A filled outline in the object's local space, either winding, concave allowed: it is split into convex
// pieces of at most 8 corners. An outline that crosses itself falls back to its convex hull (with a warning).
#include <vector>

#include "platform/engine/physics/Collider2D.hpp"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> value);

  void BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
