#include "art/Backdrop.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/LazyArt.hpp"
#include "art/MeshBaker.hpp"
#include "art/ThemePalette.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// A smooth height that repeats every `period`: a few sines of whole numbers of cycles.
struct Waves {
  struct Term {
    float amplitude, cycles, phase;
  };
  std::vector<Term> terms;
  float base = 0;
  float period = 1;
  float operator()(float x) const {
    float y = base;
    for (const Term& t : terms) {
      const float a = 2.0f * engine::kPi * t.cycles * x / period + t.phase;
      // A little skew makes dune-like slopes, gentle on one side and steep on the other.
      y += t.amplitude * std::sin(a + 0.35f * std::sin(a));
    }
    return y;
  }
};

Waves MakeWaves(float period, float base, std::initializer_list<std::pair<float, float>> terms, std::uint32_t seed) {
  Waves w;
  w.base = base;
  w.period = period;
  std::uint32_t k = 0;
  for (auto [amplitude, cycles] : terms) w.terms.push_back({amplitude, cycles, 6.2831853f * Hash01(k++, seed)});
  return w;
}

template <typename F>
std::vector<Vector2> Sample(float period, float step, F&& height) {
  std::vector<Vector2> out;
  const int n = std::max(2, static_cast<int>(std::ceil(period / step)));
  for (int i = 0; i <= n; ++i) {
    const float x = period * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({x, height(x)});
  }
  return out;
}

// Distance from x to c on a loop of length period.
float LoopDelta(float x, float c, float period) {
  float d = std::fmod(x - c, period);
  if (d > 0.5f * period) d -= period;
  if (d < -0.5f * period) d += period;
  return d;
}

// Adds shapes to a layer's pieces: a shape goes to the piece its anchor x falls in, a line is cut at the
// piece boundaries (each part keeping the boundary sample so the pieces meet).
struct Pieces {
  Backdrop::Layer& layer;
  explicit Pieces(Backdrop::Layer& l) : layer(l) {
    const int n = std::max(1, static_cast<int>(std::ceil(l.period / l.chunkWidth)));
    l.chunks.assign(static_cast<std::size_t>(n), ShapeMesh{});
  }
  ShapeMesh& At(float x) {
    const int n = static_cast<int>(layer.chunks.size());
    const int i = std::clamp(static_cast<int>(std::floor(x / layer.chunkWidth)), 0, n - 1);
    return layer.chunks[static_cast<std::size_t>(i)];
  }
  template <typename F>
  void Split(const std::vector<Vector2>& line, F&& add) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= line.size(); ++i) {
      const bool end = i == line.size();
      if (!end && static_cast<int>(std::floor(line[i].x / layer.chunkWidth)) ==
                      static_cast<int>(std::floor(line[start].x / layer.chunkWidth)))
        continue;
      std::vector<Vector2> part(line.begin() + static_cast<std::ptrdiff_t>(start),
                                line.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, line.size())));
      if (part.size() >= 2) add(At(line[start].x), part);
      start = i;
    }
  }
  void Columns(const std::vector<Vector2>& line, Color top, Color bottom) {
    float lowest = line.empty() ? 0.0f : line[0].y;
    for (const Vector2& p : line) lowest = std::min(lowest, p.y);
    // Shaded over the layer's height plus a little, then filled flat in the bottom colour.
    float highest = lowest;
    for (const Vector2& p : line) highest = std::max(highest, p.y);
    const float foot = lowest - 1.5f;
    layer.lowestTop = lowest;
    layer.floor = foot + 0.02f;
    // Full colour from a little above the lowest point: every crest reads light, the dips a shade darker.
    const float fade = 1.5f + 0.35f * (highest - lowest);
    Split(line,
          [&](ShapeMesh& m, const std::vector<Vector2>& part) { m.AddColumns(part, foot, top, bottom, true, fade); });
  }
  void Stroke(const std::vector<Vector2>& line, float width, Color c) {
    Split(line, [&](ShapeMesh& m, const std::vector<Vector2>& part) { m.AddStroke(part, width, c); });
  }
};

