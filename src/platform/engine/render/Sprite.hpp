#pragma once
// A region of a texture with a pivot and a scale from texture pixels to world units, as a sprite asset.
// A value type: copy freely; an empty sprite (no texture) reads false and draws nothing.
#include <string>

#include "platform/engine/Math.hpp"
#include "platform/engine/render/Texture.hpp"

namespace engine {

struct Sprite {
  TextureHandle texture;
  Rect rect;                         // in texture pixels, from the texture's top-left corner
  Vector2 pivot{0.5f, 0.5f};         // normalised within rect, (0,0) bottom-left .. (1,1) top-right
  float pixelsPerUnit = 100.0f;
  std::string name;

  // The whole texture when rect is left empty.
  static Sprite Create(TextureHandle texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                       float pixelsPerUnit = 100.0f, std::string name = {});

  explicit operator bool() const { return texture != nullptr; }
  bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect && pivot == o.pivot; }
  // Size in world units.
  Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The sprite's box in its local space (world units, pivot at the origin, y up).
  Rect localBounds() const;
  // Normalised texture coordinates of rect (u right, v down from the texture's top-left).
  Rect uv() const;
};

}  // namespace engine
