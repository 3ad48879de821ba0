/*
 * Paints the flags by laying filled bands, polygons, discs and lines over one another, so in each
 * painter the later shapes cover the earlier ones. Get asks LazyArt for a shared texture and
 * leaves it a painter that calls Draw when something first shows it. Draw starts from a white
 * picture, sends the flag through Paint to Bands or to a painter of its own, and lays the dark
 * frame on last, over the finished flag. Picture y runs downwards, and most measures are fractions
 * of the picture's size.
 */
#include "art/FlagArt.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/LazyArt.hpp"

namespace game {

using engine::Color;
using engine::Pixmap;
using engine::Vector2;

namespace {

constexpr int kW = FlagArt::kWidth;
constexpr int kH = FlagArt::kHeight;
constexpr float kWf = static_cast<float>(kW);
constexpr float kHf = static_cast<float>(kH);

Color Hex(std::uint32_t rgb) { return Color::Hex(rgb); }

// Bands from top to bottom (or left to right), sized by their weights.
void Bands(Pixmap& p, std::initializer_list<std::pair<std::uint32_t, int>> bands, bool vertical) {
  // The weights must add up to more than zero: the total is the divisor below. An empty list
  // paints nothing, since the loop that divides does not run.
  int total = 0;
  for (const auto& band : bands) total += band.second;
  const int length = vertical ? kW : kH;
  int start = 0, weight = 0;
  for (const auto& [rgb, share] : bands) {
    weight += share;
    // Each end is worked out from the running weight and not by adding rounded sizes, so the bands
    // meet without gaps and the last one ends exactly at the edge. Three equal bands over 160
    // pixels end at 53, 106 and 160; weights 1, 2, 1 end at 40, 120 and 160.
    const int end = length * weight / total;
    if (vertical)
      p.FillRect(start, 0, end - start, kH, Hex(rgb));
    else
      p.FillRect(0, start, kW, end - start, Hex(rgb));
    start = end;
  }
}

// A five-pointed star about `centre`, one point towards `pointing` degrees (0 = up, clockwise).
void Star(Pixmap& p, Vector2 centre, float radius, Color c, float pointing = 0) {
  // Ten corners, 36 degrees apart, alternate between the tips (even i) and the notches (odd i). A
  // notch at 0.382 of the radius is what makes the edges of a regular five-pointed star run
  // straight from tip to tip.
  std::array<Vector2, 10> points;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? radius : radius * 0.382f;
    const float a = (pointing + static_cast<float>(i) * 36.0f) * std::numbers::pi_v<float> / 180.0f;
    // Sine goes to x and cosine is taken off y, so angle 0 points up in a picture whose y runs
    // down, and growing angles turn clockwise.
    points[static_cast<std::size_t>(i)] = {centre.x + r * std::sin(a), centre.y - r * std::cos(a)};
  }
  p.FillPolygon(points, c);
}

void Usa(Pixmap& p) {
  for (int i = 0; i < 13; ++i) {
    // The bottom of one stripe is the same expression as the top of the next, so rounding leaves
    // no gap: the stripes start at 0, 12, 24, 36, 49 and are 12 or 13 pixels tall.
    const int top = kH * i / 13, bottom = kH * (i + 1) / 13;
    p.FillRect(0, top, kW, bottom - top, Hex(i % 2 == 0 ? 0xB22234 : 0xFFFFFF));
  }
  // The canton is 96 x 86 pixels. Its height is rounded like the stripes' edges, so it ends
  // exactly where the seventh stripe does.
  const int cantonW = kW * 2 / 5, cantonH = kH * 7 / 13;
  p.FillRect(0, 0, cantonW, cantonH, Hex(0x3C3B6E));
  const float dx = static_cast<float>(cantonW) / 12.0f, dy = static_cast<float>(cantonH) / 10.0f;
  for (int row = 0; row < 9; ++row)
    for (int col = row % 2; col < 12; col += 2)
      Star(p, {dx * (static_cast<float>(col) + 0.5f), dy * (static_cast<float>(row) + 1.0f)}, dy * 0.62f,
           Color::white());
}

void Uk(Pixmap& p) {
  p.Fill(Hex(0x012169));
  const Color white = Color::white(), red = Hex(0xC8102E);
  // Order matters here: white diagonals, red diagonals, then the white cross and the red one, so
  // that the upright cross hides the middle of the diagonals.
  p.Line({0, 0}, {kWf, kHf}, kHf * 0.2f, white).Line({0, kHf}, {kWf, 0}, kHf * 0.2f, white);
  p.Line({0, 0}, {kWf, kHf}, kHf * 0.066f, red).Line({0, kHf}, {kWf, 0}, kHf * 0.066f, red);
  p.FillRect(0, kH / 3, kW, kH / 3, white).FillRect(kW / 2 - kH / 6, 0, kH / 3, kH, white);
  // The red bars, 32 pixels wide, lie inside the white ones of 53 and leave a white border of 10
  // or 11 pixels on either side.
  p.FillRect(0, kH * 2 / 5, kW, kH / 5, red).FillRect(kW / 2 - kH / 10, 0, kH / 5, kH, red);
}

void Turkey(Pixmap& p) {
  const Color red = Hex(0xE30A17);
  p.Fill(red);
  const float cx = kWf * 0.36f, cy = kHf * 0.5f;
  // The crescent is a white disc of radius 40 with a red one of radius 32 laid over it, 10 pixels
  // further right. The red disc reaches 2 pixels past the white one's right edge, which opens the
  // crescent there, and leaves 18 pixels of white at the left.
  p.FillCircle(cx, cy, kHf * 0.25f, Color::white()).FillCircle(cx + kHf * 0.0625f, cy, kHf * 0.2f, red);
  // Drawn after the red disc, which would otherwise cover the tip that points left into the
  // crescent.
  Star(p, {cx + kHf * 0.3f, cy}, kHf * 0.125f, Color::white(), -90);
}

// The white band across Brazil's globe: an arc kept inside the disc.
void BrazilBand(Pixmap& p, Vector2 centre, float radius) {
  // The arc gets a picture of its own, because cutting it to the disc's shape in p would also
  // change the flag already painted there.
  Pixmap band(kW, kH), disc(kW, kH);
  // With the disc's radius of 40, this circle of radius 98 is centred 88 pixels below the disc's
  // centre, so it crosses the disc as a shallow curve whose top is 10 pixels above that centre.
  band.Arc({centre.x - radius * 0.2f, centre.y + radius * 2.2f}, radius * 2.45f, -125, -55, radius * 0.2f,
           Color::white());
  disc.FillCircle(centre.x, centre.y, radius, Color::white());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color c = band.GetPixel(x, y);
      // Multiplying the two alphas clears the arc outside the disc and keeps the disc's soft edge:
      // half covered by both gives a quarter.
      c.a *= disc.GetPixel(x, y).a;
      band.SetPixel(x, y, c);
    }
  p.BlendMask(band, Color::white());
}

