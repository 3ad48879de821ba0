#pragma once
// Draws a render pass into a CPU picture instead of a window, so art made of drawables can be turned into a
// still picture with no renderer and no window. Textured triangles sample bilinearly with alpha-weighted
// neighbours, so transparent texels never darken a picture's edge.
#include <span>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderBackend.hpp"

namespace engine {

class PixmapBackend final : public RenderBackend {
 public:
  PixmapBackend(int width, int height) : pixmap_(width, height) {}

  void Submit(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices) override;
  void SetClip(const PixelRect* clip) override;

  Pixmap& pixmap() { return pixmap_; }

 private:
  Pixmap pixmap_;
  PixelRect clip_{};
  bool clipped_ = false;
};

}  // namespace engine
