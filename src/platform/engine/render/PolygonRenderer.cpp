/*
 * Holds a filled shape as a triangle mesh and draws it in a flat colour or from a baked texture
 * that merges gradient and tiled picture. SetPolygon and SetSurface replace the geometry and end
 * in Reshape, which derives bounds and vertices from it. Draw refreshes the vertex colours or
 * rebakes when an input has changed, then draws the whole mesh, or for a surface goes to
 * DrawSurface, which handles only the columns in view. An optional textured strip along the edge
 * goes on last.
 */
#include "platform/engine/render/PolygonRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Triangulator.hpp"

namespace engine {

void PolygonRenderer::SetPolygon(std::vector<Vector2> outline) {
  outline_ = std::move(outline);
  surface_.clear();
  distance_.clear();
  isSurface_ = false;
  points_ = outline_;
  indices_.clear();
  Triangulator::Triangulate(points_, indices_);
  edge_ = outline_;
  // Repeating the first point closes the loop, so the edge strip also covers the last side.
  if (!edge_.empty()) edge_.push_back(edge_.front());
  Reshape();
}

// The points must run left to right, because DrawSurface finds the visible ones by binary search
// on x.
void PolygonRenderer::SetSurface(std::vector<Vector2> surface, float bottomY) {
  surface_ = std::move(surface);
  bottomY_ = bottomY;
  isSurface_ = true;
  outline_ = surface_;
  if (!surface_.empty()) {
    outline_.push_back({surface_.back().x, bottomY});
    outline_.push_back({surface_.front().x, bottomY});
  }
  Triangulator::TriangulateBelow(surface_, bottomY, points_, indices_);
  // Only the top line gets an edge strip, not the sides or bottom.
  edge_ = surface_;
  // Running length along the surface: points (0,0), (3,4), (6,8) give 0, 5, 10. DrawSurface passes
  // the value at its first visible point to the strip.
  distance_.assign(surface_.size(), 0.0f);
  for (std::size_t i = 1; i < surface_.size(); ++i)
    distance_[i] = distance_[i - 1] + Vector2::Distance(surface_[i - 1], surface_[i]);
  Reshape();
}

void PolygonRenderer::Reshape() {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (!points_.empty()) {
    x0 = x1 = points_[0].x;
    y0 = y1 = points_[0].y;
    for (auto& p : points_) {
      x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
  }
  minY_ = y0;
  maxY_ = y1;
  localBounds_ = {x0, y0, x1 - x0, y1 - y0};
  vertices_.clear();
  for (auto& p : points_) vertices_.push_back({p, color, {}});
}

// The key covers what Bake reads; the version notices a texture whose content changed behind the
// same pointer. A new input to Bake must be added both here and where bakedFor_ is set.
bool PolygonRenderer::BakeCurrent() const {
  BakeKey key{color, bottomColor, textureTint, gradient, texture.get(), texture ? texture->version() : 0, textureTile, minY_, maxY_};
  return baked_ && key == bakedFor_;
}

void PolygonRenderer::Bake() {
  const float height = std::max(1e-4f, maxY_ - minY_);
  const Texture* src = texture.get();
  const Vector2 tile{std::max(1e-4f, textureTile.x), std::max(1e-4f, textureTile.y)};
  // Without a texture the colour varies only with height, so a few columns are enough.
  const int w = src ? src->width() : 4;
  const float rowsPerUnit = src ? static_cast<float>(src->height()) / tile.y : 32.0f;
  // A shape 3 units high with a 64-row texture repeating every 2 units needs 3 * 32 = 96 rows,
  // which keeps the texture's own vertical resolution until the upper limit applies.
  const int h = std::clamp(static_cast<int>(std::ceil(height * rowsPerUnit)), 4, 2048);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    // Row 0 is the top of the shape, while y grows upwards, so rows count down from maxY_ at their
    // centres.
    const float y = maxY_ - (static_cast<float>(row) + 0.5f) / static_cast<float>(h) * height;
    const Color base = gradient ? Color::Lerp(bottomColor, color, (y - minY_) / height) : color;
    int srcRow = 0;
    if (src) {
      // The same phase FillMeshTextured gives a tiled texture with its origin at 0.
      float f = y / tile.y - std::floor(y / tile.y);
      // f rises from the bottom of a repeat while texture rows run downwards, hence the flip. f =
      // 0 would give one row too many, so the result is clamped.
      srcRow = std::clamp(static_cast<int>((1.0f - f) * static_cast<float>(src->height())), 0, src->height() - 1);
    }
    for (int x = 0; x < w; ++x) {
      Color out = base;
      if (src) {
        Color t = UnpackRGBA(src->GetPixel(x, srcRow));
        // The texture is laid over the base colour and the base alpha is kept, so clear texels
        // show the base and do not make holes.
        float a = t.a * textureTint.a;
        out = {t.r * textureTint.r * a + base.r * (1 - a), t.g * textureTint.g * a + base.g * (1 - a),
               t.b * textureTint.b * a + base.b * (1 - a), base.a};
      }
      px[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = PackRGBA(out);
    }
  }
  baked_ = Texture::Create(w, h, std::move(px), src ? src->filter() : FilterMode::Bilinear, "polygon body");
  bakedSource_ = texture;
  bakedFor_ = {color, bottomColor, textureTint, gradient, texture.get(), texture ? texture->version() : 0, textureTile, minY_, maxY_};
}

void PolygonRenderer::Draw(RenderContext& context) {
  if (points_.size() < 3 || indices_.empty()) return;
  const bool plain = !gradient && !texture;
  if (plain) {
    // Reshape stored the colour of that moment; copying it again shows a later change without
    // rebuilding the mesh.
    for (auto& v : vertices_) v.color = color;
  } else if (!BakeCurrent()) {
    Bake();
  }
  if (isSurface_ && surface_.size() >= 2) {
    DrawSurface(context);
  } else {
    if (plain)
      context.FillTriangles(vertices_, indices_);
    else
      context.FillMeshTextured(points_, indices_, baked_, {texture ? textureTile.x : 1e6f, maxY_ - minY_}, Color::white(), {0, minY_});
    if (edgeTexture && edge_.size() >= 2) context.DrawTexturedStrip(edge_, edgeWidth, edgeTexture, edgeColor, edgeLength, edgeAlign);
  }
}

void PolygonRenderer::DrawSurface(RenderContext& context) {
  // Only the columns in view (the surface runs left to right).
  const Rect view = context.visibleLocalBounds();
  auto first = std::lower_bound(surface_.begin(), surface_.end(), view.x, [](const Vector2& p, float x) { return p.x < x; });
  auto last = std::upper_bound(surface_.begin(), surface_.end(), view.x + view.width, [](float x, const Vector2& p) { return x < p.x; });
  const std::size_t n = surface_.size();
  // Steps back one point so the column crossing the left edge of the view is included. With points
  // at x = 0, 10, 20, 30 and a view from 12 to 18, a is 1 and b is 2, giving the column from 10 to
  // 20.
  const std::size_t a = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (first - surface_.begin()) - 1));
  const std::size_t b = std::min(n - 1, static_cast<std::size_t>(last - surface_.begin()));
  if (b <= a) return;
  const bool plain = !gradient && !texture;
  const float height = std::max(1e-4f, maxY_ - minY_);
  // The body is cut into one upright rectangle per texture repeat, under the lowest point of the surface
  // there (the renderer blits those), and thin caps between that level and the surface (filled as
  // triangles). Rectangle edges fall on whole texture rows, because the blit takes whole texels.
  const float tileX = texture ? std::max(1e-4f, textureTile.x) : 8.0f;
  const int rows = baked_ ? baked_->height() : 1;
  const float rowHeight = height / static_cast<float>(rows);
  const float onePixel = 1.0f / std::max(1e-6f, context.pixelScale());
  float bottom = std::max(bottomY_, view.y - onePixel);
  // Rounds down in space to a row boundary at or below the wanted level, so no gap opens at the
  // bottom.
  int bottomRow = std::clamp(static_cast<int>(std::ceil((maxY_ - bottom) / rowHeight)), 0, rows);
  bottom = maxY_ - static_cast<float>(bottomRow) * rowHeight;
  auto surfaceAt = [&](std::size_t i, float x) {
    const Vector2 p = surface_[i], q = surface_[i + 1];
    // A vertical step has no width to divide by, so it takes the first point's height.
    return q.x > p.x ? p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x) : p.y;
  };
  capPoints_.clear();
  capIndices_.clear();
  solidVertices_.clear();
  solidIndices_.clear();
  auto addCap = [&](Vector2 p, Vector2 q, float base) {
    if (p.y <= base && q.y <= base) return;
    base -= onePixel;  // overlaps the rectangle a little: no seam where the two meet
    const Vector2 quad[4] = {{p.x, base}, {q.x, base}, q, p};
    if (plain) {
      const int k = static_cast<int>(solidVertices_.size());
      for (auto& c : quad) solidVertices_.push_back({c, color, {}});
      solidIndices_.insert(solidIndices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    } else {
      const int k = static_cast<int>(capPoints_.size());
      for (auto& c : quad) capPoints_.push_back(c);
      capIndices_.insert(capIndices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
  };
  std::size_t i = a;
  float x = surface_[a].x;
  const float end = surface_[b].x;
  while (x < end) {
    // The small nudge assigns an x that rounding left just short of a boundary to the next cell.
    // Otherwise the stretch would be almost empty.
    const float cell = std::floor(x / tileX + 1e-5f);
    const float x1 = std::min(end, (cell + 1.0f) * tileX);
    // Lowest surface point over [x, x1].
    float low = surfaceAt(i, x);
    std::size_t j = i;
    while (j + 1 < b && surface_[j + 1].x < x1) {
      low = std::min(low, surface_[j + 1].y);
      ++j;
    }
    low = std::min(low, surfaceAt(j, x1));
    // Rounding up the row count puts the rectangle's top at or below the lowest surface point.
    // With maxY_ 10, low 7.3 and rows of 0.5, 5.4 becomes 6 and the top is 7; caps fill the rest.
    const int topRow = std::clamp(static_cast<int>(std::ceil((maxY_ - low) / rowHeight)), 0, rows);
    const float top = maxY_ - static_cast<float>(topRow) * rowHeight;
    if (top > bottom) {
      if (plain) {
        context.FillRect({x, bottom, x1 - x, top - bottom}, color);
      } else {
        // Subtracting the cell number keeps u within one repeat: x = 10 with a tile of 8 is cell 1
        // and u = 0.25.
        const float u0 = x / tileX - cell, u1 = x1 / tileX - cell;
        const float v0 = (static_cast<float>(topRow) + 0.02f) / static_cast<float>(rows);
        const float v1 = (static_cast<float>(bottomRow) + 0.01f) / static_cast<float>(rows);
        context.DrawSprite(baked_, {x, bottom, x1 - x, top - bottom}, Color::white(), {u0, v0, u1 - u0, v1 - v0});
      }
    }
    // Caps of the columns over this stretch, cut at its ends.
    for (std::size_t k = i; k <= j; ++k) {
      const float cx0 = std::max(x, surface_[k].x), cx1 = std::min(x1, surface_[k + 1].x);
      // When the surface dips below the bottom there is no rectangle, and the cap then starts at
      // the bottom instead.
      if (cx1 > cx0) addCap({cx0, surfaceAt(k, cx0)}, {cx1, surfaceAt(k, cx1)}, std::max(top, bottom));
    }
    i = j;
    // Moves on only once the stretch has reached the end of this column, since a wide column can
    // span several repeats.
    if (x1 >= surface_[i + 1].x && i + 1 < b) ++i;
    x = x1;
  }
  if (plain)
    context.FillTriangles(solidVertices_, solidIndices_);
  else
    context.FillMeshTextured(capPoints_, capIndices_, baked_, {tileX, height}, Color::white(), {0, minY_});
  if (edgeTexture)
    context.DrawTexturedStrip(std::span<const Vector2>(surface_).subspan(a, b - a + 1), edgeWidth, edgeTexture, edgeColor,
                              edgeLength, edgeAlign, distance_[a]);
}

bool PolygonRenderer::GetWorldBounds(Rect& bounds) const {
  if (points_.empty() || !gameObject()) return false;
  const Affine2 m = gameObject()->transform().LocalToWorld();
  const float pad = edgeTexture ? edgeWidth : 0.0f;
  const Rect l{localBounds_.x - pad, localBounds_.y - pad, localBounds_.width + 2 * pad, localBounds_.height + 2 * pad};
  // All four corners are transformed, because under rotation any of them can become the extreme
  // one. The edge padding was added in local space, so it scales with the object.
  Vector2 c[4] = {m.Apply({l.x, l.y}), m.Apply({l.x + l.width, l.y}), m.Apply({l.x, l.y + l.height}),
                  m.Apply({l.x + l.width, l.y + l.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  bounds = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace engine
