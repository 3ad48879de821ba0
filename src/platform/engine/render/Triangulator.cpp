/*
 * Turns outlines into triangle indices, by ear clipping for general polygons and by columns for
 * ground under a line. Triangulate appends to the caller's indices, whereas TriangulateBelow
 * replaces both of its outputs.
 */
#include "platform/engine/render/Triangulator.hpp"

#include <algorithm>

#include "platform/engine/EarClipping.hpp"

namespace engine {

float Triangulator::SignedArea2(std::span<const Vector2> points) {
  // Sums in double, since the cross products of far-off points nearly cancel and float would lose
  // the small difference.
  double area = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    area += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
  return static_cast<float>(area);
}

bool Triangulator::Triangulate(std::span<const Vector2> points, std::vector<int>& indices) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  // Ring of vertices without consecutive duplicates, counter-clockwise.
  std::vector<int> ring;
  ring.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (ring.empty() || !(points[static_cast<std::size_t>(ring.back())] == points[static_cast<std::size_t>(i)]))
      ring.push_back(i);
  // Drops a closing point that repeats the first one, as the loop above compares neighbours only.
  while (ring.size() > 1 &&
         points[static_cast<std::size_t>(ring.back())] == points[static_cast<std::size_t>(ring.front())])
    ring.pop_back();
  if (ring.size() < 3) return false;
  // The ring holds indices, so reversing it changes the winding without touching the caller's
  // points.
  if (SignedArea2(points) < 0) std::reverse(ring.begin(), ring.end());

  return ClipEars(points, ring, EarClipRules{}, indices) == EarClipOutcome::Complete;
}

void Triangulator::TriangulateBelow(std::span<const Vector2> top, float bottomY, std::vector<Vector2>& points,
                                    std::vector<int>& indices) {
  // `top` must not view `points`, which is emptied before `top` is copied.
  points.clear();
  indices.clear();
  const int n = static_cast<int>(top.size());
  if (n < 2) return;
  points.assign(top.begin(), top.end());
  for (const Vector2& p : top) points.push_back({p.x, bottomY});
  // With three top points, feet are 3 to 5, and the first segment gives 3, 4, 1 and 3, 1, 0.
  for (int i = 0; i + 1 < n; ++i) {
    // Counter-clockwise: foot, next foot, next top; foot, next top, top.
    indices.insert(indices.end(), {n + i, n + i + 1, i + 1, n + i, i + 1, i});
  }
}

}  // namespace engine