void AddSaguaro(ShapeMesh& m, Vector2 foot, float height, Color c) {
  const float w = height * 0.11f;
  m.AddCapsule(foot + Vector2{0, -0.3f}, foot + Vector2{0, height - w}, w, w, c);
  const float armY = height * 0.45f;
  m.AddCapsule(foot + Vector2{0, armY}, foot + Vector2{height * 0.28f, armY}, w * 0.75f, w * 0.75f, c);
  m.AddCapsule(foot + Vector2{height * 0.28f, armY}, foot + Vector2{height * 0.28f, armY + height * 0.3f}, w * 0.75f,
               w * 0.7f, c);
  m.AddCapsule(foot + Vector2{0, armY * 1.25f}, foot + Vector2{-height * 0.24f, armY * 1.25f}, w * 0.7f, w * 0.7f, c);
  m.AddCapsule(foot + Vector2{-height * 0.24f, armY * 1.25f},
               foot + Vector2{-height * 0.24f, armY * 1.25f + height * 0.22f}, w * 0.7f, w * 0.65f, c);
}

void AddPalm(ShapeMesh& m, Vector2 foot, float height, float lean, Color trunk, Color leaves) {
  // A tapering, gently curved trunk, then long fronds arching out of the crown and drooping at the tips.
  std::vector<Vector2> t;
  for (int i = 0; i <= 8; ++i) {
    const float s = static_cast<float>(i) / 8.0f;
    t.push_back(foot + Vector2{lean * s * s * height, s * height});
  }
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    const float s = static_cast<float>(i) / 8.0f;
    m.AddCapsule(t[i], t[i + 1], height * (0.055f - 0.02f * s), height * (0.055f - 0.02f * (s + 0.125f)), trunk);
  }
  const Vector2 crown = t.back();
  for (int f = 0; f < 8; ++f) {
    const float a = (-25.0f + 230.0f * static_cast<float>(f) / 7.0f) * engine::kDeg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a) * 0.6f + 0.25f};
    const float len = height * (0.36f + 0.08f * std::sin(static_cast<float>(f) * 2.1f));
    const int n = 7;
    std::vector<Vector2> spine;
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / n;
      spine.push_back(crown + Vector2{dir.x * len * s, dir.y * len * s - len * 0.85f * s * s});
    }
    std::vector<Vector2> leaf;
    for (int i = 0; i <= n; ++i) {
      const Vector2 d =
          (spine[static_cast<std::size_t>(std::min(i + 1, n))] - spine[static_cast<std::size_t>(std::max(i - 1, 0))])
              .normalized();
      const float w = height * 0.075f * std::sin(static_cast<float>(i) / n * engine::kPi) + 0.005f;
      leaf.push_back(spine[static_cast<std::size_t>(i)] + Vector2{-d.y, d.x} * w);
    }
    for (int i = n; i >= 0; --i) {
      const Vector2 d =
          (spine[static_cast<std::size_t>(std::min(i + 1, n))] - spine[static_cast<std::size_t>(std::max(i - 1, 0))])
              .normalized();
      const float w = height * 0.075f * std::sin(static_cast<float>(i) / n * engine::kPi) + 0.005f;
      leaf.push_back(spine[static_cast<std::size_t>(i)] - Vector2{-d.y, d.x} * w);
    }
    m.AddPolygon(leaf, leaves);
  }
  m.AddCircle(crown, height * 0.05f, trunk, {}, 10);
}

