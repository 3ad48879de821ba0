/*
 * Holds sprite, tint and mirror flags as public fields that Draw and GetWorldBounds read afresh on
 * each call, so a change needs no notice; the ColorTarget pair reads and writes the same tint
 * field.
 */
#pragma once
// Draws a sprite at its object's transform, tinted, optionally mirrored.
#include "platform/engine/Automatable.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace engine {

class SpriteRenderer : public Drawable, public ColorTarget {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  void Draw(RenderContext& context) override;
  bool GetWorldBounds(Rect& bounds) const override;
};

}  // namespace engine
