/*
 * Draws the bike's frame and bodywork from a cached picture instead of from its shapes. Draw keeps
 * a text key for the current look and asks the picture whether it is stale; only then does it
 * bake, with BuildMesh supplying the shapes and PaintNumber printing the race number over them. On
 * other frames it just stretches the picture over kBounds. The same rectangle serves the staleness
 * check, the bake, the drawing and the world bounds, so these four have to stay in step.
 */
#include "art/BikeDrawable.hpp"

#include <fmt/format.h>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kLine = 0.016f;  // outline width
// Side number plate in chassis units. BuildMesh draws it and PaintNumber centres the digits on it,
// so moving it here moves both.
constexpr engine::Rect kPlate{-0.50f, 0.155f, 0.27f, 0.165f};
// Spans x from -1.07 to 1.15 and y from -0.32 to 0.58. It has to enclose every shape in BuildMesh
// with its outline; the front fender's tip at x = 1.11 and the handlebar grip near y = 0.56 come
// closest to the edges.
const engine::Rect kBounds{-1.07f, -0.32f, 2.22f, 0.90f};

// Perceived brightness. The weights add up to 1, so black gives 0 and white gives 1.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

Color BikeDrawable::NumberColor(const BikeLook& look) {
  // The plate is nearly white, so a bright accent would be unreadable on it. A yellow accent of
  // 0xFFD23F has a luma of about 0.81 and is replaced by a darkened body colour; an orange
  // 0xFF8C1A has about 0.64 and is kept.
  return Luma(look.accent) > 0.75f ? Darken(look.body, 0.45f) : look.accent;
}