void Brazil(Pixmap& p) {
  p.Fill(Hex(0x009C3B));
  const std::array<Vector2, 4> rhombus{
      {{kWf * 0.5f, kHf * 0.09f}, {kWf * 0.915f, kHf * 0.5f}, {kWf * 0.5f, kHf * 0.91f}, {kWf * 0.085f, kHf * 0.5f}}};
  p.FillPolygon(rhombus, Hex(0xFFDF00));
  const Vector2 centre{kWf * 0.5f, kHf * 0.5f};
  const float radius = kHf * 0.25f;
  p.FillCircle(centre.x, centre.y, radius, Hex(0x002776));
  BrazilBand(p, centre, radius);
}

void India(Pixmap& p) {
  Bands(p, {{0xFF9933, 1}, {0xFFFFFF, 1}, {0x138808, 1}}, false);
  const Color navy = Hex(0x000080);
  const float cx = kWf * 0.5f, cy = kHf * 0.5f, r = kHf * 0.14f;
  p.FillRing(cx, cy, r * 0.82f, r, navy).FillCircle(cx, cy, r * 0.2f, navy);
  // Twelve lines through the centre, 15 degrees apart, make 24 spokes. They run to 0.85 of the
  // radius, just past the ring's inner edge at 0.82, so no gap shows between spoke and ring.
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 12.0f;
    const Vector2 d{std::cos(a) * r * 0.85f, std::sin(a) * r * 0.85f};
    p.Line({cx - d.x, cy - d.y}, {cx + d.x, cy + d.y}, 1.6f, navy);
  }
}

