/*
 * Paints the interface icons in code on pixel canvases whose y axis points down. Draw picks the
 * painter for a kind and returns the bare glyph; Get wraps that in a drop shadow and registers the
 * work with LazyArt under a key for the kind. The size Get announces comes from Aspect, so it has
 * to agree with the canvas the painter creates.
 */
#include "art/ui/IconArt.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/LazyArt.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Pixmap;
using engine::Vector2;

constexpr int kSize = 256;
const Color kInk = Color::white();

// With y pointing down, angles grow clockwise: 0 is right, 90 is down and -90 is the top.
Vector2 Polar(Vector2 centre, float radius, float degrees) {
  float a = degrees * engine::kDeg2Rad;
  return centre + Vector2{std::cos(a), std::sin(a)} * radius;
}

Pixmap DrawPause() {
  Pixmap pm(kSize, kSize);
  pm.FillRoundedRect(64, 50, 48, 156, 16, kInk);
  pm.FillRoundedRect(144, 50, 48, 156, 16, kInk);
  return pm;
}

Pixmap DrawPlay() {
  Pixmap pm(kSize, kSize);
  pm.FillRoundedTriangle({78, 40}, {78, 216}, {218, 128}, 18, kInk);
  return pm;
}

Pixmap DrawRetry() {
  Pixmap pm(kSize, kSize);
  Vector2 c{128, 136};
  float r = 80;
  constexpr float kEnd = 268;  // screen angles, y down: the arc runs clockwise from the right to the top
  pm.Arc(c, r, -10, kEnd, 32, kInk);
  float a = kEnd * engine::kDeg2Rad;
  // The direction of travel at the arc's end. At 268 degrees it points almost straight right, so
  // the arrow head continues the clockwise turn.
  Vector2 tangent{-std::sin(a), std::cos(a)};
  Vector2 normal{std::cos(a), std::sin(a)};
  Vector2 base = Polar(c, r, kEnd);
  pm.FillRoundedTriangle(base + normal * 46, base - normal * 46, base + tangent * 58, 6, kInk);
  return pm;
}

Pixmap DrawHome() {
  Pixmap pm(kSize, kSize);
  pm.FillRoundedRect(164, 46, 30, 64, 6, kInk);
  pm.FillRoundedTriangle({128, 24}, {14, 132}, {242, 132}, 12, kInk);
  pm.FillRoundedRect(50, 112, 156, 116, 16, kInk);
  // Shapes on a separate canvas act as a mask: erasing with it leaves a see-through opening. The
  // door runs down to 246, past the wall's end at 228, so its rounded lower corners fall outside
  // and the opening is square at the foot.
  Pixmap door(kSize, kSize);
  door.FillRoundedRect(106, 156, 44, 90, 12, Color::white());
  pm.Erase(door);
  return pm;
}

Pixmap DrawCoin() {
  Pixmap pm(kSize, kSize);
  Vector2 c{128, 128};
  pm.FillCircle(c.x, c.y, 118, Color::Hex(0xE08E00));
  // Raised by 4 and larger by 4 than the next disc, so the two meet at y = 228 at the bottom while
  // a light crescent 8 pixels high shows at the top.
  pm.FillCircle(c.x, c.y - 4, 104, Color::Hex(0xFFD766));
  pm.FillCircle(c.x, c.y, 100, Color::Hex(0xFFC83D));
  pm.FillRing(c.x, c.y, 72, 84, Color::Hex(0xF0A21E));
  // An embossed bar in the middle, like a coin's stamp.
  pm.FillRoundedRect(110, 78, 36, 100, 18, Color::Hex(0xE89A12));
  pm.FillRoundedRect(114, 82, 28, 88, 14, Color::Hex(0xFFD766));
  pm.Arc(c, 90, 200, 250, 14, Color{1, 1, 1, 0.85f});
  pm.FillCircle(c.x - 20, c.y - 94, 7, Color{1, 1, 1, 0.85f});
  return pm;
}

