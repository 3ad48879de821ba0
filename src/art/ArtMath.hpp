#pragma once
// Small geometry helpers shared by the drawables.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace game {

// Unit vector at `degrees` counter-clockwise from +x.
inline engine::Vector2 DirDeg(float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}
inline engine::Vector2 Rotate(engine::Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A rotation (degrees, counter-clockwise) and translation as a matrix.
inline engine::Affine2 Placement(engine::Vector2 at, float degrees = 0.0f, float scale = 1.0f) {
  const float r = degrees * engine::kDeg2Rad;
  const float c = std::cos(r) * scale, s = std::sin(r) * scale;
  return {c, s, -s, c, at.x, at.y};
}
// The axis-aligned box around `local` carried through `m`.
inline engine::Rect BoxThrough(const engine::Affine2& m, engine::Rect local) {
  const engine::Vector2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.width, local.y}),
                                m.Apply({local.x, local.y + local.height}),
                                m.Apply({local.x + local.width, local.y + local.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
// Deterministic 0..1 noise from an integer and a seed (for placing scenery).
inline float Hash01(std::uint32_t n, std::uint32_t seed) {
  std::uint32_t h = n * 0x9E3779B1u ^ (seed + 0x7F4A7C15u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace game
