/*
 * Hands the sprite to the render context and works out its world box from the sprite's local box,
 * the flips and the object's transform.
 */
#include "platform/engine/render/SpriteRenderer.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace engine {

void SpriteRenderer::Draw(RenderContext& context) { context.DrawSprite(sprite, color, flipX, flipY); }

bool SpriteRenderer::GetWorldBounds(Rect& bounds) const {
  if (!sprite) return false;
  Rect local = sprite.localBounds();
  // Mirrors about the pivot, not the box's centre: x -1 with width 4 spans -1 to 3, and becomes x
  // -3, spanning -3 to 1.
  if (flipX) local.x = -(local.x + local.width);
  if (flipY) local.y = -(local.y + local.height);
  const Affine2 m = gameObject()->transform().LocalToWorld();
  Vector2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.width, local.y}),
                  m.Apply({local.x, local.y + local.height}), m.Apply({local.x + local.width, local.y + local.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  bounds = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace engine
