#pragma once
// The track's ground, drawn from the level's surface polyline: the body filled well below the lowest point,
// shaded darker with depth under the surface and grained by the theme's noise picture, and the surface band
// along the top. The body is cut once, at creation, into cells on the noise picture's tile grid (the backend
// cannot repeat textures), and only the cells in view are drawn; the band likewise, in runs along the track.
// World space: put it on an object at the origin.
#include <cstdint>
#include <span>
#include <vector>

#include "art/LevelTheme.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

class TerrainDrawable : public engine::Drawable {
 public:
  // `track` runs left to right (increasing x). The ground continues flat for `extension` metres beyond
  // both ends, so the camera never sees where it stops.
  TerrainDrawable(std::span<const engine::Vector2> track, LevelTheme theme, float extension = 40.0f);

  float depthBelowLowest = 30.0f;  // metres of body under the lowest surface point (set before the first draw)

  void Draw(engine::RenderContext& context) override;
  bool GetWorldBounds(engine::Rect& bounds) const override;

  // Surface height at x (the level's surface, flat beyond the ends).
  float SurfaceY(float x) const;
  float bottom() const { return bottom_; }
  LevelTheme theme() const { return theme_; }
  int cellCount() const { return static_cast<int>(cells_.size()); }
  int cellsDrawn() const { return cellsDrawn_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 private:
  struct Cell {
    engine::Rect bounds;
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct Column {
    float x0;
    int firstCell, cellCount;
  };
  void Build();
  void BuildBand();
  // The triangles of one cell or band run.
  static void FillPart(engine::RenderContext& context, const Cell& part, const std::vector<engine::Vertex>& vertices,
                       const std::vector<int>& indices, const engine::TextureHandle& texture);
  engine::Color ColourAtDepth(float depth) const;

  LevelTheme theme_;
  std::vector<engine::Vector2> surface_;
  float bottom_ = 0;
  bool built_ = false;
  std::vector<engine::Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Cell> cells_;
  std::vector<Column> columns_;
  // The surface band, cut once where its picture repeats, in runs along x.
  std::vector<engine::Vertex> bandVertices_;
  std::vector<int> bandIndices_;
  std::vector<Cell> bandRuns_;
  engine::TextureHandle noise_, edge_;
  int cellsDrawn_ = 0;
  std::uint64_t pictureKey_ = 0;
};

}  // namespace game
