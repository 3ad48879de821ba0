/*
 * Simulates and draws a short burst of paper bits. OnEnable refills the list and resets the age,
 * Update moves the bits, and DrawGraphic maps their box fractions onto the current rectangle. Both
 * per-frame methods stop once the age reaches the set duration.
 */
#include "art/ui/ConfettiBurst.hpp"

#include <array>
#include <cmath>

#include "platform/engine/Time.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

// The state must never be zero, since xorshift would then return zero for ever. It carries on from
// one burst to the next, so repeats differ.
float ConfettiBurst::Next() {
  // xorshift: the burst keeps off the game's random sequence, so a celebration changes no later draw.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ConfettiBurst::OnEnable() {
  bits_.clear();
  age_ = 0;
  // With no colours the list stays empty; going on would wrap size() - 1 below.
  if (palette.empty()) return;
  for (int i = 0; i < pieces; ++i) {
    Bit bit;
    bit.position = {0.15f + 0.7f * Next(), -0.02f};
    // Ignoring the small start offset, an upward speed of 1.1 against a gravity of 1.1 peaks after
    // one second, 0.55 boxes up.
    bit.velocity = {(Next() - 0.5f) * 0.9f, 1.1f + 0.6f * Next()};
    bit.angle = 360 * Next();
    bit.spin = (Next() - 0.5f) * 900;
    bit.size = 14 + 14 * Next();
    // Rounds to the nearest index: with six colours the largest draw gives 5.5, cut to 5, the last
    // one.
    bit.color = palette[static_cast<std::size_t>(Next() * static_cast<float>(palette.size() - 1) + 0.5f)];
    bits_.push_back(bit);
  }
}

void ConfettiBurst::Update() {
  if (!Bursting()) return;
  const float dt = engine::Time::unscaledDeltaTime;
  age_ += dt;
  for (Bit& bit : bits_) {
    bit.velocity.y -= 1.1f * dt;                           // gravity, in boxes per second squared
    // The exponential gives the same total drag however a second is split into frames.
    bit.velocity.x *= std::exp(-0.8f * dt);                // air drag
    if (bit.velocity.y < -0.35f) bit.velocity.y = -0.35f;  // paper flutters down slowly
    bit.position.x += bit.velocity.x * dt;
    bit.position.y += bit.velocity.y * dt;
    bit.angle += bit.spin * dt;
  }
}

void ConfettiBurst::DrawGraphic(engine::RenderContext& context, engine::Rect rect) {
  if (!Bursting()) return;
  // Full strength until the last 0.6 seconds; with 0.3 left the factor is 0.5.
  const float fade = std::fmin(1.0f, (seconds - age_) / 0.6f);
  for (const Bit& bit : bits_) {
    const engine::Vector2 c{rect.x + bit.position.x * rect.width, rect.y + bit.position.y * rect.height};
    const float a = bit.angle * 3.14159265f / 180.0f;
    // A paper bit turning over: its width follows the cosine of its tumble.
    const float w = bit.size * 0.5f * std::fabs(std::cos(a * 0.7f)) + 2;
    const float h = bit.size * 0.3f;
    const engine::Vector2 u{std::cos(a), std::sin(a)}, v{-u.y, u.x};
    const std::array<engine::Vector2, 4> corners{engine::Vector2{c.x - u.x * w - v.x * h, c.y - u.y * w - v.y * h},
                                                 engine::Vector2{c.x + u.x * w - v.x * h, c.y + u.y * w - v.y * h},
                                                 engine::Vector2{c.x + u.x * w + v.x * h, c.y + u.y * w + v.y * h},
                                                 engine::Vector2{c.x - u.x * w + v.x * h, c.y - u.y * w + v.y * h}};
    engine::Color color = bit.color;
    color.a *= fade;
    context.FillPolygon(corners, color);
  }
}

}  // namespace game