// A plain globe for a rider who has not picked a country yet.
void Unknown(Pixmap& p) {
  p.VerticalGradient(Hex(0x5A6B8C), Hex(0x3E4C68));
  const Color line = Color::white().WithAlpha(0.85f);
  const float cx = kWf * 0.5f, cy = kHf * 0.5f, r = kHf * 0.32f;
  p.FillRing(cx, cy, r - 5, r, line);
  p.Line({cx - r, cy}, {cx + r, cy}, 4, line).Line({cx, cy - r}, {cx, cy + r}, 4, line);
  // Each meridian is part of a larger circle centred on the far side: 1.1 r to the right less a
  // radius of 1.5 r puts its bulge 0.4 r left of the middle, and the other mirrors it.
  p.Arc({cx + r * 1.1f, cy}, r * 1.5f, 145, 215, 4, line).Arc({cx - r * 1.1f, cy}, r * 1.5f, -35, 35, 4, line);
}

void Paint(Pixmap& p, Flag flag) {
  switch (flag) {
    case Flag::usa:
      return Usa(p);
    case Flag::uk:
      return Uk(p);
    case Flag::germany:
      return Bands(p, {{0x000000, 1}, {0xDD0000, 1}, {0xFFCE00, 1}}, false);
    case Flag::france:
      return Bands(p, {{0x0055A4, 1}, {0xFFFFFF, 1}, {0xEF4135, 1}}, true);
    case Flag::spain:
      return Bands(p, {{0xAA151B, 1}, {0xF1BF00, 2}, {0xAA151B, 1}}, false);
    case Flag::italy:
      return Bands(p, {{0x009246, 1}, {0xFFFFFF, 1}, {0xCE2B37, 1}}, true);
    case Flag::brazil:
      return Brazil(p);
    case Flag::turkey:
      return Turkey(p);
    case Flag::poland:
      return Bands(p, {{0xFFFFFF, 1}, {0xDC143C, 1}}, false);
    case Flag::indonesia:
      return Bands(p, {{0xCE1126, 1}, {0xFFFFFF, 1}}, false);
    case Flag::russia:
      return Bands(p, {{0xFFFFFF, 1}, {0x0039A6, 1}, {0xD52B1E, 1}}, false);
    case Flag::india:
      return India(p);
    case Flag::unknown:
      return Unknown(p);
  }
  // Reached only by a value outside the enum, such as a number cast to Flag; it gets the globe
  // too.
  Unknown(p);
}

}  // namespace

engine::Pixmap FlagArt::Draw(Flag flag) {
  Pixmap p(kW, kH, Color::white());
  Paint(p, flag);
  const Color frame = Hex(0x0B1226).WithAlpha(0.55f);
  p.FillRect(0, 0, kW, 2, frame).FillRect(0, kH - 2, kW, 2, frame);
  // The side strips start below the top strip and stop above the bottom one, so the see-through
  // frame colour is not laid twice on the corners.
  p.FillRect(0, 2, 2, kH - 4, frame).FillRect(kW - 2, 2, 2, kH - 4, frame);
  return p;
}

// The key is the enum's number, "flag0" for usa, so flags share a texture exactly when they are
// the same value. The painter holds the flag by value because it runs after this call has
// returned.
engine::Sprite FlagArt::Get(Flag flag) {
  // Painted when first drawn: most menu visits show one flag, if any.
  return engine::Sprite::Create(
      LazyArt::Kept("flag" + std::to_string(static_cast<int>(flag)), kWidth, kHeight, [flag] { return Draw(flag); }));
}

}  // namespace game
