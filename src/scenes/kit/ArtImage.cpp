/*
 * Has LazyArt ensure the sprite's texture before the image draws, and retires that texture on
 * destruction.
 */
#include "scenes/kit/ArtImage.hpp"

#include "scenes/art/LazyArt.hpp"

namespace game::kit {

ArtImage::~ArtImage() { LazyArt::Retire(sprite.texture); }

void ArtImage::DrawGraphic(engine::RenderContext& context, engine::Rect rect) {
  LazyArt::Ensure(sprite.texture.get());
  engine::Image::DrawGraphic(context, rect);
}

}  // namespace game::kit
