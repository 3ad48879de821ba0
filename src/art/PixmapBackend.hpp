#pragma once
// Draws a render pass into a CPU picture instead of a window, so art made of the race's own drawables can be
// turned into a still picture (the offered bikes) with no renderer and no window. Textured triangles sample
// bilinearly with alpha-weighted neighbours, so transparent texels never darken a picture's edge.
#include <span>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderBackend.hpp"

namespace game {

class PixmapBackend final : public engine::RenderBackend {
 public:
  PixmapBackend(int width, int height) : pixmap_(width, height) {}

  void Submit(const engine::Texture* texture, std::span<const engine::RenderVertex> vertices,
              std::span<const int> indices) override;
  void SetClip(const engine::PixelRect* clip) override;

  engine::Pixmap& pixmap() { return pixmap_; }

 private:
  engine::Pixmap pixmap_;
  engine::PixelRect clip_{};
  bool clipped_ = false;
};

}  // namespace game
