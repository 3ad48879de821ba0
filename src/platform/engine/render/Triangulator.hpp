#pragma once
// Ear clipping for simple polygons (concave ones too, either winding). O(n^2) in the worst case: triangulate
// big static shapes once and keep the indices.
#include <span>
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

class Triangulator {
 public:
  // Appends index triples (into points) to `indices`. Duplicate and collinear points are tolerated; returns
  // false when the polygon is degenerate or self-intersecting enough that some of it was left out.
  static bool Triangulate(std::span<const Vector2> points, std::vector<int>& indices);
  // The body under a surface line that runs left to right (x never going back), down to bottomY: one
  // column of two triangles per segment. Writes the top points then their feet at bottomY into `points`.
  // Unlike ear clipping of the same outline, no triangle spans the whole track, which keeps a software
  // rasteriser (which walks each triangle's bounding box) fast.
  static void TriangulateBelow(std::span<const Vector2> top, float bottomY, std::vector<Vector2>& points,
                               std::vector<int>& indices);
  // Twice the signed area; positive when counter-clockwise (y up).
  static float SignedArea2(std::span<const Vector2> points);
};

}  // namespace engine
