/*
 * Draws triangle lists into a picture on the CPU. Submit limits each triangle to the picture and
 * the clip, narrows each row to the span inside its three edges, then tests the pixel centres,
 * mixes the corner values and blends the result in. Sample supplies the texture's colour, which
 * multiplies the vertex colour. The clip set by SetClip stays in force for later Submit calls
 * until it is changed.
 */
#include "art/PixmapBackend.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

using engine::Color;

namespace {

// Twice the signed area of the triangle a, b, p: zero on the line through a and b, with opposite
// signs on its two sides. For (0,0), (1,0) and (0,1) it is 1.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Coordinates outside the texture take the nearest border texel, so sampling at the rim neither
// wraps round nor reads out of range.
Color Texel(const engine::Texture& t, int x, int y) {
  x = std::clamp(x, 0, t.width() - 1);
  y = std::clamp(y, 0, t.height() - 1);
  return engine::UnpackRGBA(t.GetPixel(x, y));
}

// Bilinear, the colours weighted by their alpha: a straight-alpha picture's clear texels carry no colour.
Color Sample(const engine::Texture& t, float u, float v) {
  // The half moves from texel edges to texel centres: in a texture 4 wide, u = 0.125 gives 0,
  // exactly the middle of the first texel.
  const float fx = u * static_cast<float>(t.width()) - 0.5f, fy = v * static_cast<float>(t.height()) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  if (t.filter() == engine::FilterMode::Point)
    return Texel(t, static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
  float r = 0, g = 0, b = 0, a = 0;
  const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  const int dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const Color c = Texel(t, x0 + dx[i], y0 + dy[i]);
    // Halfway between opaque red and clear black, red adds 0.5 and black nothing; dividing by the
    // alpha of 0.5 gives full red at half alpha, with no dark rim.
    const float k = w[i] * c.a;
    r += c.r * k, g += c.g * k, b += c.b * k, a += k;
  }
  // Without this, a fully clear spot would divide by zero.
  if (a <= 1e-6f) return Color::clear();
  return {r / a, g / a, b / a, a};
}

// Which of two triangles sharing an edge draws the pixels exactly on it: the shared edge runs opposite ways in
// the two (both wound the same way), so exactly one of them owns it and no pixel is blended twice or missed.
bool Owns(const engine::RenderVertex& from, const engine::RenderVertex& to) {
  return to.y > from.y || (to.y == from.y && to.x > from.x);
}

}  // namespace

// Copies the rectangle, so the caller's may go afterwards; null turns clipping off.
void PixmapBackend::SetClip(const engine::PixelRect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void PixmapBackend::Submit(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
                           std::span<const int> indices) {
  // The limits are inclusive, hence the -1. A clip that misses the picture leaves the maximum
  // below the minimum, and the loops do nothing.
  int minX = 0, minY = 0, maxX = pixmap_.width() - 1, maxY = pixmap_.height() - 1;
  if (clipped_) {
    minX = std::max(minX, clip_.x), minY = std::max(minY, clip_.y);
    maxX = std::min(maxX, clip_.x + clip_.w - 1), maxY = std::min(maxY, clip_.y + clip_.h - 1);
  }
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const engine::RenderVertex* A = &vertices[static_cast<std::size_t>(indices[t])];
    const engine::RenderVertex* B = &vertices[static_cast<std::size_t>(indices[t + 1])];
    const engine::RenderVertex* C = &vertices[static_cast<std::size_t>(indices[t + 2])];
    float area = Edge(A->x, A->y, B->x, B->y, C->x, C->y);
    // A triangle with practically no area covers nothing and would make the weights below divide
    // by almost zero.
    if (std::fabs(area) < 1e-9f) continue;
    // Swapping two corners turns the winding round, so from here on inside means that the three
    // edge values are not negative. Owns needs this common winding too.
    if (area < 0) std::swap(B, C), area = -area;
    const int x0 = std::max(minX, static_cast<int>(std::floor(std::min({A->x, B->x, C->x}))));
    const int x1 = std::min(maxX, static_cast<int>(std::ceil(std::max({A->x, B->x, C->x}))));
    const int y0 = std::max(minY, static_cast<int>(std::floor(std::min({A->y, B->y, C->y}))));
    const int y1 = std::min(maxY, static_cast<int>(std::ceil(std::max({A->y, B->y, C->y}))));
    // Edge 0 lies opposite A, edge 1 opposite B and edge 2 opposite C; the arrays and the weights
    // below keep this order.
    const bool own0 = Owns(*B, *C), own1 = Owns(*C, *A), own2 = Owns(*A, *B);
    const engine::RenderVertex* from[3] = {B, C, A};
    const engine::RenderVertex* to[3] = {C, A, B};
    for (int y = y0; y <= y1; ++y) {
      // Each edge function is linear along the row: only the span where all three hold is visited.
      const float py = static_cast<float>(y) + 0.5f;
      float lo = static_cast<float>(x0), hi = static_cast<float>(x1) + 1.0f;
      for (int e = 0; e < 3; ++e) {
        // Along a row the edge value is at0 + slope * px, so it crosses zero at px = -at0 / slope.
        // A rising edge limits the span on the left, a falling one on the right.
        const float slope = -(to[e]->y - from[e]->y);
        const float at0 = (to[e]->x - from[e]->x) * (py - from[e]->y) + (to[e]->y - from[e]->y) * from[e]->x;
        if (slope > 0) {
          lo = std::max(lo, -at0 / slope);
        } else if (slope < 0) {
          hi = std::min(hi, -at0 / slope);
        } else if (at0 < 0) {
          // A level edge has one value for the whole row; if that is negative the row lies
          // outside, and the span stays empty because lo can only grow and hi only shrink.
          hi = lo - 1;
        }
      }
      if (hi < lo) continue;
      // The span is rounded outwards, so a rounding error in the division does not lose a pixel;
      // the test on each centre still decides. With lo = 3.2 it starts at pixel 2, whose centre at
      // 2.5 is then rejected.
      const int sx0 = std::max(x0, static_cast<int>(std::floor(lo - 0.5f)));
      const int sx1 = std::min(x1, static_cast<int>(std::ceil(hi - 0.5f)));
      for (int x = sx0; x <= sx1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float e0 = Edge(B->x, B->y, C->x, C->y, px, py);
        const float e1 = Edge(C->x, C->y, A->x, A->y, px, py);
        const float e2 = Edge(A->x, A->y, B->x, B->y, px, py);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !own0) || (e1 == 0 && !own1) || (e2 == 0 && !own2)) continue;
        // The three edge values add up to the area, so the weights add up to 1: at corner A, e0
        // equals the area and w0 is 1.
        const float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
        auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
          return (static_cast<float>(a) * w0 + static_cast<float>(b) * w1 + static_cast<float>(c) * w2) / 255.0f;
        };
        Color c{mix(A->r, B->r, C->r), mix(A->g, B->g, C->g), mix(A->b, B->b, C->b), mix(A->a, B->a, C->a)};
        if (texture) {
          const Color s = Sample(*texture, A->u * w0 + B->u * w1 + C->u * w2, A->v * w0 + B->v * w1 + C->v * w2);
          c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        }
        if (c.a > 0) pixmap_.BlendPixel(x, y, c);
      }
    }
  }
}

}  // namespace game