void AddCloud(ShapeMesh& m, Vector2 at, float width, std::uint32_t seed, Color white, Color shade) {
  const int blobs = 4 + static_cast<int>(Hash01(1, seed) * 3.0f);
  std::vector<std::pair<float, float>> circles;  // x offset, radius
  for (int i = 0; i < blobs; ++i) {
    const float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(blobs);
    const float r = width * (0.13f + 0.12f * std::sin(s * engine::kPi)) * (0.8f + 0.4f * Hash01(10 + i, seed));
    circles.push_back({(s - 0.5f) * width * 0.8f, r});
  }
  auto top = [&](float x, float lift) {
    float y = 0;
    for (auto [cx, r] : circles) {
      const float d = x - cx;
      if (std::fabs(d) < r) y = std::max(y, std::sqrt(r * r - d * d) * 0.9f + lift);
    }
    return y;
  };
  float left = 0, right = 0;
  for (auto [cx, r] : circles) {
    left = std::min(left, cx - r);
    right = std::max(right, cx + r);
  }
  std::vector<Vector2> shadeLine, whiteLine;
  for (int i = 0; i <= 48; ++i) {
    const float x = left + (right - left) * static_cast<float>(i) / 48.0f;
    shadeLine.push_back(at + Vector2{x, top(x, 0)});
    whiteLine.push_back(at + Vector2{x, std::max(0.22f, top(x, 0.0f))});
  }
  m.AddColumns(shadeLine, at.y, shade, shade);
  // The lit part sits a little higher, leaving the shaded underside.
  m.AddColumns(whiteLine, at.y + 0.22f, white, Mix(white, shade, 0.3f));
}

}  // namespace

Backdrop::Backdrop(LevelTheme theme, std::uint32_t seed) : theme_(theme), seed_(seed) {}

Backdrop::~Backdrop() {
  for (const auto& layer : strips_)
    for (const Strip& strip : layer) LazyArt::Retire(strip.texture);
}

float Backdrop::LayerBase(const Layer& layer, float cameraY) const {
  return cameraY + layer.baseOffset + (horizonY - cameraY) * layer.parallaxY;
}

