#pragma once
// Fills triangles into a Pixmap, one sample per pixel at its centre, for the pictures built on the CPU (meshes
// baked into pictures, still pictures drawn through a RenderContext). The caller shades each covered pixel
// from the corners and their weights; the colour is blended over the picture. A template, so the shading
// inlines into the loop.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Math.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderBackend.hpp"

namespace engine {

// Who fills a pixel whose centre lies exactly on an edge two triangles share, and how the weights are found.
enum class EdgeRule {
  // The triangle is turned clockwise (as seen on the picture, y down) first; the edge's direction picks its
  // owner, so of two triangles sharing it exactly one fills it. Weights from the three edges.
  TopLeft,
  // The corners as given; anticlockwise triangles (the way baked meshes land) leave out their edges from the
  // second corner to the third and from the third to the first, clockwise ones keep them all. The third
  // weight is what the first two leave of one.
  HalfOpen,
};

namespace raster {

inline float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Whether a clockwise triangle fills the pixels exactly on its edge from `from` to `to`.
inline bool Owns(Vector2 from, Vector2 to) { return to.y > from.y || (to.y == from.y && to.x > from.x); }

// The columns of row centre `py` that may lie inside clockwise triangle abc, from x0 to x1 at the most:
// each edge function is linear along the row, so only that span needs testing. False: none.
inline bool RowSpan(Vector2 a, Vector2 b, Vector2 c, float py, int x0, int x1, int& first, int& last) {
  const Vector2 from[3] = {b, c, a}, to[3] = {c, a, b};
  float lo = static_cast<float>(x0), hi = static_cast<float>(x1) + 1.0f;
  for (int e = 0; e < 3; ++e) {
    const float slope = -(to[e].y - from[e].y);
    const float at0 = (to[e].x - from[e].x) * (py - from[e].y) + (to[e].y - from[e].y) * from[e].x;
    if (slope > 0) {
      lo = std::max(lo, -at0 / slope);
    } else if (slope < 0) {
      hi = std::min(hi, -at0 / slope);
    } else if (at0 < 0) {
      return false;
    }
  }
  if (hi < lo) return false;
  first = std::max(x0, static_cast<int>(std::floor(lo - 0.5f)));
  last = std::min(x1, static_cast<int>(std::ceil(hi - 0.5f)));
  return true;
}

}  // namespace raster

// Fills the triangle of corners a, b, c (any type; `position(corner)` gives its picture pixels, y down, either
// winding) within `clip` (null: the whole picture). `shade(p, q, r, wp, wq, wr)` gives the colour of a covered
// pixel from the corners and their weights (summing to one), the corners in the order the rule works them in;
// a clear colour leaves the pixel alone.
template <EdgeRule Rule, class Corner, class Position, class Shade>
void FillTriangle(Pixmap& target, const PixelRect* clip, const Corner& a, const Corner& b, const Corner& c,
                  Position&& position, Shade&& shade) {
  using raster::Edge;
  int minX = 0, minY = 0, maxX = target.width() - 1, maxY = target.height() - 1;
  if (clip) {
    minX = std::max(minX, clip->x), minY = std::max(minY, clip->y);
    maxX = std::min(maxX, clip->x + clip->w - 1), maxY = std::min(maxY, clip->y + clip->h - 1);
  }
  if (minX > maxX || minY > maxY) return;
  const Corner* p = &a;
  const Corner* q = &b;
  const Corner* r = &c;
  Vector2 pa = position(a), pb = position(b), pc = position(c);
  float area = Edge(pa, pb, pc);
  if (!(std::fabs(area) >= 1e-9f)) return;  // also no corner is NaN
  const bool anticlockwise = area < 0;
  if (Rule == EdgeRule::TopLeft && anticlockwise) std::swap(q, r), std::swap(pb, pc), area = -area;
  // Clamped as floats: corners far off the picture must not overflow an int.
  auto from = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(std::floor(v), static_cast<float>(lo), static_cast<float>(hi + 1)));
  };
  auto to = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(std::ceil(v), static_cast<float>(lo - 1), static_cast<float>(hi)));
  };
  const int x0 = from(std::min({pa.x, pb.x, pc.x}), minX, maxX), x1 = to(std::max({pa.x, pb.x, pc.x}), minX, maxX);
  const int y0 = from(std::min({pa.y, pb.y, pc.y}), minY, maxY), y1 = to(std::max({pa.y, pb.y, pc.y}), minY, maxY);
  [[maybe_unused]] const bool own0 = raster::Owns(pb, pc), own1 = raster::Owns(pc, pa), own2 = raster::Owns(pa, pb);
  const bool spanFlip = Rule == EdgeRule::HalfOpen && anticlockwise;
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    int first = 0, last = -1;
    if (!(spanFlip ? raster::RowSpan(pa, pc, pb, py, x0, x1, first, last)
                   : raster::RowSpan(pa, pb, pc, py, x0, x1, first, last)))
      continue;
    for (int x = first; x <= last; ++x) {
      const Vector2 at{static_cast<float>(x) + 0.5f, py};
      float w0, w1, w2;
      if constexpr (Rule == EdgeRule::TopLeft) {
        const float e0 = Edge(pb, pc, at), e1 = Edge(pc, pa, at), e2 = Edge(pa, pb, at);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !own0) || (e1 == 0 && !own1) || (e2 == 0 && !own2)) continue;
        w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
      } else {
        w0 = Edge(pb, pc, at) / area;
        w1 = Edge(pc, pa, at) / area;
        w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        if (anticlockwise && (w0 == 0 || w1 == 0)) continue;
      }
      if (const Color color = shade(*p, *q, *r, w0, w1, w2); color.a > 0) target.BlendPixel(x, y, color);
    }
  }
}

}  // namespace engine
