/*
 * Paints the round rider portraits in software and hands them out as shared sprites. An index
 * selects a Scheme of colours, number and pattern, and Draw stacks layers from back to front
 * according to it: badge, gloss, jersey, helmet shell, markings, face. Most parts are meshes with
 * y up, baked to pixmaps of the full picture size and blended by Over, which applies a mask and
 * the round window. The badge and the race number are instead written pixel by pixel with y down,
 * so positions taken from the mesh layout must be flipped first. Get keeps only weak references to
 * the finished textures and draws a portrait again when its last holder has let go.
 */
#include "art/RiderIconArt.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtColor.hpp"
#include "art/BikeLooks.hpp"
#include "art/MeshBaker.hpp"
#include "art/ShapeMesh.hpp"
#include "platform/engine/render/FontLibrary.hpp"

namespace game {

using engine::Color;
using engine::Pixmap;
using engine::Vector2;

namespace {

// Shapes are laid out in picture pixels with y up (the mesh's convention), the badge centred.
constexpr float kS = static_cast<float>(RiderIconArt::kSize);
// The exact middle of the picture, so the same point serves both the y-up meshes and the y-down
// pixel loops.
constexpr Vector2 kCentre{kS * 0.5f, kS * 0.5f};
// One pixel short of the half size of 128, which leaves room for the soft outer edge.
constexpr float kOuter = 127.0f;  // dark rim
constexpr float kRing = 123.0f;   // coloured ring
constexpr float kInner = 105.0f;  // the portrait's window
// The rider is laid out on a 256 grid and set into the window a little smaller and higher, so the whole
// helmet, the shoulders and some of the sunburst show.
constexpr float kFigureScale = 0.84f;
// The offset 128 * (1 - 0.84) = 20.48 keeps the grid's middle in place while scaling (128 * 0.84 +
// 20.48 = 128); the extra 10 then lifts the figure, so (128, 128) lands on (128, 138).
constexpr engine::Affine2 kFigure{
    kFigureScale, 0, 0, kFigureScale, 128 * (1 - kFigureScale), 128 * (1 - kFigureScale) + 10};
const Color kInk = Color::Hex(0x14213D);
const Color kLine = Color::Hex(0x1C1F2A);

// A new value needs its own case in BuildPattern, whose switch has no default and would paint
// nothing for it.
enum class Pattern { CenterStripe, TwinStripes, Chevron, Bolt, Flames, Checker, Split, Tiger, Dots, Stars };

// The resolved colours of one portrait. The ring colour also tints the whole background, because
// PaintBadge derives the sky and the edges from it. SchemeOf fills this by position, so the field
// order matters.
struct Scheme {
  Color helmet, stripe, lens, jersey, trim, ring;
  int number = 1;
  Pattern pattern = Pattern::CenterStripe;
};

// Brightness with green weighted most. The weights add up to 1, so white gives 1 and the
// thresholds used below read as fractions of white.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
// Compares the summed difference of the three channels, ignoring alpha. The limit of 0.06 is about
// 15 steps out of 255 over all channels together, so close shades count as equal too.
bool Same(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.06f; }

// The same colour rules as the rider on the bike, so a rival's portrait matches the rider on the track.
Scheme FromLook(const BikeLook& look, Pattern pattern) {
  Scheme s;
  s.helmet = look.helmet;
  // Stripe and lens each fall back to the accent when their first choice would vanish against the
  // helmet.
  s.stripe = Same(look.body, look.helmet) ? look.accent : look.body;
  s.lens = Same(look.jersey, look.helmet) ? look.accent : look.jersey;
  s.jersey = look.jersey;
  s.trim = look.accent;
  s.ring = Luma(look.body) < 0.15f ? s.stripe : look.body;
  s.number = look.number;
  s.pattern = pattern;
  return s;
}

// Scheme as plain 0xRRGGBB integers, which lets the table be constexpr; SchemeOf turns them into
// Color. The fields are in the same order as in Scheme.
struct Entry {
  std::uint32_t helmet, stripe, lens, jersey, trim, ring;
  int number;
  Pattern pattern;
};

// The lobby's other riders (indices 5..8 and 10..19), each in a kit of its own.
constexpr Entry kOthers[] = {
    {0xFF8C1A, 0x14213D, 0x2D9CDB, 0x14213D, 0xFF8C1A, 0x8E44AD, 5, Pattern::Chevron},
    {0x1ABC9C, 0xFFFFFF, 0xFF5A8A, 0xFF5A8A, 0xFFFFFF, 0xFF5A8A, 26, Pattern::TwinStripes},
    {0xF4F6F8, 0xE04848, 0xE04848, 0x14213D, 0xE04848, 0xB7C7D9, 11, Pattern::Checker},
    {0x8E44AD, 0xF2C230, 0xF2C230, 0xF2C230, 0x8E44AD, 0x5BBF3A, 13, Pattern::Bolt},
    {0xE04848, 0xFFFFFF, 0x1D1F2B, 0xFFFFFF, 0xE04848, 0xFF6F59, 31, Pattern::Flames},
    {0xF2C230, 0x1D1F2B, 0xE04848, 0x1D1F2B, 0xF2C230, 0xC04CD8, 69, Pattern::Tiger},
    {0x5BBF3A, 0xF2C230, 0x14213D, 0x2D9CDB, 0xF2C230, 0x5EB6F0, 40, Pattern::Split},
    {0x1D1F2B, 0x19C3B3, 0x19C3B3, 0x19C3B3, 0x1D1F2B, 0x19C3B3, 8, Pattern::Dots},
    {0xFF5A8A, 0xFFFFFF, 0x8E44AD, 0x8E44AD, 0xFFFFFF, 0x7EE0B5, 22, Pattern::Stars},
    {0x2D9CDB, 0xF2C230, 0xFF8C1A, 0xFF8C1A, 0x14213D, 0xE04848, 50, Pattern::Bolt},
    {0xFFFFFF, 0x5BBF3A, 0x5BBF3A, 0x5BBF3A, 0x14213D, 0x3A6FE0, 14, Pattern::CenterStripe},
    {0x34495E, 0xFF8C1A, 0xFF8C1A, 0xFF8C1A, 0x34495E, 0xB8733D, 77, Pattern::Flames},
    {0xC0392B, 0x14213D, 0x5EB6F0, 0xF4F6F8, 0xC0392B, 0xF4F6F8, 2, Pattern::Checker},
    {0xFF8C1A, 0xFFFFFF, 0x5BBF3A, 0x5BBF3A, 0xFFFFFF, 0xFF8C1A, 91, Pattern::Split},
};

// Indexed directly by the portrait's index, so its length has to match the `index < 5` test in
// SchemeOf.
constexpr Pattern kRivalPatterns[5] = {Pattern::TwinStripes, Pattern::Chevron, Pattern::Flames, Pattern::Checker,
                                       Pattern::Bolt};

// Expects an index already wrapped into 0..19, since it is used for array access without a further
// check.
Scheme SchemeOf(int index) {
  if (index < 5) {
    return FromLook(BikeLooks::Rival(index), kRivalPatterns[index]);
  }
  if (index == RiderIconArt::kPlayer) {
    Scheme s = FromLook(BikeLooks::Garage(0), Pattern::Stars);
    s.ring = Color::Hex(0xFFC83D);
    return s;
  }
  // The table has no row for the player, so indices above 9 shift down by one more: 5 gives row 0,
  // 8 gives row 3, 10 gives row 4 and 19 gives row 13, the last.
  const Entry& e = kOthers[index < RiderIconArt::kPlayer ? index - 5 : index - 6];
  return {Color::Hex(e.helmet), Color::Hex(e.stripe), Color::Hex(e.lens), Color::Hex(e.jersey),
          Color::Hex(e.trim),   Color::Hex(e.ring),   e.number,           e.pattern};
}

// ---------------------------------------------------------------- compositing

Pixmap Bake(const ShapeMesh& mesh) {
  // The baked area equals the picture, so one mesh unit is one pixel and each layer has the size
  // that Over expects.
  return MeshBaker::Bake(mesh, {0, 0, kS, kS}, RiderIconArt::kSize, RiderIconArt::kSize);
}

// Cover of the portrait's round window at a pixel, with a one-pixel soft edge.
float WindowCover(int x, int y) {
  // Measures from the pixel's centre, hence the 0.5. At a distance of 104.5 the result is 1, at
  // 105 it is 0.5 and at 105.5 it is 0.
  const float dx = static_cast<float>(x) + 0.5f - kCentre.x, dy = static_cast<float>(y) + 0.5f - kCentre.y;
  return std::clamp(kInner - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// `layer` over `dst`, its alpha scaled by the mask's (when given) and by the round window (when clipped).
void Over(Pixmap& dst, const Pixmap& layer, const Pixmap* mask, bool clip) {
  // The pixel index is computed from dst's width and used for the layer and the mask as well, so
  // all three must have the same dimensions.
  const std::vector<std::uint32_t>& src = layer.pixels();
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x) {
      // Most of a layer is clear: skip it without unpacking (0xRRGGBBAA).
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width()) + static_cast<std::size_t>(x);
      if ((src[i] & 0xFFu) == 0 || (mask && (mask->pixels()[i] & 0xFFu) == 0)) continue;
      Color c = engine::UnpackRGBA(src[i]);
      float a = c.a;
      // Only the mask's alpha counts, which is why the masks are simply filled with white.
      if (mask) a *= engine::UnpackRGBA(mask->pixels()[i]).a;
      if (clip) a *= WindowCover(x, y);
      if (a > 0) dst.BlendPixel(x, y, c.WithAlpha(a));
    }
}

// ---------------------------------------------------------------- the badge

void AddArc(ShapeMesh& m, float radius, float fromDeg, float toDeg, float width, Color color) {
  // Approximates the arc with 24 straight pieces; from 105 to 165 degrees each spans 2.5 degrees.
  // Angles start at the right and run counter-clockwise because y points up, so negative ones lie
  // in the lower half.
  std::vector<Vector2> points;
  for (int i = 0; i <= 24; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / 24.0f) * engine::kDeg2Rad;
    points.push_back(kCentre + Vector2{std::cos(a), std::sin(a)} * radius);
  }
  m.AddStroke(points, width, color);
}

// Turns a signed distance in pixels, positive inside the shape, into coverage: 0.5 or more is
// full, 0 is half, -0.5 or less is none.
float Cover(float edgeDistance) { return std::clamp(edgeDistance + 0.5f, 0.0f, 1.0f); }

// The ring and the window's sunburst, worked out per pixel: circles this big cost far more as meshes.
void PaintBadge(Pixmap& pm, const Scheme& s) {
  const Color ringTop = Lighten(s.ring, 0.28f), ringBottom = Darken(s.ring, 0.12f);
  const Color edge = Darken(s.ring, 0.45f);
  const Color skyTop = Lighten(s.ring, 0.62f), skyBottom = Lighten(s.ring, 0.18f);
  const Color ray{1, 1, 1, 0.16f};
  // 22.5 degrees makes 16 wedges, an even count, so light and plain still alternate where the
  // circle closes.
  constexpr float kWedge = 22.5f * engine::kDeg2Rad;
  constexpr float kTurn = 4.0f * engine::kDeg2Rad;
  const Vector2 burst{kCentre.x, kCentre.y + 18};  // picture pixels, y down: a little below the middle
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = std::hypot(px - kCentre.x, py - kCentre.y);
      // Pixels beyond the rim's soft edge are left as they were, which keeps the corners clear.
      if (d > kOuter + 1) continue;
      // The colour is built from the outside in, each smaller circle mixed over the last. The rim
      // is 4 pixels wide, so its alpha has already reached 1 where the ring begins, and only the
      // outermost edge is translucent.
      Color c = kInk.WithAlpha(Cover(kOuter - d));
      const float ringCover = Cover(kRing - d);
      if (ringCover > 0) {
        // Runs from 0 at the ring's top to 1 at its bottom: py = 5 gives 0, py = 128 gives 0.5 and
        // py = 251 gives 1.
        const float t = std::clamp((py - (kCentre.y - kRing)) / (2 * kRing), 0.0f, 1.0f);
        c = Mix(c, Mix(ringTop, ringBottom, t), ringCover);
      }
      // Fills a circle 3 pixels larger than the window. The sky then covers all but its border,
      // leaving a thin dark line between ring and portrait.
      if (const float k = Cover(kInner + 3 - d); k > 0) c = Mix(c, edge, k);
      if (const float k = Cover(kInner - d); k > 0) {
        const float t = std::clamp((py - (kCentre.y - kInner)) / (2 * kInner), 0.0f, 1.0f);
        Color sky = Mix(skyTop, skyBottom, t);
        // Alternate wedges of the sunburst are lighter, their sides a pixel soft.
        const float r = std::hypot(px - burst.x, py - burst.y);
        // The subtraction is reversed for y because py grows downwards while the angle is meant to
        // grow upwards; kTurn tilts the whole burst by 4 degrees.
        float angle = std::atan2(burst.y - py, px - burst.x) - kTurn;
        // fmod keeps the sign of its input, so two full turns are added first to make it positive.
        // For example, -90 degrees becomes 630 and then 270, which is wedge 12.
        angle = std::fmod(angle + 4 * engine::kPi, 2 * engine::kPi);
        const float f = angle / kWedge;
        const int wedge = static_cast<int>(f);
        // Distance to the nearer side of the wedge: the fraction times kWedge is an angle, and
        // times r an arc length in pixels. A fraction of 0.1 at r = 50 gives about 2 pixels, well
        // past the soft edge.
        const float inside = std::min(f - static_cast<float>(wedge), 1 - (f - static_cast<float>(wedge))) * kWedge * r;
        // Odd wedges use the negated distance, so both neighbours reach a cover of 0.5 at their
        // common side and the transition has no seam.
        const float rayCover = Cover(wedge % 2 == 0 ? inside : -inside);
        // The ray's alpha is used as the mixing amount and its colour made opaque, so the sky
        // itself stays opaque.
        sky = Mix(sky, Color{ray.r, ray.g, ray.b, 1}, ray.a * rayCover);
        c = Mix(c, sky, k);
      }
      // Overwrites instead of blending, so this has to be the first layer painted.
      pm.SetPixel(x, y, c);
    }
}

