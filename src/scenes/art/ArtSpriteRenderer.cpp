/*
 * Has LazyArt ensure the sprite's texture before each draw, and retires that texture when the
 * renderer is destroyed.
 */
#include "scenes/art/ArtSpriteRenderer.hpp"

#include "scenes/art/LazyArt.hpp"

namespace game {

ArtSpriteRenderer::~ArtSpriteRenderer() { LazyArt::Retire(sprite.texture); }

void ArtSpriteRenderer::Draw(engine::RenderContext& context) {
  LazyArt::Ensure(sprite.texture.get());
  engine::SpriteRenderer::Draw(context);
}

}  // namespace game
