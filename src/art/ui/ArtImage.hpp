#pragma once
// An Image that paints its sprite's picture when it first draws it and hands it back to LazyArt's shelf when
// it goes. The interface's icons and the racers' portraits are shown through these.
#include "platform/engine/ui/Image.hpp"

namespace game {

class ArtImage : public engine::Image {
 public:
  using engine::Image::Image;
  ~ArtImage() override;
  void DrawGraphic(engine::RenderContext& context, engine::Rect rect) override;
};

}  // namespace game
