#pragma once
// Splits a polygon outline into convex pieces that Box2D accepts (counter-clockwise, at most 8 corners):
// ear-clipping triangulation, then neighbouring pieces merged while they stay convex and small enough.
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine::detail {

class ConvexDecomposition {
 public:
  struct Result {
    std::vector<std::vector<Vector2>> pieces;
    bool usedHull = false;  // the outline crossed itself; its convex hull was used
  };
  // Points closer than `weld` to their neighbour are merged; pieces smaller than weld^2 in area are dropped.
  static Result Decompose(const std::vector<Vector2>& outline, float weld, int maxVertices = 8);

  static float SignedArea(const std::vector<Vector2>& polygon);
  static bool IsConvex(const std::vector<Vector2>& ccw);
  static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
};

}  // namespace engine::detail