Pixmap DrawLock() {
  Pixmap pm(kSize, kSize);
  pm.FillRing(128, 104, 44, 72, kInk);
  // Cuts the ring to an arch. This must come before the legs and the body are drawn, or it would
  // erase them too. The legs start at 96, above the cut at 104, and end at 126, inside the body,
  // so no gap shows at either joint.
  Pixmap lower(kSize, kSize);
  lower.FillRect(0, 104, kSize, kSize - 104, Color::white());
  pm.Erase(lower);
  pm.FillRoundedRect(56, 96, 28, 30, 4, kInk);
  pm.FillRoundedRect(172, 96, 28, 30, 4, kInk);
  pm.FillRoundedRect(36, 116, 184, 124, 28, kInk);
  Pixmap hole(kSize, kSize);
  hole.FillCircle(128, 166, 20, Color::white());
  hole.FillRoundedRect(117, 170, 22, 42, 9, Color::white());
  pm.Erase(hole);
  return pm;
}

Pixmap DrawStar() {
  Pixmap pm(kSize, kSize);
  Vector2 c{128, 138};
  // Ten corners, 36 degrees apart from the top, alternate between the outer radius 106 and the
  // inner 46.
  std::vector<Vector2> points;
  for (int i = 0; i < 10; ++i)
    points.push_back(Polar(c, i % 2 == 0 ? 106.0f : 46.0f, -90.0f + 36.0f * static_cast<float>(i)));
  pm.FillPolygon(points, kInk);
  // Rounded tips.
  Pixmap rim(kSize, kSize);
  for (int i = 0; i < 10; ++i) rim.Line(points[i], points[(i + 1) % 10], 12, Color::white());
  // Keeps the stronger coverage of fill and outline at each pixel instead of blending, so their
  // soft edges do not add up. The stroke of width 12 pushes the edge out by about 6.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (float a = rim.GetPixel(x, y).a; a > pm.GetPixel(x, y).a) pm.SetPixel(x, y, kInk.WithAlpha(a));
  return pm;
}

Pixmap DrawVideo() {
  Pixmap pm(kSize, kSize);
  pm.FillCircle(64, 66, 34, kInk);
  pm.FillCircle(136, 66, 34, kInk);
  pm.FillRoundedRect(18, 100, 152, 112, 24, kInk);
  pm.FillRoundedTriangle({150, 156}, {238, 104}, {238, 208}, 12, kInk);
  Pixmap reels(kSize, kSize);
  reels.FillCircle(64, 66, 12, Color::white());
  reels.FillCircle(136, 66, 12, Color::white());
  pm.Erase(reels);
  return pm;
}

Pixmap DrawClose() {
  Pixmap pm(kSize, kSize);
  pm.Line({66, 66}, {190, 190}, 44, kInk);
  pm.Line({190, 66}, {66, 190}, 44, kInk);
  return pm;
}

Pixmap DrawSnowflake() {
  Pixmap pm(kSize, kSize);
  Vector2 c{128, 128};
  for (int arm = 0; arm < 6; ++arm) {
    float a = -90.0f + 60.0f * static_cast<float>(arm);
    Vector2 tip = Polar(c, 104, a);
    pm.Line(c, tip, 20, kInk);
    for (float along : {50.0f, 80.0f}) {
      Vector2 root = Polar(c, along, a);
      // The branches nearer the centre are longer, and each pair leans 50 degrees to either side
      // of its arm.
      float branch = along < 60 ? 34.0f : 24.0f;
      pm.Line(root, Polar(root, branch, a - 50), 16, kInk);
      pm.Line(root, Polar(root, branch, a + 50), 16, kInk);
    }
    pm.FillCircle(tip.x, tip.y, 13, kInk);
  }
  pm.FillCircle(c.x, c.y, 26, kInk);
  return pm;
}

Pixmap DrawArrow() {
  Pixmap pm(kSize, kSize);
  pm.FillRoundedRect(20, 98, 132, 60, 20, kInk);
  pm.FillRoundedTriangle({116, 26}, {116, 230}, {240, 128}, 14, kInk);
  return pm;
}

Pixmap DrawSpinner() {
  Pixmap pm(kSize, kSize);
  Vector2 c{128, 128};
  constexpr int kSegments = 40;
  constexpr float kSweep = 300;
  for (int i = 0; i < kSegments; ++i) {
    float t0 = static_cast<float>(i) / kSegments, t1 = static_cast<float>(i + 1) / kSegments;
    // The tail fades out behind the head.
    Pixmap segment(kSize, kSize);
    // Each of the 40 pieces spans 7.5 degrees, clockwise from the top, and together they leave 60
    // degrees of the circle open.
    segment.Arc(c, 92, -90 + kSweep * t0, -90 + kSweep * t1, 28, Color::white());
    // Opacity grows with the square of the position: about 0.31 halfway round and 1 at the head.
    float alpha = 0.08f + 0.92f * t1 * t1;
    // Takes the larger opacity where neighbouring pieces overlap; blending them would leave
    // brighter spots at the joints.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (float cover = segment.GetPixel(x, y).a; cover > 0 && pm.GetPixel(x, y).a < alpha * cover)
          pm.SetPixel(x, y, kInk.WithAlpha(alpha * cover));
  }
  return pm;
}

