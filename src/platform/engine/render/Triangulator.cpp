#include "platform/engine/render/Triangulator.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  if (p == a || p == b || p == c) return false;
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float Triangulator::SignedArea2(std::span<const Vector2> points) {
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
  while (ring.size() > 1 && points[static_cast<std::size_t>(ring.back())] == points[static_cast<std::size_t>(ring.front())])
    ring.pop_back();
  if (ring.size() < 3) return false;
  if (SignedArea2(points) < 0) std::reverse(ring.begin(), ring.end());

  const int m = static_cast<int>(ring.size());
  auto P = [&](int k) { return points[static_cast<std::size_t>(ring[static_cast<std::size_t>(k)])]; };
  std::vector<int> prev(static_cast<std::size_t>(m)), next(static_cast<std::size_t>(m));
  for (int k = 0; k < m; ++k) {
    prev[static_cast<std::size_t>(k)] = (k + m - 1) % m;
    next[static_cast<std::size_t>(k)] = (k + 1) % m;
  }
  // Only reflex vertices can lie inside a candidate ear, so only they are tested.
  std::vector<char> reflex(static_cast<std::size_t>(m));
  auto updateReflex = [&](int k) {
    reflex[static_cast<std::size_t>(k)] =
        Cross(P(prev[static_cast<std::size_t>(k)]), P(k), P(next[static_cast<std::size_t>(k)])) <= 0;
  };
  for (int k = 0; k < m; ++k) updateReflex(k);

  bool complete = true;
  int remaining = m;
  int cur = 0;
  int misses = 0;
  while (remaining > 3) {
    const int a = prev[static_cast<std::size_t>(cur)], c = next[static_cast<std::size_t>(cur)];
    const Vector2 pa = P(a), pb = P(cur), pc = P(c);
    const float cross = Cross(pa, pb, pc);
    bool ear = false;
    if (cross > 0) {
      ear = true;
      for (int k = next[static_cast<std::size_t>(c)]; k != a; k = next[static_cast<std::size_t>(k)]) {
        if (reflex[static_cast<std::size_t>(k)] && InTriangle(P(k), pa, pb, pc)) {
          ear = false;
          break;
        }
      }
    }
    // A vertex on a straight line between its neighbours is dropped without a triangle, but only once no
    // real ear is left, so straight runs do not leave gaps.
    const bool dropCollinear = misses >= remaining && std::fabs(cross) <= 1e-9f * (1.0f + (pc - pa).sqrMagnitude());
    const bool force = misses >= 2 * remaining;  // self-intersecting: clip anyway, report it
    if (ear || dropCollinear || force) {
      if (ear || force) {
        indices.push_back(ring[static_cast<std::size_t>(a)]);
        indices.push_back(ring[static_cast<std::size_t>(cur)]);
        indices.push_back(ring[static_cast<std::size_t>(c)]);
      }
      if (force && !ear) complete = false;
      next[static_cast<std::size_t>(a)] = c;
      prev[static_cast<std::size_t>(c)] = a;
      --remaining;
      updateReflex(a);
      updateReflex(c);
      cur = c;
      misses = 0;
    } else {
      cur = next[static_cast<std::size_t>(cur)];
      ++misses;
    }
  }
  const int a = prev[static_cast<std::size_t>(cur)], c = next[static_cast<std::size_t>(cur)];
  if (Cross(P(a), P(cur), P(c)) != 0) {
    indices.push_back(ring[static_cast<std::size_t>(a)]);
    indices.push_back(ring[static_cast<std::size_t>(cur)]);
    indices.push_back(ring[static_cast<std::size_t>(c)]);
  }
  return complete;
}

void Triangulator::TriangulateBelow(std::span<const Vector2> top, float bottomY, std::vector<Vector2>& points,
                                    std::vector<int>& indices) {
  points.clear();
  indices.clear();
  const int n = static_cast<int>(top.size());
  if (n < 2) return;
  points.assign(top.begin(), top.end());
  for (const Vector2& p : top) points.push_back({p.x, bottomY});
  for (int i = 0; i + 1 < n; ++i) {
    // Counter-clockwise: foot, next foot, next top; foot, next top, top.
    indices.insert(indices.end(), {n + i, n + i + 1, i + 1, n + i, i + 1, i});
  }
}

}  // namespace engine
