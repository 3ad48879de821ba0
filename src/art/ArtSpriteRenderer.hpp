#pragma once
// A SpriteRenderer that paints its sprite's picture when it first draws it and hands it back to LazyArt's
// shelf when it goes: the racers' pop-up portraits above the bikes.
#include "platform/engine/render/SpriteRenderer.hpp"

namespace game {

class ArtSpriteRenderer : public engine::SpriteRenderer {
 public:
  using engine::SpriteRenderer::SpriteRenderer;
  ~ArtSpriteRenderer() override;
  void Draw(engine::RenderContext& context) override;
};

}  // namespace game
