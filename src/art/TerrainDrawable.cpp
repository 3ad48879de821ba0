#include "art/TerrainDrawable.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "art/ArtTextures.hpp"
#include "art/ThemePalette.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kMidDepth = 2.5f;      // metres under the surface where the body reaches its middle shade
constexpr float kDeepDepth = 8.0f;     // and where it reaches the deep colour
constexpr float kCutOverlap = 0.015f;  // metres the band's pieces overlap where its picture repeats

// Sutherland-Hodgman against a horizontal line: keeps y >= bound (above) or y <= bound (below).
void ClipY(const std::vector<Vector2>& in, std::vector<Vector2>& out, float bound, bool keepAbove) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = in[i], b = in[(i + 1) % n];
    float da = keepAbove ? bound - a.y : a.y - bound, db = keepAbove ? bound - b.y : b.y - bound;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

}  // namespace

TerrainDrawable::TerrainDrawable(std::span<const Vector2> track, LevelTheme theme, float extension) : theme_(theme) {
  if (track.empty()) return;
  surface_.reserve(track.size() + 2);
  surface_.push_back({track.front().x - extension, track.front().y});
  for (const Vector2& p : track)
    if (p.x > surface_.back().x + 1e-4f) surface_.push_back(p);
  surface_.push_back({track.back().x + extension, track.back().y});
}

