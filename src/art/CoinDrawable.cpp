/*
 * Draws a spinning coin by squeezing a flat face mesh horizontally, with a separate edge mesh
 * beside it when the face is narrow. Both meshes are built on the first draw and again only when
 * the radius changes. The spin comes from the global time and the coin's phase, so no per-frame
 * state is stored.
 */
#include "art/CoinDrawable.hpp"

#include <cmath>

#include "art/ArtMath.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kMinWidth = 0.12f;

}  // namespace

float CoinDrawable::WidthAt(float seconds) const {
  // The absolute value makes both halves of the turn show the same face. A quarter turn gives a
  // cosine of 0, which is raised to 0.12.
  const float c = std::cos(2.0f * engine::kPi * (seconds * turnsPerSecond + phase));
  return std::max(kMinWidth, std::fabs(c));
}

void CoinDrawable::Build() {
  face_.Clear();
  edge_.Clear();
  // Fixed detail sizes were chosen for a radius of 0.35; k scales them, so a radius of 0.7 doubles
  // them.
  const float r = radius, k = radius / 0.35f;
  const Color deep = Color::Hex(0xB86A00);
  face_.AddCircle({}, r, Paint::Vertical(Color::Hex(0xF3A51C), kRim), Outline{deep, 0.022f * k}, 32);
  face_.AddCircle({}, r * 0.80f, Paint::Vertical(Color::Hex(0xFFE08A), kGold), {}, 28);
  face_.AddRing({}, r * 0.64f, r * 0.70f, Color::Hex(0xF0A923), 28);
  // Embossed star.
  Vector2 star[10];
  // Ten points 36 degrees apart, starting at the top; even ones are the star's tips, odd ones its
  // inner corners.
  for (int i = 0; i < 10; ++i) {
    const float a = engine::kPi * 0.5f + engine::kPi * static_cast<float>(i) / 5.0f;
    const float rr = (i % 2 == 0 ? 0.38f : 0.17f) * r;
    star[i] = Vector2{std::cos(a), std::sin(a)} * rr + Vector2{0, -0.01f * k};
  }
  face_.AddPolygon(star, Color::Hex(0xE89A12));
  // Reuses the points for a smaller star shifted up and left, so the darker one beneath shows most
  // at the lower right and looks like relief.
  for (auto& p : star) p = p * 0.82f + Vector2{-0.008f * k, 0.014f * k};
  face_.AddPolygon(star, Color::Hex(0xFFD866));
  // Shine: a white crescent at the upper left and a glint.
  Vector2 arc[9];
  for (int i = 0; i < 9; ++i) {
    const float a = (105.0f + 65.0f * static_cast<float>(i) / 8.0f) * engine::kDeg2Rad;
    arc[i] = Vector2{std::cos(a), std::sin(a)} * (r * 0.66f);
  }
  face_.AddStroke(arc, 0.07f * k, Color{1, 1, 1, 0.9f});
  face_.AddCircle(Vector2{0.16f, 0.17f} * k, 0.035f * k, Color{1, 1, 1, 0.95f}, {}, 10);
  // The rim seen edge on.
  edge_.AddRoundedRect({-0.05f * k, -r, 0.10f * k, 2 * r}, 0.05f * k, Paint::Along({1, 0}, deep, kRim),
                       Outline{deep, 0.018f * k});
  // Starts at -1, and Draw rejects radii of zero or less, so the first real draw always builds.
  builtRadius_ = radius;
}

void CoinDrawable::Draw(engine::RenderContext& context) {
  if (radius <= 0) return;
  if (builtRadius_ != radius) Build();
  const float w = WidthAt(engine::Time::time);
  // The edge shows beside the face while the coin is turned far from the viewer.
  if (w < 0.45f) {
    // The side flips where the sine is zero. The face is at full width there and the edge is not
    // drawn, so the jump is never seen.
    const float side = std::sin(2.0f * engine::kPi * (engine::Time::time * turnsPerSecond + phase)) > 0 ? 1.0f : -1.0f;
    context.PushTransform({1, 0, 0, 1, side * 0.035f * (radius / 0.35f), 0});
    edge_.Draw(context);
    context.PopTransform();
  }
  context.PushTransform({w, 0, 0, 1, 0, 0});
  face_.Draw(context);
  context.PopTransform();
}

bool CoinDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // Takes the full face width plus a small margin for the rim's outline, so the bounds do not
  // change as the coin turns.
  const float r = radius + 0.05f;
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), {-r, -r, 2 * r, 2 * r});
  return true;
}

}  // namespace game