// Works in picture coordinates without kFigure, since it belongs to the ring. The ring's middle
// line is at (123 + 105) / 2 = 114, and the light arcs sit 2 pixels further out.
void BuildGloss(ShapeMesh& m) {
  // Gloss along the upper left of the ring, a shade at the lower right.
  AddArc(m, 0.5f * (kRing + kInner) + 2, 105, 165, 5, Color{1, 1, 1, 0.55f});
  AddArc(m, 0.5f * (kRing + kInner) + 2, 172, 180, 5, Color{1, 1, 1, 0.45f});
  AddArc(m, 0.5f * (kRing + kInner), -80, -10, 6, Color{0, 0, 0, 0.12f});
}

// ---------------------------------------------------------------- the rider

std::vector<Vector2> ShellOutline() {
  // The dome, then the jaw down to the chin bar's point.
  std::vector<Vector2> p;
  // The arc runs from -12 to 192 degrees, from about (200, 123) over the top to (56, 123). The jaw
  // points then go on from the left side to the right, so the polygon closes without crossing
  // itself.
  const Vector2 dome{128, 140};
  const Vector2 radii{74, 80};
  for (int i = 0; i <= 40; ++i) {
    const float a = (-12.0f + 204.0f * static_cast<float>(i) / 40.0f) * engine::kDeg2Rad;
    p.push_back(dome + Vector2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
  const Vector2 jaw[] = {{56, 108}, {62, 90},  {74, 74},  {92, 60},  {112, 49}, {128, 45},
                         {144, 49}, {164, 60}, {182, 74}, {194, 90}, {200, 108}};
  p.insert(p.end(), std::begin(jaw), std::end(jaw));
  return p;
}

// The upper half of an ellipse around (128, -6), peaking at y = 76. Draw uses it for the jersey's
// mask as well as its body, so both follow any change made here.
std::vector<Vector2> JerseyOutline() {
  std::vector<Vector2> p;
  for (int i = 0; i <= 40; ++i) {
    const float a = engine::kPi * static_cast<float>(i) / 40.0f;
    p.push_back({128 + std::cos(a) * 130, -6 + std::sin(a) * 82});
  }
  return p;
}

void BuildJersey(ShapeMesh& m, const Scheme& s) {
  const std::vector<Vector2> body = JerseyOutline();
  m.AddPolygon(body, Paint::Vertical(Lighten(s.jersey, 0.22f), Darken(s.jersey, 0.18f)), Outline{kLine, 4});
}

void BuildJerseyDetail(ShapeMesh& m, const Scheme& s) {
  // A trim that matches the jersey would be invisible, so it is replaced by dark ink on a bright
  // jersey and by white on any other.
  const Color trim = Same(s.trim, s.jersey) ? (Luma(s.jersey) > 0.6f ? kInk : Color::white()) : s.trim;
  // Shoulder stripes and the collar.
  for (float side : {-1.0f, 1.0f}) {
    // The stripes start outside the jersey, at x = -12 and x = 268, and rely on the jersey mask in
    // Draw to cut them at the shoulder.
    m.AddLine({128 + side * 140, 34}, {128 + side * 60, 78}, 10, trim);
    m.AddLine({128 + side * 140, 20}, {128 + side * 80, 52}, 4, trim.WithAlpha(0.85f));
  }
  const Vector2 collar[] = {{84, 80}, {172, 80}, {152, 60}, {128, 52}, {104, 60}};
  m.AddPolygon(collar, trim, Outline{kLine, 3});
  // The neck brace under the chin bar.
  m.AddEllipse({128, 66}, {46, 14}, Paint::Vertical(Color::Hex(0x5A616B), Color::Hex(0x2A2D34)), Outline{kLine, 3}, 48);
}

// Ten corners 36 degrees apart alternate between the outer and inner radius, giving five points.
// `degrees` is the direction of the first tip: 90 points straight up, 100 leans a little to the
// left.
void AddStar(ShapeMesh& m, Vector2 c, float outer, float inner, Color color, float degrees = 90) {
  std::vector<Vector2> p;
  for (int i = 0; i < 10; ++i) {
    const float a = (degrees + 36.0f * static_cast<float>(i)) * engine::kDeg2Rad;
    p.push_back(c + Vector2{std::cos(a), std::sin(a)} * (i % 2 == 0 ? outer : inner));
  }
  m.AddPolygon(p, color);
}

// Many of these shapes run far past the helmet. Draw masks them with the shell, so they only need
// to be right inside it.
void BuildPattern(ShapeMesh& m, const Scheme& s) {
  const Color c = s.stripe;
  // The second colour is the trim unless that would disappear against the shell or the stripe;
  // then it is a paler stripe.
  const Color second = Same(s.trim, s.helmet) || Same(s.trim, s.stripe) ? Lighten(s.stripe, 0.5f) : s.trim;
  switch (s.pattern) {
    case Pattern::CenterStripe:
      m.AddRoundedRect({112, 0, 32, 256}, 0, c);
      m.AddRoundedRect({104, 0, 4, 256}, 0, second);
      m.AddRoundedRect({148, 0, 4, 256}, 0, second);
      break;
    case Pattern::TwinStripes:
      m.AddRoundedRect({82, 0, 18, 256}, 0, c);
      m.AddRoundedRect({156, 0, 18, 256}, 0, c);
      m.AddRoundedRect({104, 0, 5, 256}, 0, second);
      m.AddRoundedRect({147, 0, 5, 256}, 0, second);
      break;
    case Pattern::Chevron: {
      const Vector2 upper[] = {{40, 230}, {128, 176}, {216, 230}};
      const Vector2 lower[] = {{40, 128}, {128, 66}, {216, 128}};
      m.AddStroke(upper, 20, c);
      m.AddStroke(lower, 16, c);
      const Vector2 thin[] = {{40, 104}, {128, 44}, {216, 104}};
      m.AddStroke(thin, 6, second);
      break;
    }
    case Pattern::Bolt: {
      const Vector2 bolt[] = {{84, 232}, {122, 232}, {106, 172}, {136, 172}, {78, 52}, {96, 142}, {64, 142}};
      m.AddPolygon(bolt, c, Outline{second, 3});
      const Vector2 bolt2[] = {{196, 150}, {176, 118}, {190, 118}, {166, 70}, {200, 124}, {186, 124}};
      m.AddPolygon(bolt2, c);
      break;
    }
    case Pattern::Flames: {
      // The flat base at y = 30 lies below the chin's lowest point at 45, so the mask hides it
      // together with its outline.
      const Vector2 flames[] = {{40, 30},   {40, 88},  {58, 76},   {68, 110}, {88, 84},  {102, 118}, {128, 92},
                                {154, 118}, {168, 84}, {188, 110}, {198, 76}, {216, 88}, {216, 30}};
      m.AddPolygon(flames, c, Outline{second, 3});
      break;
    }
    case Pattern::Checker:
      // Squares of 16 cover x from 32 to 224 and y from 172 to 220, and those with an even row
      // plus column are filled.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 12; ++col)
          if ((row + col) % 2 == 0)
            m.AddRoundedRect(
                {32.0f + 16.0f * static_cast<float>(col), 172.0f + 16.0f * static_cast<float>(row), 16, 16}, 0, c);
      m.AddRoundedRect({0, 96, 256, 10}, 0, c);
      m.AddRoundedRect({0, 84, 256, 4}, 0, second);
      break;
    case Pattern::Split:
      m.AddRoundedRect({0, 0, 128, 256}, 0, c);
      m.AddRoundedRect({124, 0, 8, 256}, 0, second);
      break;
    case Pattern::Tiger:
      for (int i = 0; i < 5; ++i) {
        // Five mirrored pairs at y = 70 to 206. The reach alternates, so the tips end at x = 100
        // and 156 in one pair and at 88 and 168 in the next.
        const float y = 70.0f + 34.0f * static_cast<float>(i);
        const float reach = i % 2 == 0 ? 46.0f : 34.0f;
        m.AddPolygon(std::vector<Vector2>{{40, y - 9}, {54 + reach, y + 4}, {40, y + 11}}, c);
        m.AddPolygon(std::vector<Vector2>{{216, y - 9}, {202 - reach, y + 4}, {216, y + 11}}, c);
      }
      m.AddPolygon(std::vector<Vector2>{{108, 226}, {148, 226}, {128, 184}}, c);
      break;
    case Pattern::Dots: {
      const Vector2 dots[] = {{80, 190}, {110, 206}, {148, 202}, {178, 184}, {66, 150}, {194, 148},
                              {70, 100}, {188, 98},  {98, 76},   {160, 76},  {128, 62}};
      for (std::size_t i = 0; i < std::size(dots); ++i) m.AddCircle(dots[i], i % 2 == 0 ? 10.0f : 7.0f, c, {}, 24);
      break;
    }
    case Pattern::Stars:
      AddStar(m, {82, 186}, 17, 7, c, 100);
      AddStar(m, {176, 188}, 14, 6, c, 80);
      AddStar(m, {66, 110}, 13, 5.5f, c, 95);
      AddStar(m, {190, 110}, 13, 5.5f, c, 85);
      AddStar(m, {128, 72}, 12, 5, c, 90);
      break;
  }
}

// Translucent light at the upper left and shade at the right and bottom. It has to be added after
// the pattern and the strap so that it tints them along with the shell.
void BuildShading(ShapeMesh& m) {
  m.AddEllipse({96, 184}, {30, 20}, Color{1, 1, 1, 0.30f}, {}, 48);
  m.AddEllipse({84, 196}, {10, 6}, Color{1, 1, 1, 0.45f}, {}, 24);
  m.AddEllipse({186, 104}, {44, 90}, Color{0, 0, 0, 0.14f}, {}, 48);
  m.AddEllipse({128, 52}, {80, 22}, Color{0, 0, 0, 0.10f}, {}, 48);
}

// Not masked by the shell, because the peak is wider than the helmet: it spans x from 46 to 210,
// the dome only 54 to 202.
void BuildFace(ShapeMesh& m, const Scheme& s) {
  const Color dark = kLine;
  // The goggles' strap across the shell is masked with it; here the frame, the lens and the peak.
  const Color frame = Luma(s.helmet) < 0.2f ? Color::Hex(0x3A3F47) : Color::Hex(0x23262C);
  m.AddRoundedRect({68, 110, 120, 50}, 22, frame, Outline{dark, 3});
  // The white shine strips would not show on a nearly white lens, so such a lens becomes light
  // blue.
  const Color lens = Luma(s.lens) > 0.85f ? Color::Hex(0x5EB6F0) : s.lens;
  m.AddRoundedRect({77, 118, 102, 34}, 15, Paint::Vertical(Lighten(lens, 0.45f), Darken(lens, 0.35f)));
  // Mirror shine across the lens.
  m.AddPolygon(std::vector<Vector2>{{92, 152}, {112, 152}, {92, 118}, {78, 118}, {77, 128}}, Color{1, 1, 1, 0.38f});
  m.AddPolygon(std::vector<Vector2>{{118, 152}, {126, 152}, {106, 118}, {98, 118}}, Color{1, 1, 1, 0.22f});
  // Nose cut-out at the bottom of the frame.
  m.AddPolygon(std::vector<Vector2>{{114, 108}, {142, 108}, {134, 122}, {122, 122}}, s.helmet, Outline{dark, 2});

  // The peak above the goggles, flaring out, in the shell's colour with the stripe along its lip and middle.
  const std::vector<Vector2> brim{{64, 168}, {192, 168}, {210, 194}, {172, 205}, {128, 209}, {84, 205}, {46, 194}};
  const Color peakEdge = Luma(s.helmet) < 0.2f ? Color::Hex(0x050608) : Darken(s.helmet, 0.55f);
  m.AddPolygon(brim, Paint::Vertical(Lighten(s.helmet, 0.25f), Darken(s.helmet, 0.1f)), Outline{peakEdge, 4});
  const Color band = Same(s.stripe, s.helmet) ? s.trim : s.stripe;
  // These corners follow the brim's slanted edges and must move with it. Its side is at x = 199
  // when y = 178, and its top edge falls from 209 at x = 128 to 205 at x = 172, so it is near
  // 207.5 at x = 145, where the middle band ends.
  m.AddPolygon(std::vector<Vector2>{{64, 168}, {192, 168}, {199, 178}, {57, 178}}, band);
  m.AddPolygon(std::vector<Vector2>{{116, 168}, {140, 168}, {145, 207.5f}, {111, 207.5f}}, band);
  const Vector2 ridge[] = {{72, 194}, {108, 201}};
  m.AddStroke(ridge, 4, Lighten(s.helmet, 0.6f).WithAlpha(0.8f));
  m.AddCircle({76, 178}, 4, Color::Hex(0xD4DBE2), Outline{dark, 1.5f}, 12);
  m.AddCircle({180, 178}, 4, Color::Hex(0xD4DBE2), Outline{dark, 1.5f}, 12);

  // Chin bar vents.
  m.AddRoundedRect({112, 56, 32, 22}, 8, Paint::Vertical(Color::Hex(0x3A3F47), Color::Hex(0x15171C)), Outline{dark, 2});
  // Three slats at y = 61, 67 and 73, inside the vent that spans 56 to 78.
  for (int i = 0; i < 3; ++i)
    m.AddLine({117, 61.0f + 6.0f * static_cast<float>(i)}, {139, 61.0f + 6.0f * static_cast<float>(i)}, 2,
              Color::Hex(0x6F7A86));
  for (float side : {-1.0f, 1.0f}) {
    m.AddLine({128 + side * 30, 92}, {128 + side * 40, 76}, 5, dark);
    m.AddLine({128 + side * 40, 98}, {128 + side * 50, 84}, 5, dark);
  }
}

// Spans the full width and is cut by the shell mask. The goggles' frame, drawn later from y = 110
// to 160, covers its middle, so it shows only at the sides of the helmet.
void BuildStrap(ShapeMesh& m, const Scheme& s) {
  const Color strap = Same(s.trim, s.helmet) ? kInk : s.trim;
  m.AddRoundedRect({0, 120, 256, 30}, 0, strap);
  m.AddRoundedRect({0, 120, 256, 3}, 0, Color{0, 0, 0, 0.25f});
  for (float x : {36.0f, 196.0f}) m.AddRoundedRect({x, 131, 24, 8}, 3, Color{1, 1, 1, 0.7f});
}

// Laid out in picture pixels, as Draw sets no kFigure on it. The dome's top at 220 ends up at 220
// * 0.84 + 30.48 = 215.3, so the band from 208 to 220 sits right across it. Changing kFigure means
// moving the crown by hand.
void BuildCrown(ShapeMesh& m) {
  const std::vector<Vector2> crown{{86, 210}, {170, 210}, {176, 248}, {152, 230}, {128, 254}, {104, 230}, {80, 248}};
  m.AddPolygon(crown, Paint::Vertical(Color::Hex(0xFFE27A), Color::Hex(0xE08E00)), Outline{Color::Hex(0x6B3E00), 4});
  m.AddRoundedRect({88, 208, 80, 12}, 5, Paint::Vertical(Color::Hex(0xFFD766), Color::Hex(0xD07E00)),
                   Outline{Color::Hex(0x6B3E00), 3});
  m.AddCircle({128, 222}, 5, Color::Hex(0xE04848), Outline{Color::Hex(0x6B3E00), 2}, 16);
  for (Vector2 tip : {Vector2{80, 248}, Vector2{128, 254}, Vector2{176, 248}})
    m.AddCircle(tip, 5, Color::Hex(0xFFF4C2), Outline{Color::Hex(0x6B3E00), 2}, 16);
}

// The race number on the jersey's chest, in the title font when it is installed.
void PaintNumber(Pixmap& pm, const Scheme& s) {
  const engine::TextBlock* block =
      engine::FontLibrary::Get().Layout(engine::FontFace::Title, 36, fmt::format("{}", s.number), 0, 0, 1.0f);
  // Without laid-out glyphs the portrait is simply finished without a number.
  if (!block || block->lines.empty() || !block->lines[0].fill) return;
  const engine::Texture& glyphs = *block->lines[0].fill;
  const Color ink = Luma(s.jersey) > 0.6f ? kInk : Color::white();
  // Mid chest, under the chin bar (picture pixels, y down).
  const Vector2 chest = kFigure.Apply({128, 17});
  // The layout has y up and the pixels y down: 17 on the grid becomes 0.84 * 17 + 30.48 = 44.76,
  // which is 211.24 from the top.
  const Vector2 centre{chest.x, kS - chest.y};
  const int x0 = static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(glyphs.width())));
  const int y0 = static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(glyphs.height())));
  // The number is assembled on a layer of its own so that Over can clip edge and ink together at
  // the round window.
  Pixmap text(pm.width(), pm.height());
  for (int y = 0; y < glyphs.height(); ++y)
    for (int x = 0; x < glyphs.width(); ++x) {
      // Only the glyph's alpha is read, from the low byte; the colour comes from `ink`. For the
      // edge, each covered pixel stamps a small disc of 21 faint dots, which add up to a dark
      // outline.
      const float a = static_cast<float>(glyphs.GetPixel(x, y) & 0xFFu) / 255.0f;
      if (a <= 0) continue;
      // A dark edge first, so the number reads on any jersey.
      for (int oy = -2; oy <= 2; ++oy)
        for (int ox = -2; ox <= 2; ++ox)
          if (ox * ox + oy * oy <= 5) text.BlendPixel(x0 + x + ox, y0 + y + oy, kLine.WithAlpha(a * 0.35f));
    }
  // A second pass over the glyphs, because stamping the edge in the same loop would darken ink
  // already laid down by neighbouring pixels.
  for (int y = 0; y < glyphs.height(); ++y)
    for (int x = 0; x < glyphs.width(); ++x) {
      const float a = static_cast<float>(glyphs.GetPixel(x, y) & 0xFFu) / 255.0f;
      if (a > 0) text.BlendPixel(x0 + x, y0 + y, ink.WithAlpha(a));
    }
  Over(pm, text, nullptr, true);
}

