/*
 * Has the sprite's texture painted just before the base class draws it, and retires it on
 * destruction.
 */
#include "art/ui/ArtImage.hpp"

#include "art/LazyArt.hpp"

namespace game {

ArtImage::~ArtImage() { LazyArt::Retire(sprite.texture); }

void ArtImage::DrawGraphic(engine::RenderContext& context, engine::Rect rect) {
  LazyArt::Ensure(sprite.texture.get());
  engine::Image::DrawGraphic(context, rect);
}

}  // namespace game
