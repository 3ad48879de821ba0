/*
 * Cuts an outline into convex corner lists by one of three routes, chosen in Decompose after Clean
 * has removed welded and straight points. A convex outline goes straight to SplitConvex, a simple
 * concave one through Triangulate and Merge, and one that crosses itself or defeats the
 * triangulation is replaced by its hull. Triangulate and Merge work on indices into the cleaned
 * points, so shared edges are matched exactly rather than by comparing floats. All routes end in
 * the same last filter, which cleans each piece again and drops slivers. No state is kept between
 * calls.
 */
#include "platform/engine/physics/detail/ConvexDecomposition.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/engine/EarClipping.hpp"

namespace engine::detail {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the ray from o to a.
// With o (0,0), a (1,0), b (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Drops points that sit on their neighbours or on the line through them.
std::vector<Vector2> Clean(const std::vector<Vector2>& in, float weld) {
  std::vector<Vector2> pts;
  // The distance is taken to the last point kept, not to the previous input point, so a run of
  // tiny steps cannot vanish whole: with weld 0.1 and x at 0, 0.06, 0.12, the middle point goes
  // and 0.12 stays.
  for (Vector2 p : in)
    if (pts.empty() || (p - pts.back()).sqrMagnitude() > weld * weld) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= weld * weld) pts.pop_back();
  // Dropping a point gives its neighbours a new corner to judge, so the sweep repeats until one
  // pass removes nothing.
  bool removed = true;
  while (removed && pts.size() >= 3) {
    removed = false;
    for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      float len = (b - a).magnitude() * (c - b).magnitude();
      // Dividing by both edge lengths would give the sine of the turn, so scaling the limit by
      // them makes the test independent of the polygon's size. A spike that folds straight back
      // has sine 0 as well and is removed.
      if (std::fabs(Cross(a, b, c)) <= 1e-6f * len) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // At i == 0 this wraps to the largest value, and the loop's ++i brings it back to 0, so
        // the point that moved into the slot is examined too.
        --i;
      }
    }
  }
  return pts;
}

// Each segment must have its ends strictly on opposite sides of the other. Touching at an end or
// overlapping along one line does not count as crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfIntersecting(const std::vector<Vector2>& p) {
  std::size_t n = p.size();
  // Edge i runs from p[i] to p[i + 1]. Starting j at i + 2 skips the next edge, which shares a
  // corner with edge i.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// The triangles the pieces are merged from; false if no ear could be found (degenerate input).
