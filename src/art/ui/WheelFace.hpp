#pragma once
// The lucky wheel's disc: one coloured slice per entry of `colors`, slice 0 starting at the top and the
// others following anticlockwise, white dividers, a dark rim with a peg at every slice edge. It turns with
// its object; the prizes are labels on child objects.
#include <vector>

#include "platform/engine/ui/Graphic.hpp"

namespace game {

class WheelFace : public engine::Graphic {
 public:
  std::vector<engine::Color> colors;
  engine::Color rim = engine::Color::Hex(0x0B1226);
  engine::Color peg = engine::Color::Hex(0xFFC83D);
  float rimWidth = 26;

  WheelFace() { raycastTarget = false; }
  void DrawGraphic(engine::RenderContext& context, engine::Rect rect) override;
};

}  // namespace game
