#pragma once
// Colour arithmetic for the code-made art: shades and tints of a base colour keep every piece consistent.
#include "platform/engine/Math.hpp"

namespace game {

// Towards black by `amount` (0..1), alpha kept.
inline engine::Color Darken(engine::Color c, float amount) {
  const float k = 1.0f - amount;
  return {c.r * k, c.g * k, c.b * k, c.a};
}
// Towards white by `amount` (0..1), alpha kept.
inline engine::Color Lighten(engine::Color c, float amount) {
  return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}
inline engine::Color Mix(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }

}  // namespace game