// The remainder of a negative number is negative in C++, hence the added count: -1 gives -1 + 20 =
// 19, while 23 gives 3.
int Wrap(int index) { return ((index % RiderIconArt::kCount) + RiderIconArt::kCount) % RiderIconArt::kCount; }

}  // namespace

engine::Pixmap RiderIconArt::Draw(int index) {
  index = Wrap(index);
  const Scheme s = SchemeOf(index);
  Pixmap pm(kSize, kSize);

  PaintBadge(pm, s);
  ShapeMesh gloss;
  BuildGloss(gloss);
  // Not clipped, since the gloss lies on the ring, outside the window.
  Over(pm, Bake(gloss), nullptr, false);

  ShapeMesh jersey, jerseyMask, jerseyDetail;
  // Body, mask and details need the same transform, or the mask would cut in the wrong place.
  for (ShapeMesh* m : {&jersey, &jerseyMask, &jerseyDetail}) m->SetTransform(kFigure);
  BuildJersey(jersey, s);
  jerseyMask.AddPolygon(JerseyOutline(), Color::white());
  BuildJerseyDetail(jerseyDetail, s);
  const Pixmap jerseyCover = Bake(jerseyMask);
  Over(pm, Bake(jersey), nullptr, true);
  // Comes after the jersey and before its details, so the collar and the neck brace lie over the
  // number wherever they meet.
  PaintNumber(pm, s);
  Over(pm, Bake(jerseyDetail), &jerseyCover, true);

  // The pattern, the goggles' strap and the shading are all masked by the shell: one picture.
  ShapeMesh shell, shellMask, onShell, face;
  for (ShapeMesh* m : {&shell, &shellMask, &onShell, &face}) m->SetTransform(kFigure);
  const std::vector<Vector2> outline = ShellOutline();
  shell.AddPolygon(outline, Paint::Vertical(Lighten(s.helmet, 0.12f), Darken(s.helmet, 0.1f)),
                   Outline{Luma(s.helmet) < 0.2f ? Color::Hex(0x050608) : kLine, 5});
  shellMask.AddPolygon(outline, Color::white());
  // The order within this mesh matters: the strap crosses the pattern and the shading falls on
  // both. Baking them together also means only one masked blend.
  BuildPattern(onShell, s);
  BuildStrap(onShell, s);
  BuildShading(onShell);
  BuildFace(face, s);
  const Pixmap shellCover = Bake(shellMask);
  Over(pm, Bake(shell), nullptr, true);
  Over(pm, Bake(onShell), &shellCover, true);
  Over(pm, Bake(face), nullptr, true);

  if (index == kPlayer) {
    ShapeMesh crown;
    BuildCrown(crown);
    // Drawn last and without the window clip, so the crown can reach over the ring.
    Over(pm, Bake(crown), nullptr, false);
  }
  return pm;
}

engine::Sprite RiderIconArt::Get(int index) {
  // Wrapping before the lookup lets equivalent indices such as 5 and 25 share one entry and limits
  // the map to 20 keys.
  index = Wrap(index);
  // Weak entries: the cache shares a picture while it is shown and never keeps one alive by itself.
  static std::map<int, std::weak_ptr<const engine::Texture>> cache;
  // Gives an empty handle both for an index not seen before and for a texture already released, so
  // both cases lead to a new drawing.
  engine::TextureHandle texture = cache[index].lock();
  if (!texture) {
    texture = Draw(index).ToTexture(engine::FilterMode::Bilinear, "ridericon" + std::to_string(index));
    // Stores a weak reference only; the local handle keeps the texture alive until the sprite has
    // been created from it.
    cache[index] = texture;
  }
  return engine::Sprite::Create(texture);
}

}  // namespace game