void Backdrop::Build() {
  built_ = true;
  const ThemePalette& pal = ThemePalette::For(theme_);
  layers_.clear();
  const std::uint32_t s = seed_ * 7919u + static_cast<std::uint32_t>(theme_) * 104729u;

  // Clouds first (furthest).
  if (pal.clouds) {
    Layer clouds;
    clouds.period = 160.0f;
    clouds.chunkWidth = 16.0f;
    clouds.parallax = 0.04f;
    clouds.parallaxY = 0.03f;
    clouds.baseOffset = 1.9f;
    clouds.drift = 0.35f;
    clouds.fillBelow = false;
    Pieces pieces(clouds);
    for (int i = 0; i < 6; ++i) {
      const float x = clouds.period * (static_cast<float>(i) + 0.2f + 0.6f * Hash01(i, s + 1)) / 6.0f;
      const float y = 2.2f * Hash01(i + 20, s + 1);
      AddCloud(pieces.At(x), {x, y}, 4.5f + 4.0f * Hash01(i + 40, s + 1), s + static_cast<std::uint32_t>(i) * 13u,
               pal.cloudColor, pal.cloudShade);
    }
    layers_.push_back(std::move(clouds));
  }

  Layer far;
  far.parallax = 0.08f;
  far.parallaxY = 0.06f;
  far.baseOffset = -1.2f;
  far.period = 96.0f;
  Layer mid;
  mid.parallax = 0.25f;
  mid.parallaxY = 0.18f;
  mid.baseOffset = -3.2f;
  mid.period = 64.0f;
  Pieces farPieces(far), midPieces(mid);

  switch (theme_) {
    case LevelTheme::desert: {
      const Waves dunes = MakeWaves(far.period, 2.6f, {{1.5f, 2}, {0.8f, 5}, {0.35f, 11}}, s + 2);
      auto line = Sample(far.period, 0.5f, [&](float x) { return std::max(0.3f, dunes(x)); });
      farPieces.Columns(line, Lighten(pal.farColor, 0.08f), pal.farShade);
      // Sunlit crests.
      farPieces.Stroke(line, 0.10f, Lighten(pal.farColor, 0.35f));
      far.fill = pal.farShade;
      const Waves near = MakeWaves(mid.period, 1.5f, {{0.9f, 3}, {0.5f, 7}, {0.25f, 13}}, s + 3);
      auto nearLine = Sample(mid.period, 0.4f, [&](float x) { return std::max(0.2f, near(x)); });
      for (int i = 0; i < 3; ++i) {
        const float x = mid.period * (static_cast<float>(i) + 0.5f * Hash01(i, s + 4)) / 3.0f;
        AddSaguaro(midPieces.At(x), {x, near(x) - 0.1f}, 1.3f + 0.7f * Hash01(i + 9, s + 4),
                   Mix(pal.midDetail, pal.midShade, 0.45f));
      }
      midPieces.Columns(nearLine, Lighten(pal.midColor, 0.06f), pal.midShade);
      midPieces.Stroke(nearLine, 0.08f, Lighten(pal.midColor, 0.3f));
      mid.fill = pal.midShade;
      break;
    }
    case LevelTheme::jungle: {
      const Waves hills = MakeWaves(far.period, 3.2f, {{1.8f, 3}, {1.0f, 7}, {0.4f, 15}}, s + 2);
      auto line = Sample(far.period, 0.5f, [&](float x) { return std::max(0.4f, hills(x)); });
      farPieces.Columns(line, Lighten(pal.farColor, 0.10f), pal.farShade);
      far.fill = pal.farShade;
      // Tree line: the upper envelope of round crowns on a low hill, palms poking out.
      const Waves ground = MakeWaves(mid.period, 1.0f, {{0.5f, 2}, {0.3f, 5}}, s + 3);
      struct Crown {
        float x, y, r;
      };
      std::vector<Crown> crowns;
      for (float x = 0; x < mid.period;) {
        const float r = 0.9f + 0.9f * Hash01(static_cast<std::uint32_t>(x * 10), s + 5);
        crowns.push_back({x, ground(x) + 1.0f + 1.6f * Hash01(static_cast<std::uint32_t>(x * 10) + 1, s + 5), r});
        x += r * (1.0f + 0.5f * Hash01(static_cast<std::uint32_t>(x * 10) + 2, s + 5));
      }
      auto canopy = [&](float x) {
        float y = ground(x);
        for (const Crown& c : crowns) {
          const float d = LoopDelta(x, c.x, mid.period);
          if (std::fabs(d) < c.r) y = std::max(y, c.y + std::sqrt(c.r * c.r - d * d));
        }
        return y;
      };
      for (int i = 0; i < 4; ++i) {
        const float x = mid.period * (static_cast<float>(i) + 0.6f * Hash01(i, s + 6)) / 4.0f;
        AddPalm(midPieces.At(x), {x, ground(x)}, 4.5f + 1.5f * Hash01(i + 3, s + 6),
                (Hash01(i + 7, s + 6) - 0.5f) * 0.5f, pal.midShade, pal.midShade);
      }
      midPieces.Columns(Sample(mid.period, 0.25f, canopy), Lighten(pal.midColor, 0.08f), pal.midShade);
      mid.fill = pal.midShade;
      break;
    }
    case LevelTheme::snow: {
      // Mountains: straight ridges between peaks, white caps over the top of each.
      struct Peak {
        float x, y;
      };
      std::vector<Peak> ridge;
      // Peaks and valleys alternate; the last valley stays clear of the repeat so x only grows.
      for (float x = 0; x < far.period - 18.0f;) {
        ridge.push_back({x, 4.0f + 4.5f * Hash01(static_cast<std::uint32_t>(x), s + 2)});
        const float valleyX = x + 4.0f + 4.0f * Hash01(static_cast<std::uint32_t>(x) + 1, s + 2);
        ridge.push_back({valleyX, 1.0f + 1.8f * Hash01(static_cast<std::uint32_t>(x) + 2, s + 2)});
        x = valleyX + 4.0f + 4.0f * Hash01(static_cast<std::uint32_t>(x) + 3, s + 2);
      }
      // Close the loop on the first peak so the range repeats seamlessly.
      ridge.push_back({far.period, ridge.front().y});
      std::vector<Vector2> line;
      std::vector<std::size_t> peakAt;  // index in `line` of every peak
      for (std::size_t i = 0; i + 1 < ridge.size(); ++i) {
        const Peak a = ridge[i], b = ridge[i + 1];
        if (i % 2 == 0) peakAt.push_back(line.size());
        const int steps = std::max(2, static_cast<int>((b.x - a.x) / 0.5f));
        for (int k = 0; k < steps; ++k) {
          const float t = static_cast<float>(k) / static_cast<float>(steps);
          const float jag = k == 0 ? 0.0f : 0.18f * std::sin(static_cast<float>(k) * 2.7f + a.x);
          line.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + jag});
        }
      }
      peakAt.push_back(line.size());
      line.push_back({far.period, ridge.front().y});
      farPieces.Columns(line, Lighten(pal.farColor, 0.05f), pal.farShade);
      // Caps: from each peak down along the ridge both ways, ending in a ragged foot.
      for (std::size_t n = 0; n < peakAt.size(); ++n) {
        const std::size_t at = peakAt[n];
        const float capLow = line[at].y * 0.72f;
        std::size_t lo = at, hi = at;
        if (n > 0)
          while (lo > 0 && line[lo - 1].y >= capLow) --lo;
        if (n + 1 < peakAt.size())
          while (hi + 1 < line.size() && line[hi + 1].y >= capLow) ++hi;
        if (hi == lo) continue;
        std::vector<Vector2> cap(line.begin() + static_cast<std::ptrdiff_t>(lo),
                                 line.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
        // Start and end exactly where the ridge crosses the cap's foot, so the cap tapers to nothing there.
        auto crossing = [&](Vector2 below, Vector2 above) {
          const float t = (capLow - below.y) / std::max(1e-4f, above.y - below.y);
          return Vector2::Lerp(below, above, std::clamp(t, 0.0f, 1.0f));
        };
        if (lo > 0 && line[lo - 1].y < capLow) cap.insert(cap.begin(), crossing(line[lo - 1], line[lo]));
        if (hi + 1 < line.size() && line[hi + 1].y < capLow) cap.push_back(crossing(line[hi + 1], line[hi]));
        const float cycles = std::round(far.period * 0.5f);  // whole cycles: the same raggedness at both ends
        auto foot = [&](Vector2 q) {
          return q.y - (q.y - capLow) * (1.0f + 0.4f * std::sin(2.0f * engine::kPi * cycles * q.x / far.period));
        };
        ShapeMesh& m = farPieces.At(line[at].x);
        for (std::size_t k = 0; k + 1 < cap.size(); ++k) {
          const Vector2 quad[] = {{cap[k].x, foot(cap[k])}, {cap[k + 1].x, foot(cap[k + 1])}, cap[k + 1], cap[k]};
          m.AddConvex(quad, pal.farCap, {}, false);
        }
        m.AddStroke(cap, 0.06f, pal.farCap);
      }
      far.fill = pal.farShade;
      // Mid: rolling snowy hills with a dark pine forest on them, snow on the tips.
      const Waves hills = MakeWaves(mid.period, 1.6f, {{0.7f, 2}, {0.4f, 5}}, s + 3);
      struct Pine {
        float x, y, h;
      };
      std::vector<Pine> pines;
      for (float x = 0; x < mid.period;) {
        const float h = 1.5f + 1.3f * Hash01(static_cast<std::uint32_t>(x * 10), s + 4);
        pines.push_back({x, hills(x) + 0.2f, h});
        x += 0.45f + 1.0f * Hash01(static_cast<std::uint32_t>(x * 10) + 1, s + 4);
      }
      auto forest = [&](float x) {
        float y = hills(x) + 0.3f;
        for (const Pine& p : pines) {
          const float d = std::fabs(LoopDelta(x, p.x, mid.period));
          for (int tier = 0; tier < 3; ++tier) {
            const float apex = p.h * (0.55f + 0.225f * static_cast<float>(tier));
            const float half = p.h * (0.46f - 0.11f * static_cast<float>(tier));
            if (d < half) y = std::max(y, p.y + apex * (1.0f - d / half));
          }
        }
        return y;
      };
      std::vector<Vector2> hillLine = Sample(mid.period, 0.5f, [&](float x) { return hills(x) + 0.6f; });
      midPieces.Columns(Sample(mid.period, 0.15f, forest), Lighten(pal.midDetail, 0.08f), pal.midDetail);
      for (const Pine& p : pines)
        for (int tier = 0; tier < 3; ++tier) {
          const float apex = p.h * (0.55f + 0.225f * static_cast<float>(tier));
          const float half = p.h * (0.46f - 0.11f * static_cast<float>(tier));
          const float k = 0.3f;  // the top of each tier carries snow
          midPieces.At(p.x).AddTriangle({p.x - half * k, p.y + apex * (1.0f - k)},
                                        {p.x + half * k, p.y + apex * (1.0f - k)}, {p.x, p.y + apex},
                                        Color::Hex(0xF4F8FD));
        }
      // Snow lying in front of the trees' feet; the layer's floor is this line's.
      midPieces.Columns(hillLine, Color::Hex(0xF4F8FD), pal.midColor);
      mid.fill = pal.midColor;
      break;
    }
  }
  layers_.push_back(std::move(far));
  layers_.push_back(std::move(mid));
}

