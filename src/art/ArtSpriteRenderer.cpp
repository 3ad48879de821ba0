/*
 * Ensures the picture is painted before each draw and hands the texture to LazyArt on destruction.
 */
#include "art/ArtSpriteRenderer.hpp"

#include "art/LazyArt.hpp"

namespace game {

ArtSpriteRenderer::~ArtSpriteRenderer() { LazyArt::Retire(sprite.texture); }

void ArtSpriteRenderer::Draw(engine::RenderContext& context) {
  LazyArt::Ensure(sprite.texture.get());
  engine::SpriteRenderer::Draw(context);
}

}  // namespace game