float TerrainDrawable::SurfaceY(float x) const {
  if (surface_.empty()) return 0;
  if (x <= surface_.front().x) return surface_.front().y;
  if (x >= surface_.back().x) return surface_.back().y;
  auto it = std::upper_bound(surface_.begin(), surface_.end(), x, [](float v, const Vector2& p) { return v < p.x; });
  const Vector2 b = *it, a = *(it - 1);
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

Color TerrainDrawable::ColourAtDepth(float depth) const {
  const ThemePalette& pal = ThemePalette::For(theme_);
  const Color mid = Mix(pal.trackTop, pal.trackDeep, 0.45f);
  if (depth <= 0) return pal.trackTop;
  if (depth < kMidDepth) return Mix(pal.trackTop, mid, depth / kMidDepth);
  if (depth < kDeepDepth) return Mix(mid, pal.trackDeep, (depth - kMidDepth) / (kDeepDepth - kMidDepth));
  return pal.trackDeep;
}

void TerrainDrawable::Build() {
  built_ = true;
  // Pictures of this terrain's cells are kept under keys no other terrain (or rebuild) shares.
  static std::uint64_t builds = 0;
  pictureKey_ = ++builds << 32;
  if (surface_.size() < 2) return;
  noise_ = ArtTextures::TerrainNoise(theme_);
  edge_ = ArtTextures::TerrainEdge(theme_);
  float lowest = surface_[0].y;
  for (const Vector2& p : surface_) lowest = std::min(lowest, p.y);
  bottom_ = lowest - depthBelowLowest;

  const float T = ArtTextures::kNoiseTile;
  // Cells keyed by (column, band); a map keeps them in column order.
  std::map<std::pair<int, int>, std::vector<std::vector<Vector2>>> pieces;
  auto addClipped = [&](int column, const std::vector<Vector2>& poly) {
    float y0 = poly[0].y, y1 = poly[0].y;
    for (const Vector2& p : poly) {
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    std::vector<Vector2> a, b;
    for (int band = static_cast<int>(std::floor(y0 / T)); band <= static_cast<int>(std::floor(y1 / T)); ++band) {
      ClipY(poly, a, static_cast<float>(band) * T, true);
      if (a.size() < 3) continue;
      ClipY(a, b, static_cast<float>(band + 1) * T, false);
      // Clipping on a corner repeats points; a repeated point makes a zero-area triangle in the fan, which
      // the software rasteriser can take the whole fan down with.
      std::vector<Vector2> clean;
      for (const Vector2& q : b)
        if (clean.empty() || (q - clean.back()).sqrMagnitude() > 1e-10f) clean.push_back(q);
      while (clean.size() > 1 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-10f) clean.pop_back();
      if (clean.size() < 3) continue;
      pieces[{column, band}].push_back(std::move(clean));
    }
  };

  const int firstColumn = static_cast<int>(std::floor(surface_.front().x / T));
  const int lastColumn = static_cast<int>(std::ceil(surface_.back().x / T)) - 1;
  std::size_t seg = 0;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const float cx0 = std::max(surface_.front().x, static_cast<float>(column) * T);
    const float cx1 = std::min(surface_.back().x, static_cast<float>(column + 1) * T);
    if (cx1 <= cx0) continue;
    // Surface points inside the column, its ends interpolated.
    std::vector<Vector2> top{{cx0, SurfaceY(cx0)}};
    while (seg < surface_.size() && surface_[seg].x <= cx0) ++seg;
    for (std::size_t i = seg; i < surface_.size() && surface_[i].x < cx1; ++i) top.push_back(surface_[i]);
    top.push_back({cx1, SurfaceY(cx1)});
    float lowestHere = top[0].y;
    for (const Vector2& p : top) lowestHere = std::min(lowestHere, p.y);
    // Below this every cell is plain deep body: whole tiles instead of slivers.
    const int fullBand = static_cast<int>(std::floor((lowestHere - kDeepDepth) / T));  // first band not wholly deep
    const float splitY = std::max(bottom_, static_cast<float>(fullBand) * T);
    for (int band = static_cast<int>(std::floor(bottom_ / T)); band < fullBand; ++band) {
      const float y0 = std::max(bottom_, static_cast<float>(band) * T), y1 = static_cast<float>(band + 1) * T;
      if (y1 <= y0) continue;
      pieces[{column, band}].push_back({{cx0, y0}, {cx1, y0}, {cx1, y1}, {cx0, y1}});
    }
    // Each surface segment: bands at fixed depths under it, then down to the whole tiles.
    for (std::size_t i = 0; i + 1 < top.size(); ++i) {
      const Vector2 a = top[i], b = top[i + 1];
      if (b.x - a.x < 1e-5f) continue;
      const float depths[] = {0.0f, kMidDepth, kDeepDepth};
      for (int k = 0; k < 3; ++k) {
        const float d0 = depths[k];
        std::vector<Vector2> quad;
        if (k < 2) {
          const float d1 = depths[k + 1];
          quad = {{a.x, a.y - d1}, {b.x, b.y - d1}, {b.x, b.y - d0}, {a.x, a.y - d0}};
        } else {
          if (std::max(a.y, b.y) - d0 <= splitY) continue;
          quad = {{a.x, splitY}, {b.x, splitY}, {b.x, std::max(splitY, b.y - d0)}, {a.x, std::max(splitY, a.y - d0)}};
        }
        // Nothing under the bottom.
        std::vector<Vector2> kept;
        ClipY(quad, kept, bottom_, true);
        if (kept.size() >= 3) addClipped(column, kept);
      }
    }
  }

  // Flatten into cells with their own vertex runs (uv inside each tile, colour by depth under the surface).
  vertices_.clear();
  indices_.clear();
  cells_.clear();
  columns_.clear();
  for (auto& [key, polys] : pieces) {
    const auto [column, band] = key;
    const float left = static_cast<float>(column) * T, base = static_cast<float>(band) * T;
    Cell cell{{left, base, T, T}, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0};
    for (const auto& poly : polys) {
      const int first = static_cast<int>(vertices_.size()) - cell.firstVertex;
      for (const Vector2& p : poly) {
        const float u = std::clamp((p.x - left) / T, 0.0f, 1.0f);
        const float v = std::clamp(1.0f - (p.y - base) / T, 0.0f, 1.0f);
        vertices_.push_back({p, ColourAtDepth(SurfaceY(p.x) - p.y), {u, v}});
      }
      for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
        indices_.insert(indices_.end(), {first, first + k, first + k + 1});
    }
    cell.vertexCount = static_cast<int>(vertices_.size()) - cell.firstVertex;
    cell.indexCount = static_cast<int>(indices_.size()) - cell.firstIndex;
    if (columns_.empty() || columns_.back().x0 != left) columns_.push_back({left, static_cast<int>(cells_.size()), 0});
    ++columns_.back().cellCount;
    cells_.push_back(cell);
  }
  BuildBand();
}

void TerrainDrawable::BuildBand() {
  bandVertices_.clear();
  bandIndices_.clear();
  bandRuns_.clear();
  const int n = static_cast<int>(surface_.size());
  if (n < 2 || !edge_) return;
  const float width = ArtTextures::kEdgeWidth, repeat = ArtTextures::kEdgeRepeat;
  const float above = width * ArtTextures::kEdgeLip, below = width - above;
  // Half a texel in from the picture's edges: a coordinate of exactly 0 or 1 at a cut leaves a one-pixel
  // crack on the software rasteriser.
  const float du = 0.5f / static_cast<float>(edge_->width()), dv = 0.5f / static_cast<float>(edge_->height());
  auto U = [&](float u) { return du + u * (1.0f - 2.0f * du); };
  auto P = [&](int i) { return surface_[static_cast<std::size_t>(i)]; };
  auto normalAt = [&](int i) {
    auto left = [](Vector2 d) { return Vector2{-d.y, d.x}; };
    const Vector2 n0 = i > 0 ? left((P(i) - P(i - 1)).normalized()) : Vector2{};
    const Vector2 n1 = i < n - 1 ? left((P(i + 1) - P(i)).normalized()) : Vector2{};
    if (i == 0) return n1;
    if (i == n - 1) return n0;
    const Vector2 m = (n0 + n1).normalized();
    if (m.sqrMagnitude() < 0.5f) return n0;
    return m * (1.0f / std::max(Vector2::Dot(m, n0), 0.5f));
  };
  const float runLength = 8.0f;
  Cell run{{}, 0, 0, 0, 0};
  float runStart = P(0).x, s = 0;
  auto closeRun = [&]() {
    run.vertexCount = static_cast<int>(bandVertices_.size()) - run.firstVertex;
    run.indexCount = static_cast<int>(bandIndices_.size()) - run.firstIndex;
    if (run.indexCount > 0) {
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (int k = run.firstVertex; k < run.firstVertex + run.vertexCount; ++k) {
        const Vector2 q = bandVertices_[static_cast<std::size_t>(k)].position;
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
      }
      run.bounds = {x0, y0, x1 - x0, y1 - y0};
      bandRuns_.push_back(run);
    }
    run = {{}, static_cast<int>(bandVertices_.size()), 0, static_cast<int>(bandIndices_.size()), 0};
  };
  Vector2 na = normalAt(0);
  for (int i = 0; i + 1 < n; ++i) {
    const Vector2 a = P(i), b = P(i + 1);
    const Vector2 nb = normalAt(i + 1);
    const float len = (b - a).magnitude();
    const Vector2 topA = a + na * above, botA = a - na * below, topB = b + nb * above, botB = b - nb * below;
    float t = 0;
    while (len > 0 && t < 1.0f) {
      const float at = s + len * t;
      const float tile = std::floor(at / repeat + 1e-5f);
      const float tEnd = std::min(1.0f, ((tile + 1.0f) * repeat - s) / len);
      const float u0 = std::clamp(at / repeat - tile, 0.0f, 1.0f);
      const float u1 = std::clamp((s + len * tEnd) / repeat - tile, 0.0f, 1.0f);
      const int base = static_cast<int>(bandVertices_.size()) - run.firstVertex;
      // Every piece reaches a hair into its neighbours: the software rasteriser leaves a one-pixel crack
      // between textured pieces that only meet along an upright edge.
      // (Also across the joints between segments; only the band's two far ends stay as they are.)
      const bool first = i == 0 && t <= 0.0f, last = i + 2 == n && tEnd >= 1.0f;
      const float after = last ? 0.0f : kCutOverlap / len;
      const float before = first ? 0.0f : kCutOverlap / len;
      const float uAfter = std::min(1.0f, u1 + after * len / repeat);
      const float uBefore = std::max(0.0f, u0 - before * len / repeat);
      const float t0 = t - before, t1 = tEnd + after;
      bandVertices_.push_back({Vector2::Lerp(topA, topB, t0), Color::white(), {U(uBefore), dv}});
      bandVertices_.push_back({Vector2::Lerp(botA, botB, t0), Color::white(), {U(uBefore), 1.0f - dv}});
      bandVertices_.push_back({Vector2::Lerp(botA, botB, t1), Color::white(), {U(uAfter), 1.0f - dv}});
      bandVertices_.push_back({Vector2::Lerp(topA, topB, t1), Color::white(), {U(uAfter), dv}});
      bandIndices_.insert(bandIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      t = tEnd <= t ? 1.0f : tEnd;
    }
    s = std::fmod(s + len, repeat);  // the pattern's phase, kept small so far tracks keep their precision
    na = nb;
    if (b.x - runStart >= runLength) {
      closeRun();
      runStart = b.x;
    }
  }
  closeRun();
}

void TerrainDrawable::FillPart(engine::RenderContext& context, const Cell& part,
                               const std::vector<engine::Vertex>& vertices, const std::vector<int>& indices,
                               const engine::TextureHandle& texture) {
  context.FillTriangles(std::span<const engine::Vertex>(vertices).subspan(static_cast<std::size_t>(part.firstVertex),
                                                                          static_cast<std::size_t>(part.vertexCount)),
                        std::span<const int>(indices).subspan(static_cast<std::size_t>(part.firstIndex),
                                                              static_cast<std::size_t>(part.indexCount)),
                        texture);
}

void TerrainDrawable::Draw(engine::RenderContext& context) {
  if (!built_) Build();
  cellsDrawn_ = 0;
  if (surface_.size() < 2) return;
  context.PushSpaceRoot();
  const engine::Rect view = context.visibleBounds();
  const float T = ArtTextures::kNoiseTile;
  // Columns are in x order and T wide: start at the first one in view.
  auto first =
      std::lower_bound(columns_.begin(), columns_.end(), view.x - T, [](const Column& c, float x) { return c.x0 < x; });
  auto fill = [&](const Cell& c) { FillPart(context, c, vertices_, indices_, noise_); };
  auto col = first;
  for (; col != columns_.end() && col->x0 <= view.x + view.width; ++col) {
    for (int i = col->firstCell; i < col->firstCell + col->cellCount; ++i) {
      const Cell& c = cells_[static_cast<std::size_t>(i)];
      if (!Overlap(c.bounds, view)) continue;
      ++cellsDrawn_;
      // Cells never change and are opaque: each is drawn once into a kept picture, then copied.
      context.DrawThroughPicture(
          pictureKey_ + static_cast<std::uint64_t>(i), c.bounds, [&] { fill(c); }, true);
    }
  }
  // One cell a frame of the columns just past either side of the view is made ready, so a column coming
  // into view is copied rather than drawn in the frame it appears.
  const engine::Rect margin{view.x - T, view.y, view.width + 2 * T, view.height};
  for (auto ahead : {col, first == columns_.begin() ? columns_.end() : first - 1}) {
    if (ahead == columns_.end()) continue;
    bool made = false;
    for (int i = ahead->firstCell; i < ahead->firstCell + ahead->cellCount && !made; ++i) {
      const Cell& c = cells_[static_cast<std::size_t>(i)];
      if (Overlap(c.bounds, margin))
        made = context.PreparePicture(pictureKey_ + static_cast<std::uint64_t>(i), c.bounds, [&] { fill(c); });
    }
    if (made) break;
  }
  // The surface band over the part of the line in view, its runs kept as pictures too: blended textured
  // triangles are the dearest thing a software renderer draws.
  // One run a frame just past the view is made ready, as the cells are.
  bool runMade = false;
  for (std::size_t r = 0; r < bandRuns_.size(); ++r) {
    const Cell& run = bandRuns_[r];
    const auto drawRun = [&] { FillPart(context, run, bandVertices_, bandIndices_, edge_); };
    const std::uint64_t key = pictureKey_ + cells_.size() + r;
    if (Overlap(run.bounds, view))
      context.DrawThroughPicture(key, run.bounds, drawRun, true);
    else if (!runMade && Overlap(run.bounds, margin))
      runMade = context.PreparePicture(key, run.bounds, drawRun);
  }
  context.PopTransform();
}

bool TerrainDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // Unknown until built; always drawn (the body is culled by cells inside Draw).
  (void)bounds;
  return false;
}

}  // namespace game
