/*
 * Draws a round control pad through a picture keyed by its look. Draw hashes the fields that
 * decide the look and passes DrawLook as the painter; DrawLook lays down the disc and then calls
 * the arrow helper that fits the glyph. Shapes are given as fractions of the radius around the
 * origin with y up, so a pad scales as a whole.
 */
#include "art/ui/ControlPadDrawable.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

ControlPadDrawable::ControlPadDrawable(ControlGlyph glyph, float radius, Color accent)
    : glyph(glyph), radius(radius), accent(accent) {}

// Takes the longer of the two transformed axes as the scale, so the box does not change as the pad
// rotates. A radius of 100 at scale 1.5 gives 152 with the spare 2, a box 304 wide.
bool ControlPadDrawable::GetWorldBounds(engine::Rect& bounds) const {
  const engine::Affine2 m = transform().LocalToWorld();
  const float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
  const Vector2 c = m.Apply({0, 0});
  const float r = radius * scale + 2;
  bounds = {c.x - r, c.y - r, 2 * r, 2 * r};
  return true;
}

void ControlPadDrawable::Draw(engine::RenderContext& context) {
  // The pads look the same frame after frame (and again once let go): kept as pictures, one per look.
  engine::LookHash key(0xC0A7D0E5ull);
  // The key must cover everything DrawLook and its helpers read. A new field that alters the
  // drawing has to be hashed here too, or pads that differ in it would share a picture.
  key.Word(static_cast<std::uint32_t>(glyph)).Float(radius);
  for (const Color& c : {accent, fill, rim, ink}) key.Colour(c);
  // The shadows reach down to 1.06 radii, which the factor 1.1 covers. The extra term is two
  // pixels turned into local units, and the floor keeps a zero pixel scale from dividing by zero.
  // Radius 100 at pixel scale 2 gives 110 + 1 = 111.
  const float reach = radius * 1.1f + 2.0f / std::max(1e-3f, context.pixelScale());
  context.DrawThroughPicture(key.value(), {-reach, -reach, 2 * reach, 2 * reach}, [&] { DrawLook(context); });
}

void ControlPadDrawable::DrawLook(engine::RenderContext& context) const {
  const float r = radius;
  // The knob has its own body in the accent colour, so it returns before the common disc is drawn;
  // its case in the switch below has nothing left to do.
  if (glyph == ControlGlyph::StickKnob) {
    context.FillCircle({0, -r * 0.06f}, r, Color{0, 0, 0, 0.25f});
    context.FillCircle({0, 0}, r, accent.WithAlpha(0.75f));
    context.FillRing({0, 0}, r * 0.82f, r, rim);
    context.FillCircle({-r * 0.3f, r * 0.3f}, r * 0.25f, Color::white().WithAlpha(0.35f));
    return;
  }
  // Soft shadow, body, accent glow towards the rim, and the rim.
  context.FillCircle({0, -r * 0.04f}, r * 1.02f, Color{0, 0, 0, 0.18f});
  context.FillCircle({0, 0}, r, fill);
  context.FillRing({0, 0}, r * 0.78f, r * 0.95f, accent.WithAlpha(0.32f));
  context.FillRing({0, 0}, r * 0.95f, r, rim);
  switch (glyph) {
    case ControlGlyph::Throttle:
      DrawArrow(context, true);
      break;
    case ControlGlyph::Brake:
      DrawArrow(context, false);
      break;
    case ControlGlyph::LeanBack:
      DrawCurvedArrow(context, true);
      break;
    case ControlGlyph::LeanForward:
      DrawCurvedArrow(context, false);
      break;
    case ControlGlyph::StickBase:
      // Arrow heads at 0, 90, 180 and 270 degrees. Their tips at 0.82 radii poke into the accent
      // glow, which starts at 0.78.
      for (int i = 0; i < 4; ++i) {
        const float a = engine::kPi * 0.5f * static_cast<float>(i);
        const Vector2 dir{std::cos(a), std::sin(a)};
        const Vector2 side{-dir.y, dir.x};
        const Vector2 tip = dir * (r * 0.82f);
        const Vector2 base = dir * (r * 0.64f);
        std::vector<Vector2> head{tip, base + side * (r * 0.12f), base - side * (r * 0.12f)};
        context.FillPolygon(head, ink.WithAlpha(0.6f));
      }
      break;
    case ControlGlyph::StickKnob:
      break;
  }
}