// Shapes are added from back to front, so moving a block changes what covers what. The coordinates
// are literals that have to agree with BikeGeometry by hand: the pivot bolt near the end, for
// example, sits at kSwingArmPivot. Of the look, only body and accent are read here, which is what
// lets the picture key leave out the jersey and helmet.
void BikeDrawable::BuildMesh(ShapeMesh& m, const BikeLook& look) {
  const Color body = look.body;
  const Color bodyTop = Lighten(body, 0.18f), bodyLow = Darken(body, 0.14f);
  // Darkening an already dark body would hardly set the outline apart, so those bodies get a fixed
  // near-black edge. The body 0x1D1F2B, with a luma of about 0.12, takes this path.
  const Color edge = Luma(body) < 0.2f ? Color::Hex(0x050608) : Darken(body, 0.58f);
  const Color shine = Lighten(body, 0.55f);
  const Color dark = Color::Hex(0x1C1F25);
  const Outline line{dark, kLine};
  const Outline bodyLine{edge, kLine};
  const Paint alloy = Paint::Vertical(Color::Hex(0xD4DBE2), Color::Hex(0x8E99A5));

  // Rear shock behind everything: the damper body and its spring.
  m.AddCapsule({-0.17f, 0.30f}, {-0.25f, -0.06f}, 0.026f, 0.022f, Color::Hex(0x30343B), line);
  // Seven short slanted strokes stand for the spring coils. They sit at t = 0.15 to 0.75 along the
  // damper, which leaves both of its ends bare.
  for (int i = 0; i < 7; ++i) {
    const float t = 0.15f + 0.1f * static_cast<float>(i);
    const Vector2 c = Vector2::Lerp({-0.17f, 0.30f}, {-0.25f, -0.06f}, t);
    m.AddLine(c + Vector2{-0.04f, -0.012f}, c + Vector2{0.04f, 0.012f}, 0.016f, Color::Hex(0xF2B632));
  }

  // Frame: down tube and cradle, the main spar, the sub-frame under the seat.
  const Vector2 cradle[] = {{0.43f, 0.28f}, {0.31f, 0.02f}, {0.25f, -0.19f}, {0.10f, -0.27f}, {-0.09f, -0.23f},
                            {-0.12f, -0.11f}};
  // Tubes are stroked twice along the same points: the wide dark stroke first, then a narrower
  // light one that leaves the dark showing as a rim on both sides. Swapping the two would hide the
  // light one.
  m.AddStroke(cradle, 0.058f, Color::Hex(0x4D5661));
  m.AddStroke(cradle, 0.036f, Color::Hex(0xAEB8C3));
  const Vector2 spar[] = {{0.44f, 0.31f}, {0.10f, 0.20f}, {-0.08f, 0.08f}, {-0.13f, -0.12f}};
  m.AddStroke(spar, 0.075f, Color::Hex(0x4D5661));
  m.AddStroke(spar, 0.052f, Color::Hex(0xB9C2CC));
  const Vector2 subframe[] = {{-0.06f, 0.24f}, {-0.50f, 0.31f}};
  m.AddStroke(subframe, 0.04f, Color::Hex(0x4D5661));

  // Engine: crankcase, cylinder with fins, the side cover.
  const Vector2 crankcase[] = {{-0.12f, -0.04f}, {-0.09f, -0.19f}, {0.03f, -0.25f}, {0.19f, -0.21f},
                               {0.26f, -0.08f}, {0.22f, 0.04f}, {0.03f, 0.07f}, {-0.09f, 0.04f}};
  m.AddConvex(crankcase, Paint::Vertical(Color::Hex(0x59606B), Color::Hex(0x30353C)), line);
  const Vector2 cylinder[] = {{0.03f, 0.05f}, {0.20f, 0.02f}, {0.28f, 0.17f}, {0.11f, 0.22f}};
  m.AddConvex(cylinder, Paint::Vertical(Color::Hex(0x6C7480), Color::Hex(0x474D56)), line);
  // Each fin joins points at the same fraction t along the cylinder's two sides, from 0.18 to
  // 0.72, so the fins follow its tilt and stay clear of its bottom and top edges.
  for (int i = 1; i <= 4; ++i) {
    const float t = 0.18f * static_cast<float>(i);
    m.AddLine(Vector2::Lerp({0.03f, 0.05f}, {0.11f, 0.22f}, t), Vector2::Lerp({0.20f, 0.02f}, {0.28f, 0.17f}, t),
              0.011f, Color::Hex(0x3A3F47));
  }
  m.AddEllipse({0.07f, -0.12f}, {0.085f, 0.072f}, Paint::Vertical(Color::Hex(0xC2CAD3), Color::Hex(0x7F8A96)), line);
  m.AddEllipse({0.055f, -0.105f}, {0.045f, 0.035f}, Color::Hex(0xDCE2E8));
  // Five cover bolts, 72 degrees apart, the first one straight above the centre.
  for (int i = 0; i < 5; ++i)
    m.AddCircle(Vector2{0.07f, -0.12f} + DirDeg(90.0f + 72.0f * static_cast<float>(i)) * 0.064f, 0.008f,
                Color::Hex(0x4A525C), {}, 8);

  // Exhaust: the header curling from the cylinder, the mid pipe, the silencer under the side panel.
  const Vector2 header[] = {{0.25f, 0.15f}, {0.33f, 0.11f}, {0.37f, 0.02f}, {0.34f, -0.08f}, {0.27f, -0.13f}};
  m.AddStroke(header, 0.052f, Color::Hex(0x5C4A3A));
  m.AddStroke(header, 0.034f, Color::Hex(0xD9C2A8));
  const Vector2 midPipe[] = {{-0.10f, -0.02f}, {-0.22f, 0.06f}, {-0.32f, 0.11f}};
  m.AddStroke(midPipe, 0.05f, Color::Hex(0x4A525C));
  m.AddStroke(midPipe, 0.032f, Color::Hex(0xB7C0CA));

  // Rear fender and side panel in the bike's colour.
  const Vector2 tail[] = {{0.00f, 0.345f}, {-0.56f, 0.355f}, {-0.80f, 0.395f}, {-1.01f, 0.455f}, {-1.00f, 0.415f},
                          {-0.80f, 0.32f},  {-0.58f, 0.22f},  {-0.42f, 0.10f},  {-0.24f, 0.06f},  {-0.07f, 0.14f}};
  m.AddPolygon(tail, Paint::Vertical(bodyTop, bodyLow), bodyLine);
  const Vector2 tailShine[] = {{-0.56f, 0.335f}, {-0.80f, 0.375f}, {-0.97f, 0.425f}, {-0.80f, 0.355f}, {-0.58f, 0.315f}};
  m.AddPolygon(tailShine, shine, {}, true);
  // Side number plate.
  m.AddRoundedRect(kPlate, 0.04f, Paint::Vertical(Color::Hex(0xFFFFFF), Color::Hex(0xE4E8EE)),
                   Outline{Darken(body, 0.35f), 0.012f});

  // Silencer over the side panel.
  m.AddCapsule({-0.30f, 0.105f}, {-0.80f, 0.235f}, 0.052f, 0.058f, alloy, line);
  m.AddLine({-0.34f, 0.13f}, {-0.76f, 0.245f}, 0.014f, Color::Hex(0xF2F5F8));
  m.AddCapsule({-0.80f, 0.235f}, {-0.86f, 0.25f}, 0.042f, 0.036f, Color::Hex(0x2A2D33), line);

  // Tank and radiator shroud.
  const Vector2 shroud[] = {{0.45f, 0.36f}, {0.37f, 0.425f}, {0.15f, 0.44f}, {0.02f, 0.41f}, {-0.03f, 0.31f},
                            {0.03f, 0.17f}, {0.16f, 0.07f},  {0.30f, 0.00f}, {0.41f, 0.10f}, {0.47f, 0.25f}};
  m.AddPolygon(shroud, Paint::Vertical(bodyTop, bodyLow), bodyLine);
  // Graphic band in the accent colour, the highlight stripe above it, radiator louvres.
  const Vector2 band[] = {{0.03f, 0.27f}, {0.44f, 0.30f}, {0.455f, 0.235f}, {0.07f, 0.20f}};
  m.AddConvex(band, look.accent, {}, true);
  const Vector2 stripe[] = {{0.36f, 0.405f}, {0.15f, 0.42f}, {0.05f, 0.39f}, {0.14f, 0.385f}, {0.37f, 0.37f}};
  m.AddPolygon(stripe, shine, {}, true);
  // Each louvre starts 0.05 further forward and 0.03 lower than the one before, which makes a
  // slanting row.
  for (int i = 0; i < 3; ++i) {
    const float x = 0.26f + 0.05f * static_cast<float>(i);
    m.AddLine({x, 0.17f - 0.03f * static_cast<float>(i)}, {x + 0.05f, 0.13f - 0.03f * static_cast<float>(i)}, 0.014f,
              Darken(body, 0.35f));
  }

  // Seat.
  const Vector2 seat[] = {{0.13f, 0.435f}, {0.03f, 0.455f}, {-0.30f, 0.435f}, {-0.59f, 0.415f},
                          {-0.61f, 0.37f}, {-0.30f, 0.365f}, {0.00f, 0.375f},  {0.11f, 0.39f}};
  m.AddPolygon(seat, Paint::Vertical(Color::Hex(0x3B3F48), Color::Hex(0x1E2026)), line);
  const Vector2 seatShine[] = {{0.02f, 0.442f}, {-0.30f, 0.423f}, {-0.56f, 0.405f}};
  m.AddStroke(seatShine, 0.01f, Color::Hex(0x6A707C));

  // Front fender.
  const Vector2 fender[] = {{0.49f, 0.19f},  {0.66f, 0.195f}, {0.86f, 0.155f}, {1.02f, 0.095f}, {1.11f, 0.075f},
                            {1.08f, 0.05f},  {0.93f, 0.08f},  {0.77f, 0.115f}, {0.61f, 0.13f},  {0.51f, 0.12f}};
  m.AddPolygon(fender, Paint::Vertical(bodyTop, bodyLow), bodyLine);
  const Vector2 fenderShine[] = {{0.62f, 0.178f}, {0.85f, 0.142f}, {1.02f, 0.084f}};
  m.AddStroke(fenderShine, 0.012f, shine);

  // Handlebar with its cross pad, grip and lever.
  const Vector2 bar[] = {{0.43f, 0.39f}, {0.415f, 0.475f}, {0.34f, 0.515f}};
  m.AddStroke(bar, 0.034f, dark);
  m.AddStroke(bar, 0.02f, Color::Hex(0x8E99A5));
  m.AddCapsule({0.405f, 0.49f}, {0.44f, 0.47f}, 0.02f, 0.02f, look.accent, line);
  m.AddLine({0.35f, 0.52f}, {0.45f, 0.505f}, 0.012f, Color::Hex(0x2F333A));
  m.AddCapsule({0.36f, 0.508f}, {0.30f, 0.535f}, 0.022f, 0.022f, Color::Hex(0x2A2C31), line);

  // Foot peg and brake pedal.
  m.AddRoundedRect({-0.075f, -0.115f, 0.09f, 0.03f}, 0.01f, Color::Hex(0x5A626D), line);
  m.AddLine({-0.02f, -0.12f}, {0.12f, -0.17f}, 0.018f, Color::Hex(0x5A626D));
  // Swing arm pivot bolt.
  m.AddCircle({-0.10f, -0.13f}, 0.024f, Paint::Vertical(Color::Hex(0xE2E7EC), Color::Hex(0x8C97A3)), line, 12);
}