bool Triangulate(const std::vector<Vector2>& ccw, std::vector<std::vector<int>>& triangles) {
  std::vector<int> ring(ccw.size());
  for (std::size_t i = 0; i < ccw.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<int> indices;
  constexpr EarClipRules kColliderRules{.reflexCornersOnly = false, .giveUpWhenStuck = true, .lastInRingOrder = true};
  if (ClipEars(ccw, ring, kColliderRules, indices) == EarClipOutcome::GaveUp) return false;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    triangles.push_back({indices[t], indices[t + 1], indices[t + 2]});
  return true;
}

std::vector<Vector2> Points(const std::vector<Vector2>& p, const std::vector<int>& idx) {
  std::vector<Vector2> out;
  out.reserve(idx.size());
  for (int i : idx) out.push_back(p[static_cast<std::size_t>(i)]);
  return out;
}

// Hertel-Mehlhorn: remove shared diagonals while the union stays convex and within the corner limit.
std::vector<std::vector<int>> Merge(const std::vector<Vector2>& p, std::vector<std::vector<int>> pieces,
                                    int maxVertices) {
  // Maps each directed edge (from, to) to its piece. Two pieces wound the same way run along a
  // shared diagonal in opposite directions, so the neighbour across (u, v) is the owner of (v, u).
  // An outline edge has no such partner.
  std::map<std::pair<int, int>, std::size_t> edgeOwner;
  auto index = [&](std::size_t k) {
    const auto& poly = pieces[k];
    for (std::size_t i = 0; i < poly.size(); ++i) edgeOwner[{poly[i], poly[(i + 1) % poly.size()]}] = k;
  };
  for (std::size_t k = 0; k < pieces.size(); ++k) index(k);
  std::vector<bool> dead(pieces.size(), false);
  // Tries to absorb the neighbour across edge i of piece k.
  auto tryMerge = [&](std::size_t k, std::size_t i) {
    const auto& a = pieces[k];
    int u = a[i], v = a[(i + 1) % a.size()];
    auto it = edgeOwner.find({v, u});
    if (it == edgeOwner.end() || it->second == k || dead[it->second]) return false;
    std::size_t other = it->second;
    const auto& b = pieces[other];
    // Both pieces list u and v, so the union has two corners fewer: two triangles give 3 + 3 - 2 =
    // 4.
    if (static_cast<int>(a.size() + b.size()) - 2 > maxVertices) return false;
    std::size_t m = 0;
    while (m < b.size() && !(b[m] == v && b[(m + 1) % b.size()] == u)) ++m;
    if (m == b.size()) return false;
    // Walks all of a from v round to u, then the rest of b. With a = 0,1,2, the edge 1-2 and b =
    // 2,1,3 the result is 2,0,1,3.
    std::vector<int> joined;
    for (std::size_t s = 0; s < a.size(); ++s) joined.push_back(a[(i + 1 + s) % a.size()]);  // v .. u
    for (std::size_t s = 2; s < b.size(); ++s) joined.push_back(b[(m + s) % b.size()]);      // past u .. before v
    if (!ConvexDecomposition::IsConvex(Points(p, joined))) return false;
    // a and b refer into pieces, so their old edges must be erased before pieces[k] is
    // overwritten. index(k) then registers the edges of the union, which would otherwise still
    // name the dead piece.
    for (std::size_t s = 0; s < a.size(); ++s) edgeOwner.erase({a[s], a[(s + 1) % a.size()]});
    for (std::size_t s = 0; s < b.size(); ++s) edgeOwner.erase({b[s], b[(s + 1) % b.size()]});
    pieces[k] = std::move(joined);
    dead[other] = true;
    index(k);
    return true;
  };
  // A merge changes the neighbour that an earlier piece in the same pass was tested against, so
  // passes go on until one changes nothing.
  bool mergedAny = true;
  while (mergedAny) {
    mergedAny = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (dead[k]) continue;
      for (std::size_t i = 0; i < pieces[k].size(); ++i) {
        if (!tryMerge(k, i)) continue;
        mergedAny = true;
        i = static_cast<std::size_t>(-1);  // piece k changed: look at its new edges
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (std::size_t k = 0; k < pieces.size(); ++k)
    if (!dead[k]) out.push_back(std::move(pieces[k]));
  return out;
}

// A convex polygon with too many corners becomes a fan of convex pieces that share its first corner.
void SplitConvex(const std::vector<Vector2>& poly, int maxVertices, std::vector<std::vector<Vector2>>& out) {
  if (static_cast<int>(poly.size()) <= maxVertices) {
    out.push_back(poly);
    return;
  }
  // Each piece is poly[0] plus up to step + 1 corners in a row, and the next starts on the last
  // corner used, leaving no gap. Ten corners with a limit of 8 give 0,1..7 and 0,7,8,9. The limit
  // must be at least 3, or start would not advance; Decompose ensures that.
  std::size_t step = static_cast<std::size_t>(maxVertices - 2);
  for (std::size_t start = 1; start + 1 < poly.size(); start += step) {
    std::vector<Vector2> piece{poly[0]};
    for (std::size_t i = start; i <= std::min(start + step, poly.size() - 1); ++i) piece.push_back(poly[i]);
    if (piece.size() >= 3) out.push_back(std::move(piece));
  }
}

}  // namespace

// Shoelace sum, positive for counter-clockwise order and 0 for fewer than three points. The
// products are summed in double to keep precision when coordinates are large compared with the
// shape.
float ConvexDecomposition::SignedArea(const std::vector<Vector2>& polygon) {
  double area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

// Looks at the turn at each corner only, so the caller must rule out self-crossing first. Nearly
// straight corners pass within the same relative tolerance as in Clean; a clockwise polygon fails.
bool ConvexDecomposition::IsConvex(const std::vector<Vector2>& ccw) {
  std::size_t n = ccw.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = ccw[i], b = ccw[(i + 1) % n], c = ccw[(i + 2) % n];
    float len = (b - a).magnitude() * (c - b).magnitude();
    if (Cross(a, b, c) < -1e-6f * len) return false;
  }
  return true;
}

std::vector<Vector2> ConvexDecomposition::ConvexHull(std::vector<Vector2> points) {
  // Monotone chain: with the points sorted by x, then y, one pass left to right builds the lower
  // side and one pass back builds the upper, giving counter-clockwise order. Popping on <= 0 also
  // discards points in the middle of a straight side.
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vector2> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // lower keeps this pass from popping corners of the finished lower side.
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The upper pass ends on the starting point again, so the last entry is dropped.
  hull.resize(k - 1);
  return hull;
}

ConvexDecomposition::Result ConvexDecomposition::Decompose(const std::vector<Vector2>& outline, float weld,
                                                           int maxVertices) {
  Result result;
  maxVertices = std::max(3, maxVertices);
  std::vector<Vector2> pts = Clean(outline, weld);
  if (pts.size() < 3) return result;
  float minArea = weld * weld;
  std::vector<std::vector<Vector2>> convex;
  if (SelfIntersecting(pts)) {
    result.usedHull = true;
    SplitConvex(ConvexHull(pts), maxVertices, convex);
  } else {
    float area = SignedArea(pts);
    if (std::fabs(area) <= minArea) return result;
    // The convexity test, the merging and the final area filter all expect counter-clockwise
    // order.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    std::vector<std::vector<int>> triangles;
    if (IsConvex(pts)) {
      SplitConvex(pts, maxVertices, convex);
    } else if (Triangulate(pts, triangles)) {
      for (auto& piece : Merge(pts, std::move(triangles), maxVertices)) convex.push_back(Points(pts, piece));
    } else {
      // The hull also stands in when triangulation gives up, so usedHull can be set for an outline
      // in which no crossing was found.
      result.usedHull = true;
      SplitConvex(ConvexHull(pts), maxVertices, convex);
    }
  }
  for (auto& piece : convex) {
    // Fans and merged pieces may hold straight corners or be very thin, so each is cleaned once
    // more. The result can be empty even for a valid outline if no piece exceeds minArea.
    auto cleaned = Clean(piece, weld);
    if (cleaned.size() >= 3 && SignedArea(cleaned) > minArea) result.pieces.push_back(std::move(cleaned));
  }
  return result;
}

}  // namespace engine::detail
