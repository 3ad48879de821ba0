/*
 * Builds sprites with usable fallbacks for an empty rect or scale, and derives their local box and
 * texture coordinates from the pixel rect.
 */
#include "platform/engine/render/Sprite.hpp"

namespace engine {

Sprite Sprite::Create(TextureHandle texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name) {
  Sprite s;
  if (texture && (rect.width <= 0 || rect.height <= 0))
    rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s.texture = std::move(texture);
  s.rect = rect;
  s.pivot = pivot;
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s.name = std::move(name);
  return s;
}

Rect Sprite::localBounds() const {
  Vector2 sz = size();
  // A 200 x 100 rect at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

Rect Sprite::uv() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