engine::Rect BikeDrawable::Area() { return kBounds; }

namespace {

// Prints the race number onto the baked plate, from the font's white glyphs.
void PaintNumber(engine::Pixmap& picture, const engine::Affine2& toPixel, const BikeLook& look) {
  const std::string text = fmt::format("{}", look.number);
  // The horizontal scale of the mapping. The text size is tied to it so the digits keep their
  // proportion to the plate at any baked size: at 200 pixels per unit, 0.15 units ask for a 30
  // pixel font, against a plate 33 pixels high.
  const float pixelsPerUnit = toPixel.a;
  const engine::TextBlock* block =
      engine::FontLibrary::Get().Layout(engine::FontFace::Title, 0.15f * pixelsPerUnit, text, 0, 0, 1.0f);
  // With no laid out text to print, the plate stays blank and the rest of the picture is
  // unaffected.
  if (!block || block->lines.empty() || !block->lines[0].fill) return;
  const engine::TextLine& line = block->lines[0];
  const engine::Texture& glyphs = *line.fill;
  // The plate's centre is (-0.365, 0.2375) in chassis units before mapping.
  const Vector2 centre = toPixel.Apply({kPlate.x + 0.5f * kPlate.width, kPlate.y + 0.5f * kPlate.height});
  // Rounding to a whole pixel keeps one glyph pixel on one picture pixel, so the digits are copied
  // without resampling.
  const int x0 = static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(glyphs.width())));
  const int y0 = static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(glyphs.height())));
  const Color ink = BikeDrawable::NumberColor(look);
  for (int y = 0; y < glyphs.height(); ++y)
    for (int x = 0; x < glyphs.width(); ++x) {
      // The low byte of a glyph pixel serves as its coverage, scaled to 0..1. The glyph's own
      // colour is ignored and the ink takes its place.
      const float a = static_cast<float>(glyphs.GetPixel(x, y) & 0xFFu) / 255.0f;
      if (a > 0) picture.BlendPixel(x0 + x, y0 + y, ink.WithAlpha(a));
    }
}

}  // namespace

