/*
 * Draws a centred label with an optional plate behind it, and estimates its world box from the
 * last measured size.
 */
#include "platform/engine/render/TextMesh.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace engine {

Vector2 TextMesh::Measure(RenderContext& context) {
  // Text and style are the cache key; measuring runs again only when one of them differs from the
  // last measurement.
  if (text != measuredText_ || !(style == measuredStyle_)) {
    measured_ = context.MeasureText(style, text);
    measuredText_ = text;
    measuredStyle_ = style;
  }
  return measured_;
}

void TextMesh::Draw(RenderContext& context) {
  if (text.empty()) return;
  const Vector2 size = Measure(context);
  const Rect box{-size.x / 2, -size.y / 2, size.x, size.y};
  if (plateColor.a > 0) {
    const float pad = platePadding;
    // Padding is 1.6 times wider at the sides: with pad 0.1, a 2 x 0.5 text gets a 2.32 x 0.7
    // plate, whose radius of 0.35 makes fully round ends.
    const Rect plate{box.x - pad * 1.6f, box.y - pad, box.width + pad * 3.2f, box.height + pad * 2};
    context.FillRoundedRect(plate, std::min(plate.height, plate.width) / 2, plateColor);
  }
  context.DrawText(style, text, box, TextAnchor::MiddleCenter, color);
}

bool TextMesh::GetWorldBounds(Rect& bounds) const {
  // Measured on the last draw; before that, a generous guess from the size.
  const Vector2 size = measuredText_.empty() ? Vector2{style.size * 8, style.size * 1.5f} : measured_;
  const Vector3 at = gameObject()->transform().position();
  const Vector3 scale = gameObject()->transform().lossyScale();
  const float w = (size.x + platePadding * 4) * std::abs(scale.x), h = (size.y + platePadding * 2) * std::abs(scale.y);
  bounds = {at.x - w / 2, at.y - h / 2, w, h};
  return true;
}

}  // namespace engine