void Backdrop::Bake(float pixelsPerMetre) {
  bakedScale_ = pixelsPerMetre;
  strips_.assign(layers_.size(), {});
  stripTexelsPerMetre_.assign(layers_.size(), 0.0f);
  constexpr int kStripPixels = 1024;
  constexpr int kPad = 2;  // pixels of the neighbouring content baked on each side, so filtering and the
                           // one-pixel overlap between strips show the right colours
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    const Layer& l = layers_[li];
    // A whole number of pixels per period, so strips and repeats butt exactly.
    const int total = std::max(1, static_cast<int>(std::lround(l.period * pixelsPerMetre)));
    const float e = static_cast<float>(total) / l.period;
    stripTexelsPerMetre_[li] = e;
    const int n = (total + kStripPixels - 1) / kStripPixels;
    for (int s = 0; s < n; ++s) {
      const int p0 = total * s / n, p1 = total * (s + 1) / n;
      const float x0 = static_cast<float>(p0 - kPad) / e, x1 = static_cast<float>(p1 + kPad) / e;
      // The neighbouring repeats' shapes that reach into the strip are baked into it too, so the picture
      // tiles with the same overlaps the meshes have.
      ShapeMesh mesh;
      float lo = 1e9f, hi = -1e9f;
      for (int k = -1; k <= 1; ++k) {
        const float shift = static_cast<float>(k) * l.period;
        mesh.SetTransform({1, 0, 0, 1, shift, 0});
        for (const ShapeMesh& piece : l.chunks) {
          if (piece.empty()) continue;
          const engine::Rect b = piece.bounds();
          const float margin = 2.0f / e;  // the fringes reach past the bounds
          if (shift + b.x - margin > x1 || shift + b.x + b.width + margin < x0) continue;
          mesh.Append(piece);
          lo = std::min(lo, b.y);
          hi = std::max(hi, b.y + b.height);
        }
      }
      if (mesh.empty()) continue;
      const int height = static_cast<int>(std::ceil((hi - lo) * e)) + 2 * kPad;
      const int width = p1 - p0 + 2 * kPad;
      const engine::Rect area{x0, lo - static_cast<float>(kPad) / e, x1 - x0, static_cast<float>(height) / e};
      Strip strip;
      // The same theme, seed and scale bake the same strip: a retried race takes it from the shelf.
      const std::string key = fmt::format("backdrop/{}/{}/{}/{}/{}", static_cast<int>(theme_), seed_, li, s, total);
      strip.texture = LazyArt::Find(key);
      if (!strip.texture) {
        strip.texture = MeshBaker::Bake(mesh, area, width, height).ToTexture(engine::FilterMode::Bilinear, "backdrop");
        // The mesh stays to bake the strip again: a fraction of the picture's bytes.
        if (strip.texture)
          strip.texture->SetRepaint(
              LazyArt::Repaint([mesh = std::make_shared<const ShapeMesh>(std::move(mesh)), area, width, height] {
                return MeshBaker::Bake(*mesh, area, width, height);
              }));
        LazyArt::Shelve(key, strip.texture);
      }
      // Drawn one pixel wider than its share, so rounding never opens a gap to the next strip.
      const float w = static_cast<float>(width);
      strip.dest = {static_cast<float>(p0) / e, area.y, static_cast<float>(p1 - p0 + 1) / e, area.height};
      strip.uv = {static_cast<float>(kPad) / w, 0, static_cast<float>(p1 - p0 + 1) / w, 1};
      strip.columns = p1 - p0 + 1;
      strip.rows = height;
      strips_[li].push_back(std::move(strip));
    }
  }
}

