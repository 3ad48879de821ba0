/*
 * Paints the wheel from the back forwards: a full disc in the rim colour, the slices over all but
 * its outer edge, a pale band, then dividers and pegs on the slice edges.
 */
#include "art/ui/WheelFace.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/render/RenderContext.hpp"

namespace game {

void WheelFace::DrawGraphic(engine::RenderContext& context, engine::Rect rect) {
  if (colors.empty()) return;
  const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  const float radius = std::min(rect.width, rect.height) / 2;
  const float inner = radius - rimWidth;
  // Equal slices: eight colours give 45 degrees each. The empty list has already returned, so the
  // division has a count.
  const float sweep = 360.0f / static_cast<float>(colors.size());
  context.FillCircle(centre, radius, rim);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const float start = 90.0f + sweep * static_cast<float>(i);
    context.FillPie(centre, inner, start, sweep, colors[i]);
  }
  // A lighter band along the rim gives the slices some depth.
  context.FillRing(centre, inner * 0.93f, inner, engine::Color{1, 1, 1, 0.16f});
  constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const float a = (90.0f + sweep * static_cast<float>(i)) * kDegrees;
    const engine::Vector2 direction{std::cos(a), std::sin(a)};
    context.DrawLine(centre, {centre.x + direction.x * inner, centre.y + direction.y * inner}, 4,
                     engine::Color{1, 1, 1, 0.85f});
    // Halfway across the rim, so a peg sits centred on the dark band.
    const float at = radius - rimWidth / 2;
    context.FillCircle({centre.x + direction.x * at, centre.y + direction.y * at}, rimWidth * 0.32f, peg);
  }
}

}  // namespace game
