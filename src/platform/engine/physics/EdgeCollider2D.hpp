#pragma once
// An open polyline that is solid from both sides (a track surface). Long chains (thousands of points) are one
// smooth Box2D chain each way, so wheels roll over the joints without catching. Points closer than 5 mm to
// the previous one are dropped. The line is edgeRadius thick on each side, plus the 1 cm skin of every shape;
// bodies rest on the skin, and a ray that starts inside it counts as starting in the collider.
#include <vector>

#include "platform/engine/physics/Collider2D.hpp"

namespace engine {

class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> value);
  int pointCount() const { return static_cast<int>(points_.size()); }
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float value);

  void BuildShapes(const Affine2& toFrame, std::vector<Shape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  float edgeRadius_ = 0;
};

}  // namespace engine
