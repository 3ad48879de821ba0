/*
 * Rasterises indexed triangles into a pixmap the backend owns. Submit hands FillTriangle two small
 * functions, one giving a vertex's position and one working out a pixel's colour from the three
 * corner weights, with the texture sampled through Sample. The clip set by SetClip stays in force
 * for later submissions until it is changed or removed with null.
 */
#include "platform/engine/render/PixmapBackend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Rasteriser.hpp"

namespace engine {
namespace {

// Coordinates past the border repeat the edge texel, so bilinear sampling there needs no special
// case.
Color Texel(const Texture& t, int x, int y) {
  x = std::clamp(x, 0, t.width() - 1);
  y = std::clamp(y, 0, t.height() - 1);
  return UnpackRGBA(t.GetPixel(x, y));
}

// Bilinear, the colours weighted by their alpha: a straight-alpha picture's clear texels carry no colour.
Color Sample(const Texture& t, float u, float v) {
  // The half shift puts texel centres on whole numbers: with a width of 4, u = 0.5 gives 1.5,
  // midway between texels 1 and 2.
  const float fx = u * static_cast<float>(t.width()) - 0.5f, fy = v * static_cast<float>(t.height()) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  if (t.filter() == FilterMode::Point)
    return Texel(t, static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
  float r = 0, g = 0, b = 0, a = 0;
  const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  const int dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const Color c = Texel(t, x0 + dx[i], y0 + dy[i]);
    const float k = w[i] * c.a;
    r += c.r * k, g += c.g * k, b += c.b * k, a += k;
  }
  if (a <= 1e-6f) return Color::clear();
  // Undoes the alpha weighting: opaque red and a clear texel in equal parts give full red at alpha
  // 0.5.
  return {r / a, g / a, b / a, a};
}

}  // namespace

void PixmapBackend::SetClip(const PixelRect* clip) {
  clipped_ = clip != nullptr;
  // The rectangle is copied, so the caller's need not outlive this call.
  if (clip) clip_ = *clip;
}

void PixmapBackend::Submit(const Texture* texture, std::span<const RenderVertex> vertices,
                           std::span<const int> indices) {
  auto position = [](const RenderVertex& v) { return Vector2{v.x, v.y}; };
  auto shade = [texture](const RenderVertex& A, const RenderVertex& B, const RenderVertex& C, float w0, float w1,
                         float w2) {
    auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
      return (static_cast<float>(a) * w0 + static_cast<float>(b) * w1 + static_cast<float>(c) * w2) / 255.0f;
    };
    Color c{mix(A.r, B.r, C.r), mix(A.g, B.g, C.g), mix(A.b, B.b, C.b), mix(A.a, B.a, C.a)};
    if (texture) {
      const Color s = Sample(*texture, A.u * w0 + B.u * w1 + C.u * w2, A.v * w0 + B.v * w1 + C.v * w2);
      c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
    }
    return c;
  };
  // Indices left over after the last full triple are ignored.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    FillTriangle<EdgeRule::TopLeft>(pixmap_, clipped_ ? &clip_ : nullptr,
                                    vertices[static_cast<std::size_t>(indices[t])],
                                    vertices[static_cast<std::size_t>(indices[t + 1])],
                                    vertices[static_cast<std::size_t>(indices[t + 2])], position, shade);
}

}  // namespace engine