float Backdrop::LowestGround(float x0, float x1) const {
  if (ground_.size() < 2) return -1e9f;
  auto lo = std::lower_bound(ground_.begin(), ground_.end(), x0, [](const Vector2& p, float x) { return p.x < x; });
  if (lo != ground_.begin()) --lo;
  float lowest = lo->y;
  for (auto it = lo; it != ground_.end(); ++it) {
    lowest = std::min(lowest, it->y);
    if (it->x > x1) break;
  }
  return lowest;
}

void Backdrop::Draw(engine::RenderContext& context) {
  if (!built_) Build();
  trianglesDrawn_ = 0;
  const ThemePalette& pal = ThemePalette::For(theme_);
  context.PushSpaceRoot();
  const engine::Rect view = context.visibleBounds();
  if (const float scale = context.pixelScale();
      bakedScale_ <= 0 || scale > bakedScale_ * 1.15f || scale < bakedScale_ * 0.85f)
    Bake(scale);
  const float cx = view.x + 0.5f * view.width, cy = view.y + 0.5f * view.height;
  const float top = view.y + view.height, right = view.x + view.width;

  // Each opaque layer only needs filling down to where the next one in front covers it; the last down to
  // the lowest ground in view.
  std::array<float, 8> cover{};  // layers never exceed a handful
  cover.fill(view.y);
  {
    float below = std::max(view.y, LowestGround(view.x, right) - 0.5f);
    for (std::size_t i = std::min(layers_.size(), cover.size()); i-- > 0;) {
      cover[i] = below;
      if (layers_[i].fillBelow) below = std::max(below, LayerBase(layers_[i], cy) + layers_[i].lowestTop);
    }
    // The sky stops where the first opaque layer's silhouette is lowest.
    float skyFoot = view.y;
    for (const Layer& l : layers_)
      if (l.fillBelow) {
        skyFoot = std::max(view.y, LayerBase(l, cy) + l.lowestTop);
        break;
      }
    if (skyFoot < top)
      context.FillGradientRect({view.x, skyFoot - 0.1f, view.width, top - skyFoot + 0.1f}, pal.skyTop, pal.skyBottom);
  }
  if (theme_ == LevelTheme::desert) {
    // A pale sun high in the corner, fixed in the sky.
    const Vector2 sun{right - view.width * 0.18f, top - view.height * 0.2f};
    constexpr float kGlow = 2.6f;
    auto discs = [&](Vector2 centre) {
      context.FillCircle(centre, kGlow, Color{1.0f, 0.97f, 0.85f, 0.18f});
      context.FillCircle(centre, 1.7f, Color{1.0f, 0.97f, 0.85f, 0.35f});
      context.FillCircle(centre, 1.05f, Color::Hex(0xFFF6DA));
    };
    const engine::Affine2& m = context.transform();
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || std::fabs(m.a) < 1e-6f || std::fabs(m.d) < 1e-6f) {
      discs(sun);
    } else {
      // Three blended discs every frame cost a software renderer more than all the scenery: one kept picture,
      // made with the sun on the same fraction of a pixel (to an eighth) as the discs would be drawn on.
      const Vector2 at = m.Apply(sun);
      const Vector2 corner{std::floor(at.x), std::floor(at.y)};
      const Vector2 fraction{std::round((at.x - corner.x) * 8.0f) / 8.0f, std::round((at.y - corner.y) * 8.0f) / 8.0f};
      const Vector2 centre{fraction.x / m.a, fraction.y / m.d};
      const float reach = kGlow + 2.0f / std::fabs(m.a);
      context.PushTransform({1, 0, 0, 1, (corner.x - m.tx) / m.a, (corner.y - m.ty) / m.d});
      context.DrawThroughPicture(
          engine::LookHash(0x53756E)
              .Word(static_cast<std::uint32_t>(theme_))
              .Float(fraction.x)
              .Float(fraction.y)
              .value(),
          {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach}, [&] { discs(centre); }, true);
      context.PopTransform();
    }
  }

  const float now = engine::Time::time;
  const engine::Affine2 m = context.transform();
  for (std::size_t li = 0; li < layers_.size() && li < cover.size(); ++li) {
    const Layer& l = layers_[li];
    const float base = LayerBase(l, cy);
    const float offset = cx * (1.0f - l.parallax) + l.drift * now;
    const int k0 = static_cast<int>(std::floor((view.x - offset - 12.0f) / l.period));
    const int k1 = static_cast<int>(std::floor((right - offset + 12.0f) / l.period));
    // Baked at the target's scale, strips are copied texel for texel from whole pixels (a plain copy, its
    // solid rows unblended), and without the rows the nearer layer hides.
    const float e = stripTexelsPerMetre_[li];
    const bool oneToOne = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0 &&
                          std::fabs(m.a - e) * 4096.0f < 0.25f * e && std::fabs(-m.d - e) * 4096.0f < 0.25f * e;
    const float coverPixel = m.d * cover[li] + m.ty;
    for (int k = k0; k <= k1; ++k) {
      const float x = offset + static_cast<float>(k) * l.period;
      for (const Strip& strip : strips_[li]) {
        engine::Rect b{x + strip.dest.x, base + strip.dest.y, strip.dest.width, strip.dest.height};
        if (b.x > right || b.x + b.width < view.x || b.y > top || b.y + b.height < view.y) continue;
        engine::Rect uv = strip.uv;
        if (oneToOne) {
          const float px = std::round(m.a * b.x + m.tx), py = std::round(m.d * (b.y + b.height) + m.ty);
          // Two rows to spare under the cover: the nearer layer's own copy sits up to half a pixel off.
          const int rows = std::min(strip.rows, static_cast<int>(std::ceil(coverPixel - py)) + 2);
          if (rows <= 0) continue;
          uv.height = static_cast<float>(rows) / static_cast<float>(strip.rows);
          b.width = static_cast<float>(strip.columns) / m.a;
          b.height = static_cast<float>(rows) / -m.d;
          b.x = (px - m.tx) / m.a;
          b.y = (py - m.ty) / m.d - b.height;
        }
        context.DrawSprite(strip.texture, b, Color::white(), uv);
        trianglesDrawn_ += 2;
      }
    }
    const float fillTop = base + l.floor;
    if (l.fillBelow && fillTop > cover[li])
      context.FillRect({view.x, cover[li], view.width, fillTop - cover[li]}, l.fill);
  }
  context.PopTransform();
}

}  // namespace game
