#pragma once
// The sky and the scenery far behind the race, for one theme: a vertical sky gradient over the whole view,
// far silhouettes (dunes, jungle hills, snowy mountains with white caps) on slow parallax, a mid layer (near
// dunes with cacti, trees and palms, pine forest) on medium parallax, and clouds drifting in desert and
// jungle skies. Layers move against the camera that draws them (the main camera in a race) and repeat
// forever both ways; their shapes come from `seed`, so a level always shows the same scenery.
// Draw it first: the lowest sorting order.
#include <cstdint>
#include <utility>
#include <vector>

#include "art/LevelTheme.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/Texture.hpp"

namespace game {

class Backdrop : public engine::Drawable {
 public:
  explicit Backdrop(LevelTheme theme, std::uint32_t seed = 1);
  // Hands the strips back to the shelf, for the next scene with the same backdrop.
  ~Backdrop() override;

  // World height the scenery stands on when the camera is level with it (the track's start height).
  float horizonY = 0.0f;
  // The track's surface (increasing x), if known: the scenery is not filled in below the lowest ground in
  // view, where the track's body covers it anyway.
  void SetGround(std::vector<engine::Vector2> surface) { ground_ = std::move(surface); }

  void Draw(engine::RenderContext& context) override;

  LevelTheme theme() const { return theme_; }
  std::uint32_t seed() const { return seed_; }

  struct Layer {
    // The layer's shapes cut into pieces along x, so only the pieces in view are drawn.
    std::vector<ShapeMesh> chunks;
    float chunkWidth = 8.0f;
    float lowestTop = 0.0f;  // local height of the silhouette's lowest point: opaque from there down
    float floor = 0.0f;      // where its shapes end and the flat fill below begins
    float period = 64.0f;    // metres between repeats
    float parallax = 0.2f;   // 0 stays with the camera, 1 moves with the world
    float parallaxY = 0.1f;
    float baseOffset = 0.0f;  // metres from the camera's height to the layer's foot (camera at the horizon)
    float drift = 0.0f;       // metres per second the layer slides by itself (clouds)
    bool fillBelow = true;    // the layer's colour continues under it to the bottom of the view
    engine::Color fill;
  };
  const std::vector<Layer>& layers() const { return layers_; }
  // The foot of a layer in the world when the camera is at `cameraY`.
  float LayerBase(const Layer& layer, float cameraY) const;
  // Triangles submitted by the last Draw (tests and tuning); a baked strip counts as its two.
  int trianglesDrawn() const { return trianglesDrawn_; }
  // Pixels per metre the layers' pictures were last baked at (0: not yet).
  float bakedScale() const { return bakedScale_; }

 private:
  void Build();
  // Each layer's period is drawn from pictures baked at the target's scale: a software renderer copies a
  // picture far faster than it fills thousands of thin soft-edged triangles.
  void Bake(float pixelsPerMetre);
  struct Strip {
    engine::TextureHandle texture;
    engine::Rect dest;  // layer space, one repeat
    engine::Rect uv;
    int columns = 0, rows = 0;  // texels of the part shown
  };
  LevelTheme theme_;
  std::uint32_t seed_;
  float LowestGround(float x0, float x1) const;
  std::vector<Layer> layers_;
  std::vector<engine::Vector2> ground_;
  std::vector<std::vector<Strip>> strips_;  // per layer
  std::vector<float> stripTexelsPerMetre_;  // per layer: a whole number of texels per period
  float bakedScale_ = 0.0f;
  bool built_ = false;
  int trianglesDrawn_ = 0;
};

}  // namespace game