Pixmap DrawBike() {
  // The one canvas that is not square. Its width must match the 384 in Aspect.
  Pixmap pm(384, kSize);
  const Vector2 rear{84, 184}, front{302, 184};
  for (Vector2 w : {rear, front}) {
    pm.FillRing(w.x, w.y, 40, 62, kInk);
    pm.FillCircle(w.x, w.y, 14, kInk);
  }
  pm.Line(rear, {196, 170}, 18, kInk);             // swing arm
  pm.Line(front, {256, 78}, 18, kInk);             // fork
  pm.Line({256, 78}, {226, 64}, 14, kInk);         // handlebar
  pm.FillRoundedRect(160, 136, 74, 56, 14, kInk);  // engine
  pm.FillRoundedRect(176, 88, 92, 40, 18, kInk);   // tank
  pm.FillRoundedRect(96, 96, 96, 24, 12, kInk);    // seat
  pm.Line({104, 112}, {40, 120}, 16, kInk);        // tail
  pm.Line({246, 104}, {330, 122}, 16, kInk);       // front fender
  pm.Line({196, 170}, {240, 104}, 16, kInk);       // frame
  return pm;
}

// Lays a dark copy of the glyph 7 pixels lower, at 32% of its opacity, then blends the glyph over
// it. The output keeps the input's size, so ink in the last seven rows casts no shadow. The first
// rows look up negative y values, which GetPixel has to accept.
Pixmap Shadowed(const Pixmap& glyph) {
  constexpr int kDrop = 7;
  Pixmap out(glyph.width(), glyph.height());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (float a = glyph.GetPixel(x, y - kDrop).a; a > 0) out.SetPixel(x, y, Color{0.03f, 0.05f, 0.12f, 0.32f * a});
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (Color c = glyph.GetPixel(x, y); c.a > 0) out.BlendPixel(x, y, c);
  return out;
}

}  // namespace

engine::Pixmap IconArt::Draw(IconKind kind) {
  switch (kind) {
    case IconKind::Pause:
      return DrawPause();
    case IconKind::Play:
      return DrawPlay();
    case IconKind::Retry:
      return DrawRetry();
    case IconKind::Home:
      return DrawHome();
    case IconKind::Coin:
      return DrawCoin();
    case IconKind::Lock:
      return DrawLock();
    case IconKind::Star:
      return DrawStar();
    case IconKind::Video:
      return DrawVideo();
    case IconKind::Close:
      return DrawClose();
    case IconKind::Snowflake:
      return DrawSnowflake();
    case IconKind::Arrow:
      return DrawArrow();
    case IconKind::ArrowDown:
      // The arrow is painted pointing right, and each quarter turn goes clockwise: one gives down,
      // two left, three up.
      return DrawArrow().Turned(1);
    case IconKind::ArrowLeft:
      return DrawArrow().Turned(2);
    case IconKind::ArrowUp:
      return DrawArrow().Turned(3);
    case IconKind::Spinner:
      return DrawSpinner();
    case IconKind::Bike:
      return DrawBike();
    case IconKind::None:
      break;
  }
  // None, or a value outside the enum, yields a single pixel rather than an empty picture.
  return Pixmap(1, 1);
}

// Width over height: 384 / 256 = 1.5 for the bike.
float IconArt::Aspect(IconKind kind) { return kind == IconKind::Bike ? 384.0f / kSize : 1.0f; }

// None gives a default sprite and registers nothing. For the rest the key holds the enum's number,
// so each kind has its own entry. The painter captures the kind by value, so it can run after this
// call has returned.
engine::Sprite IconArt::Get(IconKind kind) {
  if (kind == IconKind::None) return {};
  return engine::Sprite::Create(LazyArt::Kept("icon" + std::to_string(static_cast<int>(kind)),
                                              static_cast<int>(Aspect(kind) * kSize), kSize,
                                              [kind] { return Shadowed(IconArt::Draw(kind)); }));
}

}  // namespace game
