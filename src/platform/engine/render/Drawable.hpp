#pragma once
// A component that draws. World drawables are drawn by every camera whose culling mask holds their object's
// layer, sorted by sortingLayer, then sortingOrder, then world z descending (larger z further back), then
// creation order; the renderer pushes the object's local-to-world transform before Draw, so Draw works in
// local space. Screen drawables are never drawn by cameras: a canvas (ScreenLayer) draws them in reference
// pixels, in its own order.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class RenderContext;

enum class DrawSpace { World, Screen };

class Drawable : public Component {
 public:
  explicit Drawable(DrawSpace space = DrawSpace::World);
  ~Drawable() override;

  virtual void Draw(RenderContext& context) = 0;
  // The world-space box the drawable covers, for culling; false when unknown (always drawn).
  virtual bool GetWorldBounds(Rect& /*bounds*/) const { return false; }

  int sortingLayer = 0;
  int sortingOrder = 0;

  DrawSpace space() const { return space_; }
  std::uint64_t creationIndex() const { return creation_; }

  // Every live world drawable (enabled or not), in no particular order. Engine-internal.
  static const std::vector<Drawable*>& WorldDrawables();

 private:
  DrawSpace space_;
  std::uint64_t creation_;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