// Flipping the sign of s mirrors the outline: the tip moves from 0.58r to -0.58r. The shadow's
// offset is not mirrored, so it falls downwards for both arrows.
void ControlPadDrawable::DrawArrow(engine::RenderContext& context, bool up) const {
  const float r = radius;
  const float s = up ? 1.0f : -1.0f;
  // A fat arrow: head and shaft in one outline, a darker copy under it as its shadow.
  std::vector<Vector2> outline{{0, s * r * 0.58f},          {r * 0.42f, s * r * 0.08f},   {r * 0.17f, s * r * 0.08f},
                               {r * 0.17f, -s * r * 0.52f}, {-r * 0.17f, -s * r * 0.52f}, {-r * 0.17f, s * r * 0.08f},
                               {-r * 0.42f, s * r * 0.08f}};
  std::vector<Vector2> shadow;
  for (Vector2 p : outline) shadow.push_back(p + Vector2{0, -r * 0.04f});
  context.FillPolygon(shadow, Color{0, 0, 0, 0.3f});
  context.FillPolygon(outline, ink);
  // The brake's arrow wears two bars, the throttle's a tint at its head.
  if (up) {
    // These are the head's three corners from the outline, so the tint covers exactly the head.
    std::vector<Vector2> tip{{0, r * 0.58f}, {r * 0.42f, r * 0.08f}, {-r * 0.42f, r * 0.08f}};
    context.FillPolygon(tip, accent.WithAlpha(0.45f));
  } else {
    // The bars are as wide as the arrow head and lie across the tail of the shaft, which ends at
    // 0.52r when the arrow points down.
    context.FillRect({-r * 0.42f, r * 0.32f, r * 0.84f, r * 0.1f}, ink);
    context.FillRect({-r * 0.42f, r * 0.5f, r * 0.84f, r * 0.1f}, accent.WithAlpha(0.9f));
  }
}

void ControlPadDrawable::DrawCurvedArrow(engine::RenderContext& context, bool counterClockwise) const {
  const float r = radius;
  const float arc = r * 0.5f;
  // An arc over the top that ends in an arrow head: turning back (counter-clockwise) ends on the left.
  const float from = counterClockwise ? 10.0f : 170.0f;
  // The two sweeps mirror each other, 10 to 160 degrees and 170 to 20. Both stop 20 degrees above
  // the horizontal, and the head carries on from there.
  const float to = counterClockwise ? 160.0f : 20.0f;
  std::vector<Vector2> points;
  const int n = 18;
  // Includes both ends, so 18 steps of about 8.3 degrees make 19 points. The head's direction
  // below needs at least two.
  for (int i = 0; i <= n; ++i) {
    const float a = (from + (to - from) * static_cast<float>(i) / n) * engine::kDeg2Rad;
    points.push_back(Vector2{std::cos(a), std::sin(a)} * arc + Vector2{0, -r * 0.12f});
  }
  std::vector<Vector2> shadow;
  for (Vector2 p : points) shadow.push_back(p + Vector2{0, -r * 0.04f});
  context.StrokePolyline(shadow, r * 0.2f, Color{0, 0, 0, 0.3f});
  context.StrokePolyline(points, r * 0.2f, ink);
  const Vector2 end = points.back();
  // The last segment gives the heading, so the same code serves both turning directions.
  const Vector2 tangent = (points.back() - points[points.size() - 2]).normalized();
  const Vector2 side{-tangent.y, tangent.x};
  std::vector<Vector2> head{end + tangent * (r * 0.3f), end + side * (r * 0.24f), end - side * (r * 0.24f)};
  context.FillPolygon(head, ink);
  // The bike being turned: a small wheel pair under the arc.
  const float tilt = (counterClockwise ? 14.0f : -14.0f) * engine::kDeg2Rad;
  const Vector2 along{std::cos(tilt), std::sin(tilt)};
  const Vector2 c{0, -r * 0.38f};
  context.DrawLine(c - along * (r * 0.26f), c + along * (r * 0.26f), r * 0.07f, accent.WithAlpha(0.95f));
  context.FillCircle(c - along * (r * 0.3f), r * 0.1f, ink);
  context.FillCircle(c + along * (r * 0.3f), r * 0.1f, ink);
}

}  // namespace game
