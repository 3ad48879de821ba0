#pragma once
// What a RenderContext hands its batches to: the SDL renderer in the game, a recorder in tests.
// Vertices are in target pixels (origin top-left, y down). Engine-internal.
#include <cstdint>
#include <span>

#include "platform/engine/render/Texture.hpp"

namespace engine {

// Laid out like SDL_Vertex so a backend passes it through without copying.
struct RenderVertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Triangles (three indices each); texture may be null for untextured colour.
  virtual void Submit(const Texture* texture, std::span<const RenderVertex> vertices,
                      std::span<const int> indices) = 0;
  // Null: no clipping.
  virtual void SetClip(const PixelRect* clip) = 0;
};

}  // namespace engine