void BikeDrawable::Draw(engine::RenderContext& context) {
  // Comparing looks avoids formatting a string on each frame. The empty key test is needed for the
  // first draw, because keyed_ starts as a default look and could already equal `look`.
  if (key_.empty() || !(keyed_ == look)) {
    // The key holds just what the picture depends on: body, accent and number. Bikes that differ
    // only in jersey or helmet get the same key. A further look field used by BuildMesh or
    // PaintNumber would have to be added here, or different bikes would share one picture.
    key_ = fmt::format("bike-{:08x}-{:08x}-{}", engine::PackRGBA(look.body), engine::PackRGBA(look.accent), look.number);
    keyed_ = look;
  }
  if (picture_.Stale(context, key_, kBounds)) {
    // The callbacks capture a copy of the look, so they do not refer back to this drawable.
    const BikeLook l = look;
    picture_.Rebake(context, key_, kBounds, [l](ShapeMesh& m) { BuildMesh(m, l); },
                    [l](engine::Pixmap& p, const engine::Affine2& toPixel) { PaintNumber(p, toPixel, l); });
  }
  picture_.Draw(context, kBounds);
}

bool BikeDrawable::GetWorldBounds(engine::Rect& bounds) const {
  // Uses the fixed rectangle, not the picture, so the bounds are available before the first bake.
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), kBounds);
  return true;
}

}  // namespace game
