/*
 * Turns a prop's kind into a mesh of simple shapes and draws it. The constructor parses the kind,
 * and the first Draw calls Build, which hands the mesh to the one builder function for that kind.
 * Builders work in local units with y up and the foot near the origin, and later shapes cover
 * earlier ones, so the order of their calls matters. The varied builders take their randomness
 * from Hash01 with the prop's seed, so they repeat for the same seed. Waving cloth and text are
 * left out of that mesh and are drawn anew on each Draw.
 */
#include "art/PropDrawable.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

#include "art/ArtColor.hpp"
#include "art/ArtMath.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

using Kind = PropDrawable::Kind;

// Outline width in local units for a prop's main shapes; smaller parts pass thinner values of
// their own.
constexpr float kLine = 0.035f;

// Strips separators and lowers case, so "Bridge_Post", "bridge post" and "bridge-post" all become
// "bridgepost".
std::string Normalised(const std::string& s) {
  std::string out;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (char c : s)
    if (c != '_' && c != '-' && c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// Points along a quadratic curve.
std::vector<Vector2> Curve(Vector2 a, Vector2 control, Vector2 b, int n) {
  std::vector<Vector2> out;
  // Gives n + 1 points with both ends exact: t = 0 yields a and t = 1 yields b. At t = 0.5 the
  // weights are 0.25, 0.5 and 0.25. n must be at least 1, as it is the divisor.
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    out.push_back(a * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + b * (t * t));
  }
  return out;
}

// A leaf around a spine, widest in the middle.
std::vector<Vector2> Leaf(const std::vector<Vector2>& spine, float width) {
  // Index of the last spine point. The spine needs two points or more, since side() divides by n.
  const int n = static_cast<int>(spine.size()) - 1;
  std::vector<Vector2> out;
  auto side = [&](int i, float sign) {
    // Direction from the previous point to the next one. Clamping the indices makes the two ends
    // use their single neighbour instead of reading outside the spine.
    const Vector2 d = (spine[static_cast<std::size_t>(std::min(i + 1, n))] -
                       spine[static_cast<std::size_t>(std::max(i - 1, 0))]).normalized();
    // The sine is 0 at both ends and 1 halfway, and 0.004 keeps the tips from closing completely.
    // With width 0.22 and n = 8, point 4 is pushed out by 0.224 on each side.
    const float w = width * std::sin(static_cast<float>(i) / static_cast<float>(n) * engine::kPi) + 0.004f;
    return spine[static_cast<std::size_t>(i)] + Vector2{-d.y, d.x} * (w * sign);
  };
  // Out along one side and back along the other, so the 2(n + 1) points form one closed outline.
  for (int i = 0; i <= n; ++i) out.push_back(side(i, 1));
  for (int i = n; i >= 0; --i) out.push_back(side(i, -1));
  return out;
}

void BuildCactus(ShapeMesh& m, std::uint32_t seed) {
  const Color light = Color::Hex(0x72B851), dark = Color::Hex(0x3D8035), ink = Color::Hex(0x22501E);
  const Outline line{ink, kLine};
  const Paint skin = Paint::Along({1, 0}, dark, light);
  const float h = 2.1f + 0.5f * Hash01(1, seed), r = 0.19f;
  // Heights at which the arms leave the trunk, as shares of h, so they keep their place on short
  // and tall plants alike.
  const float leftY = h * (0.38f + 0.1f * Hash01(2, seed)), rightY = h * (0.5f + 0.1f * Hash01(3, seed));
  // Arms: out, then up.
  m.AddCapsule({-0.05f, leftY}, {-0.55f, leftY}, 0.12f, 0.12f, skin, line);
  m.AddCapsule({-0.55f, leftY}, {-0.55f, leftY + 0.65f}, 0.12f, 0.11f, skin, line);
  m.AddCapsule({0.05f, rightY}, {0.5f, rightY}, 0.11f, 0.11f, skin, line);
  m.AddCapsule({0.5f, rightY}, {0.5f, rightY + 0.5f}, 0.11f, 0.1f, skin, line);
  // The trunk comes after the arms so that it covers their inner ends. Its top centre is at h - r,
  // which puts the crown close to h.
  m.AddCapsule({0, -0.05f}, {0, h - r}, r, r * 0.92f, skin, line);
  // Ribs and a few spines.
  m.AddLine({-0.07f, 0.1f}, {-0.07f, h - 0.3f}, 0.025f, Lighten(light, 0.25f));
  m.AddLine({0.08f, 0.1f}, {0.08f, h - 0.3f}, 0.02f, dark);
  m.AddLine({-0.55f, leftY + 0.1f}, {-0.55f, leftY + 0.6f}, 0.018f, Lighten(light, 0.25f));
  m.AddLine({0.5f, rightY + 0.08f}, {0.5f, rightY + 0.45f}, 0.018f, Lighten(light, 0.25f));
  // Spines alternate left and right and run from y = 0.35 to h - 0.35; the divisor 5 is the index
  // of the last one.
  for (int i = 0; i < 6; ++i) {
    const float y = 0.35f + (h - 0.7f) * static_cast<float>(i) / 5.0f;
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    m.AddLine({side * r, y}, {side * (r + 0.07f), y + 0.04f}, 0.012f, Color::Hex(0xF4F1E0));
  }
  // A flower on top.
  m.AddCircle({0.03f, h - 0.02f}, 0.08f, Color::Hex(0xFF6F9E), Outline{Color::Hex(0xB23A66), 0.02f}, 12);
  m.AddCircle({0.03f, h - 0.02f}, 0.03f, Color::Hex(0xFFE066), {}, 8);
}

// Desert and jungle are named; any other theme gets the last, bluish grey.
Color RockColour(LevelTheme theme) {
  return theme == LevelTheme::desert ? Color::Hex(0xB57C55)
         : theme == LevelTheme::jungle ? Color::Hex(0x858C86)
                                       : Color::Hex(0x9DAABB);
}

// Walks nine points round an ellipse, jitters each radius and flattens the bottom. The same points
// are then reused for the highlight and for the snow or moss on top.
void BuildRock(ShapeMesh& m, LevelTheme theme, std::uint32_t seed) {
  const Color rock = RockColour(theme);
  const float w = 0.7f + 0.35f * Hash01(1, seed), h = 0.55f + 0.35f * Hash01(2, seed);
  std::vector<Vector2> pts;
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    const float a = engine::kPi * 2.0f * static_cast<float>(i) / n;
    // Keys start at 10 so that they stay clear of keys 1 and 2, which set the width and height.
    const float k = 0.8f + 0.3f * Hash01(10 + i, seed);
    Vector2 p{std::cos(a) * w * k, std::sin(a) * h * k + h * 0.55f};
    // Points below the ground are pulled up to -0.08, which gives a flat base set slightly into
    // the ground.
    p.y = std::max(-0.08f, p.y);
    pts.push_back(p);
  }
  m.AddPolygon(pts, Paint::Vertical(Lighten(rock, 0.12f), Darken(rock, 0.2f)), Outline{Darken(rock, 0.55f), kLine});
  std::vector<Vector2> facet;
  // The highlight is the outline itself shrunk to 62% and moved left and up, so it follows the
  // rock's own irregular shape.
  for (const Vector2& p : pts) facet.push_back(p * 0.62f + Vector2{-0.12f * w, 0.25f * h});
  m.AddPolygon(facet, Lighten(rock, 0.3f).WithAlpha(0.45f));
  m.AddLine({w * 0.1f, h * 0.9f}, {w * 0.45f, h * 0.35f}, 0.03f, Darken(rock, 0.35f));
  if (theme != LevelTheme::desert) {
    std::vector<Vector2> top;
    // Keeps the upper outline points for the cap. With k = 0.8 the point at 40 degrees lies at
    // (0.64 * 0.8 + 0.55)h = 1.06h and is kept, while the one at 160 degrees, at 0.82h, is
    // dropped.
    for (const Vector2& p : pts)
      if (p.y > h * 0.95f) top.push_back(p);
    // The outline was built by rising angle, so these points come right to left; sorting by x
    // makes the stroke run left to right.
    std::sort(top.begin(), top.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    if (top.size() >= 2)
      m.AddStroke(top, theme == LevelTheme::snow ? 0.16f : 0.12f,
                  theme == LevelTheme::snow ? Color::white() : Color::Hex(0x5FA83E));
  }
}

void BuildSign(ShapeMesh& m, bool hasText) {
  const Color wood = Color::Hex(0xEADFC4), grain = Color::Hex(0xCDBB93), ink = Color::Hex(0x6B5436);
  const Outline line{ink, kLine};
  m.AddRoundedRect({-0.07f, -0.1f, 0.14f, 1.45f}, 0.03f, Paint::Along({1, 0}, grain, wood), line);
  // Everything up to ResetTransform is relative to the board's centre and tilted with it. Draw
  // pushes the same Placement for the label, so change both together or the text will slide off
  // the board.
  m.SetTransform(Placement({0, 1.25f}, -4.0f));
  m.AddRoundedRect({-0.6f, -0.3f, 1.2f, 0.6f}, 0.05f, Paint::Vertical(wood, grain), line);
  for (int i = 0; i < 3; ++i) {
    const float y = -0.18f + 0.15f * static_cast<float>(i);
    m.AddLine({-0.5f, y}, {0.5f, y + 0.02f}, 0.015f, grain);
  }
  m.AddLine({0.1f, 0.3f}, {0.22f, 0.12f}, 0.02f, ink);  // a crack
  m.AddCircle({-0.5f, 0.2f}, 0.025f, Color::Hex(0x59606B), {}, 8);
  m.AddCircle({0.5f, -0.2f}, 0.025f, Color::Hex(0x59606B), {}, 8);
  // The arrow fills the space where the label would go, so it is drawn just for a sign without
  // text.
  if (!hasText) {
    // A faded painted arrow pointing along the track.
    const Vector2 arrow[] = {{-0.38f, -0.07f}, {0.12f, -0.07f}, {0.12f, -0.18f}, {0.4f, 0.0f},
                             {0.12f, 0.18f},   {0.12f, 0.07f},  {-0.38f, 0.07f}};
    m.AddPolygon(arrow, Color::Hex(0xC86A4A));
  }
  m.ResetTransform();
}

void BuildPalm(ShapeMesh& m, std::uint32_t seed) {
  // A hash of 0.3 gives a straight trunk; lower values lean it left and higher ones right.
  const float h = 4.6f + 1.0f * Hash01(1, seed), lean = (Hash01(2, seed) - 0.3f) * 1.2f;
  const Color barkA = Color::Hex(0xA5773F), barkB = Color::Hex(0x8A6033), ink = Color::Hex(0x4A3118);
  const int n = 10;
  std::vector<Vector2> t;
  for (int i = 0; i <= n; ++i) {
    const float s = static_cast<float>(i) / n;
    // The sideways shift grows with the square of s, so the trunk leaves the ground upright and
    // bends more towards the top. Halfway up it has made a quarter of its lean.
    t.push_back({lean * s * s, s * h});
  }
  // Each segment ends with the radius the next one starts with: segment 0 goes from 0.2 to 0.192,
  // and segment 1 starts at 0.192. The 0.1 in the end radius is 1 / n, so it must change if n
  // does.
  for (int i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / n;
    m.AddCapsule(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>(i + 1)], 0.2f - 0.08f * s,
                 0.2f - 0.08f * (s + 0.1f), i % 2 == 0 ? barkA : barkB, Outline{ink, 0.03f});
  }
  const Vector2 crown = t.back();
  const Color leafLight = Color::Hex(0x5DBB44), leafDark = Color::Hex(0x2F7A2A), leafInk = Color::Hex(0x1D4A1A);
  for (int f = 0; f < 8; ++f) {
    // Spreads eight fronds evenly from -30 to 210 degrees, leaving the gap straight below the
    // crown, where the trunk is.
    const float a = (-30.0f + 240.0f * static_cast<float>(f) / 7.0f) * engine::kDeg2Rad;
    const float len = 2.0f + 0.5f * Hash01(10 + f, seed);
    const Vector2 dir{std::cos(a), std::sin(a)};
    // The 0.55 drop outweighs the largest rise of 0.45, so each tip ends below the crown: a frond
    // aimed straight up still finishes 0.1 len lower.
    const Vector2 tip = crown + Vector2{dir.x * len, dir.y * len * 0.45f - len * 0.55f};
    // The control point stays above the crown even for fronds aimed downwards, since dir.y is held
    // to at least 0.3. That makes each frond rise first and then droop.
    const Vector2 control = crown + Vector2{dir.x * len * 0.6f, std::max(0.3f, dir.y) * len * 0.5f + 0.3f};
    const auto spine = Curve(crown, control, tip, 8);
    m.AddPolygon(Leaf(spine, 0.22f), Paint::Vertical(leafLight, leafDark), Outline{leafInk, 0.03f});
    m.AddStroke(spine, 0.035f, Lighten(leafLight, 0.3f));
  }
  for (int i = 0; i < 3; ++i)
    m.AddCircle(crown + Vector2{-0.12f + 0.12f * static_cast<float>(i), -0.12f - 0.04f * static_cast<float>(i % 2)},
                0.1f, Color::Hex(0x6B4423), Outline{ink, 0.02f}, 12);
}

// Draws seven fronds fanned from 20 to 160 degrees, each a curved spine with a toothed blade built
// round it.
void BuildFern(ShapeMesh& m, std::uint32_t seed) {
  const Color light = Color::Hex(0x63C24A), dark = Color::Hex(0x2E7D2C), ink = Color::Hex(0x1B4719);
  for (int f = 0; f < 7; ++f) {
    const float a = (20.0f + 140.0f * static_cast<float>(f) / 6.0f) * engine::kDeg2Rad;
    // The middle frond (f = 3) loses nothing and the outer two lose 0.25, which rounds the top of
    // the plant.
    const float len = 0.9f + 0.35f * Hash01(f, seed) - 0.25f * std::fabs(static_cast<float>(f) - 3.0f) / 3.0f;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const Vector2 tip = Vector2{dir.x * len * 1.1f, dir.y * len * 0.55f};
    const auto spine = Curve({0, 0}, {dir.x * len * 0.5f, dir.y * len * 0.9f + 0.2f}, tip, 10);
    // Leaflets: a saw-toothed blade along the spine.
    std::vector<Vector2> blade;
    const int n = static_cast<int>(spine.size()) - 1;
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k <= n; ++k) {
        // The first side runs from root to tip and the second from tip to root, so the points join
        // into one outline that doesn't cross over.
        const int i = side == 0 ? k : n - k;
        const Vector2 d = (spine[static_cast<std::size_t>(std::min(i + 1, n))] -
                           spine[static_cast<std::size_t>(std::max(i - 1, 0))]).normalized();
        const float s = static_cast<float>(i) / static_cast<float>(n);
        // Even points stick out and odd ones sit in, which makes the teeth, and both narrow
        // towards the tip. On an 11-point spine the offset is 0.17 at the root, 0.074 at point 1
        // and 0.034 at the tip.
        const float w = (i % 2 == 0 ? 0.16f : 0.07f) * (1.0f - s * 0.85f) + 0.01f;
        blade.push_back(spine[static_cast<std::size_t>(i)] + Vector2{-d.y, d.x} * (side == 0 ? w : -w));
      }
    }
    m.AddPolygon(blade, Paint::Vertical(light, dark), Outline{ink, 0.025f});
    m.AddStroke(spine, 0.025f, Lighten(light, 0.3f));
  }
}

void BuildLog(ShapeMesh& m, LevelTheme theme) {
  const Color bark = Color::Hex(0x7A5232), ink = Color::Hex(0x3A2414);
  m.AddRoundedRect({-1.1f, 0.0f, 2.2f, 0.46f}, 0.12f, Paint::Vertical(Lighten(bark, 0.15f), Darken(bark, 0.25f)),
                   Outline{ink, kLine});
  for (int i = 1; i <= 3; ++i)
    m.AddLine({-0.95f, 0.46f * static_cast<float>(i) / 4.0f}, {0.75f, 0.46f * static_cast<float>(i) / 4.0f + 0.02f},
              0.03f, Darken(bark, 0.4f));
  m.AddCapsule({-0.3f, 0.4f}, {-0.15f, 0.62f}, 0.05f, 0.035f, bark, Outline{ink, 0.025f});
  // The cut end: three ellipses about one centre, drawn from large to small so that each leaves a
  // ring of the one before.
  m.AddEllipse({0.98f, 0.23f}, {0.1f, 0.22f}, Color::Hex(0xE2B77C), Outline{ink, 0.03f});
  m.AddEllipse({0.98f, 0.23f}, {0.06f, 0.14f}, Color::Hex(0xC99558));
  m.AddEllipse({0.98f, 0.23f}, {0.025f, 0.06f}, Color::Hex(0xA87640));
  // Snow and jungle logs get a strip of snow or green along the top; a desert log stays bare.
  if (theme == LevelTheme::snow) {
    const Vector2 top[] = {{-1.0f, 0.46f}, {0.0f, 0.5f}, {0.9f, 0.46f}};
    m.AddStroke(top, 0.1f, Color::white());
  } else if (theme == LevelTheme::jungle) {
    const Vector2 top[] = {{-0.9f, 0.46f}, {-0.2f, 0.48f}, {0.3f, 0.46f}};
    m.AddStroke(top, 0.07f, Color::Hex(0x5FA83E));
  }
}

// Builds one post and the rope that leaves it. The rope starts at this post's top, while ropeTo is
// measured from its foot.
void BuildBridgePost(ShapeMesh& m, Vector2 ropeTo) {
  const Color wood = Color::Hex(0x8A5A30), ink = Color::Hex(0x3A2414), rope = Color::Hex(0xD2B679);
  const Vector2 top{0, 1.5f};
  // Rope behind the post's wraps.
  std::vector<Vector2> hang;
  // A ropeTo shorter than 0.1 counts as zero and gives the short loose end instead of a span.
  if (ropeTo.sqrMagnitude() > 0.01f) {
    const Vector2 end = ropeTo;
    for (int i = 0; i <= 14; ++i) {
      const float t = static_cast<float>(i) / 14.0f;
      Vector2 p = Vector2::Lerp(top, end, t);
      // A parabola that is 0 at both ends and 0.4 in the middle, so the rope still meets both
      // posts. With ropeTo (4, 1.5), the midpoint hangs at (2, 1.1).
      p.y -= 0.4f * 4.0f * t * (1 - t);  // sag
      hang.push_back(p);
    }
  } else {
    hang = Curve(top, {0.35f, 1.2f}, {0.3f, 0.85f}, 8);
  }
  // The same path is stroked twice, wide and dark and then narrow and light, so the dark one shows
  // as an edge on both sides.
  m.AddStroke(hang, 0.07f, Darken(rope, 0.45f));
  m.AddStroke(hang, 0.04f, rope);
  m.AddRoundedRect({-0.11f, -0.1f, 0.22f, 1.75f}, 0.06f, Paint::Along({1, 0}, Darken(wood, 0.2f), Lighten(wood, 0.15f)),
                   Outline{ink, kLine});
  for (int i = 0; i < 3; ++i) {
    const float y = 1.3f + 0.1f * static_cast<float>(i);
    m.AddLine({-0.12f, y - 0.04f}, {0.12f, y + 0.04f}, 0.05f, Darken(rope, 0.2f));
    m.AddLine({-0.12f, y - 0.04f}, {0.12f, y + 0.04f}, 0.025f, rope);
  }
  m.AddLine({0.02f, 0.1f}, {0.03f, 1.1f}, 0.02f, Darken(wood, 0.3f));
}

void BuildPine(ShapeMesh& m, LevelTheme theme, std::uint32_t seed) {
  const float h = 3.6f + 0.9f * Hash01(1, seed);
  const Color needles = theme == LevelTheme::snow ? Color::Hex(0x2F6B57) : Color::Hex(0x2F7A3C);
  const Color ink = Darken(needles, 0.55f);
  m.AddRoundedRect({-0.1f, -0.1f, 0.2f, h * 0.3f}, 0.04f, Color::Hex(0x6B4423), Outline{Color::Hex(0x3A2414), 0.03f});
  const int tiers = 4;
  // Tiers go from the bottom up, each overlapping the one below. Bases lie at 0.18h, 0.37h, 0.56h
  // and 0.75h, and each tier is 0.36h tall, so the top tip reaches 1.11h.
  for (int i = 0; i < tiers; ++i) {
    const float s = static_cast<float>(i) / tiers;
    const float base = h * (0.18f + 0.19f * static_cast<float>(i)), apex = base + h * 0.36f;
    const float half = h * (0.34f - 0.065f * static_cast<float>(i));
    const Vector2 tier[] = {{-half, base}, {0.0f, base - 0.06f}, {half, base}, {0.0f, apex}};
    m.AddPolygon(tier, Paint::Vertical(Lighten(needles, 0.12f), Darken(needles, 0.2f)), Outline{ink, 0.03f});
    if (theme == LevelTheme::snow || theme == LevelTheme::jungle) {
      if (theme == LevelTheme::jungle) continue;
      // Snow lying on the tier: its top part with a scalloped lower edge.
      const float k = 0.55f - 0.1f * s;
      std::vector<Vector2> snow{{0.0f, apex}};
      const int bumps = 4;
      for (int b = 0; b <= bumps; ++b) {
        const float t = static_cast<float>(b) / bumps;
        const float x = -half * k + 2.0f * half * k * t;
        // Even points hang 0.05 below the snow line and odd ones rise 0.07 above it, which gives
        // the scallops.
        const float y = apex - (apex - base) * k + (b % 2 == 0 ? -0.05f : 0.07f);
        // Inserting at the front leaves the apex last, with the lower edge running right to left
        // before it, so the outline closes without crossing itself.
        snow.insert(snow.begin(), Vector2{x, y});
      }
      m.AddPolygon(snow, Paint::Vertical(Color::white(), Color::Hex(0xDDE9F6)), Outline{Color::Hex(0x9FB6CF), 0.02f});
    }
  }
}

void BuildIceBlock(ShapeMesh& m) {
  m.AddRoundedRect({-0.5f, -0.05f, 1.0f, 0.92f}, 0.08f, Paint::Vertical(Color::Hex(0xE4F6FF), Color::Hex(0x8DCAEA)),
                   Outline{Color::Hex(0x5B9CC8), kLine});
  const Vector2 facet[] = {{-0.38f, 0.08f}, {0.3f, 0.1f}, {0.38f, 0.72f}, {-0.32f, 0.75f}};
  m.AddConvex(facet, Color{1, 1, 1, 0.22f});
  m.AddLine({-0.3f, 0.5f}, {-0.1f, 0.72f}, 0.05f, Color{1, 1, 1, 0.85f});
  m.AddLine({-0.3f, 0.32f}, {-0.18f, 0.45f}, 0.03f, Color{1, 1, 1, 0.7f});
  const Vector2 crack[] = {{0.2f, 0.0f}, {0.15f, 0.25f}, {0.26f, 0.4f}, {0.2f, 0.55f}};
  m.AddStroke(crack, 0.02f, Color::Hex(0x6FAFD6));
  const Vector2 top[] = {{-0.42f, 0.87f}, {0.42f, 0.87f}};
  m.AddStroke(top, 0.06f, Color::white());
}

// Shared by the flag prop and the finish arch. The shaft runs from 0.1 below the current origin up
// to height, with a knob on top.
void BuildPole(ShapeMesh& m, float height) {
  m.AddRoundedRect({-0.04f, -0.1f, 0.08f, height + 0.1f}, 0.03f,
                   Paint::Along({1, 0}, Color::Hex(0x8A95A1), Color::Hex(0xF1F4F7)), Outline{Color::Hex(0x3A414A), 0.025f});
  m.AddCircle({0, height + 0.04f}, 0.07f, Color::Hex(0xFFD23F), Outline{Color::Hex(0x8A6A10), 0.02f}, 12);
}

void Checker(ShapeMesh& m, Rect r, float square, Color a, Color b) {
  // Rounds to whole cells and then stretches them to fill the rectangle exactly. The arch's beam,
  // 7.76 by 1.15 with 0.29 squares, gets 27 by 4 cells of about 0.287. The minimum of 1 avoids
  // dividing by zero on a thin rectangle.
  const int cols = std::max(1, static_cast<int>(std::round(r.width / square)));
  const int rows = std::max(1, static_cast<int>(std::round(r.height / square)));
  const float w = r.width / static_cast<float>(cols), h = r.height / static_cast<float>(rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const float x0 = r.x + w * static_cast<float>(x), y0 = r.y + h * static_cast<float>(y);
      const Vector2 q[] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
      m.AddConvex(q, (x + y) % 2 == 0 ? a : b, {}, false);
    }
}

void BuildFinishArch(ShapeMesh& m) {
  const Color ink = Color::Hex(0x1C1F2A), red = Color::Hex(0xE04848), white = Color::Hex(0xFFFFFF);
  const Outline line{ink, 0.05f};
  // Flag poles first: the arch covers their feet.
  for (float side : {-1.0f, 1.0f}) {
    // Sets each pole's foot at 5.45, inside the beam whose top is at 5.6, so the beam hides the
    // joint.
    m.SetTransform(Placement({side * 3.4f, 5.55f}));
    BuildPole(m, 1.5f);
  }
  m.ResetTransform();
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 3.4f;
    m.AddRoundedRect({x - 0.42f, -0.1f, 0.84f, 0.5f}, 0.08f, Color::Hex(0x3A3F47), line);
    m.AddRoundedRect({x - 0.3f, 0.3f, 0.6f, 4.2f}, 0.1f, white, line);
    // Red bands up the pillar.
    for (int i = 0; i < 4; ++i) {
      // Slanted bands at 0.6, 1.6, 2.6 and 3.6. The highest corner is at 4.2, below the pillar's
      // top at 4.5.
      const float y = 0.6f + 1.0f * static_cast<float>(i);
      const Vector2 band[] = {{x - 0.29f, y}, {x + 0.29f, y + 0.25f}, {x + 0.29f, y + 0.6f}, {x - 0.29f, y + 0.35f}};
      m.AddConvex(band, red, {}, false);
    }
    m.AddLine({x - 0.12f, 0.5f}, {x - 0.12f, 4.3f}, 0.06f, Color{1, 1, 1, 0.5f});
  }
  // The checkered beam with the banner in the middle.
  m.AddRoundedRect({-4.0f, 4.25f, 8.0f, 1.35f}, 0.12f, ink);
  Checker(m, {-3.88f, 4.35f, 7.76f, 1.15f}, 0.29f, white, ink);
  // Plate for the word FINISH, which Draw writes over nearly the same rectangle; move the two
  // together.
  m.AddRoundedRect({-1.9f, 4.42f, 3.8f, 1.0f}, 0.18f, Paint::Vertical(Color::Hex(0xFF6A5A), red), Outline{ink, 0.06f});
  // A chequered line across the track at the arch's foot.
  Checker(m, {-0.35f, -0.05f, 0.7f, 0.28f}, 0.14f, white, ink);
}

void BuildStartStand(ShapeMesh& m, std::uint32_t seed) {
  const Color ink = Color::Hex(0x1C1F2A), metal = Color::Hex(0x8E99A5), red = Color::Hex(0xE04848);
  const Outline line{ink, 0.04f};
  // Roof posts and the striped awning.
  for (float x : {-3.4f, 3.4f}) m.AddRoundedRect({x - 0.09f, 0.0f, 0.18f, 4.1f}, 0.04f, metal, line);
  // The START board on the roof, where bikes at the line never hide it.
  m.AddRoundedRect({-2.0f, 4.05f, 4.0f, 0.85f}, 0.14f, Paint::Vertical(Color::Hex(0xFF6A5A), red), Outline{ink, 0.05f});
  // Covers the lowest part of the board, from 4.05 to 4.25. The START text in Draw begins at 4.3,
  // clear of this strip.
  m.AddRoundedRect({-3.8f, 3.85f, 7.6f, 0.4f}, 0.08f, Color::Hex(0xF4F6F8), line);
  for (int i = 0; i < 12; ++i) {
    const float x0 = -3.8f + 7.6f * static_cast<float>(i) / 12.0f, x1 = x0 + 7.6f / 12.0f;
    const Vector2 scallop[] = {{x0, 3.9f}, {x1, 3.9f}, {x1, 3.62f}, {0.5f * (x0 + x1), 3.5f}, {x0, 3.62f}};
    m.AddConvex(scallop, i % 2 == 0 ? red : Color::white(), Outline{ink, 0.03f});
  }
  // Stepped tiers with the crowd: the back row first.
  const Color shirts[] = {Color::Hex(0xFF8C1A), Color::Hex(0x2D9CDB), Color::Hex(0xFFD23F), Color::Hex(0x4CC34A),
                          Color::Hex(0xE04848), Color::Hex(0x8E5BD9), Color::Hex(0xFFFFFF), Color::Hex(0x19C3B3)};
  const Color skins[] = {Color::Hex(0xF1C7A0), Color::Hex(0xD9A27A), Color::Hex(0xA8714A), Color::Hex(0x7A4E32)};
  // Rows go from back to front, so each tier covers what stands behind it. Row 0 is a step with no
  // people on it.
  for (int row = 2; row >= 0; --row) {
    const float y = 0.7f + 0.85f * static_cast<float>(row);
    m.AddRoundedRect({-3.3f, y - 0.7f, 6.6f, 0.72f}, 0.06f, Paint::Vertical(Color::Hex(0x6C7480), Color::Hex(0x4A505A)),
                     line);
    if (row == 0) continue;
    for (int i = 0; i < 8; ++i) {
      // Gives each person a number, 10 to 17 or 20 to 27. Adding 50 or 90 for the other hashes
      // keeps their keys from overlapping, so position, height and waving vary independently.
      const std::uint32_t k = static_cast<std::uint32_t>(row * 10 + i);
      const float x = -2.9f + 5.8f * (static_cast<float>(i) + 0.3f * Hash01(k, seed)) / 7.6f;
      const float bob = 0.06f * Hash01(k + 50, seed);
      // The shift of 3 per row keeps a person from wearing the same shirt colour as the one
      // directly behind.
      const Color shirt = shirts[(i + row * 3) % 8];
      m.AddRoundedRect({x - 0.2f, y, 0.4f, 0.42f + bob}, 0.14f, shirt, Outline{ink, 0.03f});
      m.AddCircle({x, y + 0.6f + bob}, 0.15f, skins[(k * 7) % 4], Outline{ink, 0.03f}, 12);
      // Some wave their arms.
      if (Hash01(k + 90, seed) > 0.55f)
        m.AddLine({x + 0.15f, y + 0.35f}, {x + 0.32f, y + 0.85f + bob}, 0.07f, shirt);
    }
  }
  m.AddRoundedRect({-3.3f, 0.0f, 6.6f, 0.1f}, 0.03f, Color::Hex(0x3A3F47));
  // A chequered rail along the front.
  m.AddRoundedRect({-3.3f, 0.12f, 6.6f, 0.5f}, 0.08f, ink);
  Checker(m, {-3.22f, 0.18f, 6.44f, 0.38f}, 0.19f, Color::white(), ink);
}

void BuildMarker(ShapeMesh& m, bool hasText) {
  const Color ink = Color::Hex(0x1C1F2A), red = Color::Hex(0xE04848);
  m.AddRoundedRect({-0.05f, -0.1f, 0.1f, 1.2f}, 0.03f, Color::Hex(0xD5DCE3), Outline{ink, 0.03f});
  m.AddRoundedRect({-0.45f, 0.95f, 0.9f, 0.5f}, 0.1f, red, Outline{ink, 0.04f});
  m.AddRoundedRect({-0.38f, 1.02f, 0.76f, 0.36f}, 0.06f, Color::white());
  // Two chevrons fill the white panel when there is no label to show there.
  if (!hasText) {
    for (float x : {-0.16f, 0.06f}) {
      const Vector2 chevron[] = {{x, 1.08f}, {x + 0.08f, 1.08f}, {x + 0.2f, 1.2f}, {x + 0.08f, 1.32f},
                                 {x, 1.32f}, {x + 0.12f, 1.2f}};
      m.AddPolygon(chevron, red);
    }
  }
}

}  // namespace

Kind PropDrawable::ParseKind(const std::string& kind) {
  // All comparisons below are against the normalised form, so a new alias must be written in lower
  // case without separators or it can't match.
  const std::string k = Normalised(kind);
  if (k == "cactus") return Kind::cactus;
  if (k == "rock" || k == "boulder") return Kind::rock;
  if (k == "sign" || k == "bleachedsign") return Kind::sign;
  if (k == "palm" || k == "palmtree") return Kind::palm;
  if (k == "fern") return Kind::fern;
  if (k == "log") return Kind::log;
  if (k == "bridgepost" || k == "ropebridgepost" || k == "ropepost") return Kind::bridgePost;
  if (k == "pine" || k == "snowpine" || k == "pinetree") return Kind::pine;
  if (k == "iceblock" || k == "ice") return Kind::iceBlock;
  if (k == "flag") return Kind::flag;
  if (k == "startstand" || k == "grandstand" || k == "start") return Kind::startStand;
  if (k == "finisharch" || k == "finish") return Kind::finishArch;
  if (k == "marker" || k == "distancemarker") return Kind::marker;
  return Kind::unknown;
}

// kind_ is parsed from kindName_ and not from the argument, which has already been moved from.
// This relies on kindName_ being declared before kind_, as members are initialised in declaration
// order.
PropDrawable::PropDrawable(std::string kind, LevelTheme theme, std::uint32_t seed)
    : kindName_(std::move(kind)), kind_(ParseKind(kindName_)), theme_(theme), seed_(seed) {
  if (kind_ == Kind::unknown) {
    // Shared by all props, so a level with many props of one bad kind logs a single warning. The
    // raw name is stored, so two spellings are reported separately.
    static std::set<std::string> reported;
    if (reported.insert(kindName_).second) engine::Log::Warning("Prop kind \"{}\" is unknown; not drawn", kindName_);
  }
}

// Fixed boxes kept by hand, not taken from the mesh, so they can be asked for before anything is
// built. Changing a builder's size means checking its box here.
Rect PropDrawable::localBounds() const {
  switch (kind_) {
    case Kind::cactus: return {-0.8f, -0.3f, 1.6f, 3.1f};
    case Kind::rock: return {-1.3f, -0.2f, 2.6f, 1.8f};
    case Kind::sign: return {-0.8f, -0.2f, 1.6f, 1.9f};
    case Kind::palm: return {-3.2f, -0.3f, 7.0f, 7.0f};
    case Kind::fern: return {-1.5f, -0.2f, 3.0f, 1.6f};
    case Kind::log: return {-1.3f, -0.2f, 2.6f, 1.0f};
    case Kind::bridgePost: {
      // The box grows to take in the rope's far end, with room below for the sag. With ropeTo (4,
      // 1.5) it spans x from -0.5 to 4.3 and y from -0.2 to 1.9.
      const float x0 = std::min(-0.5f, ropeTo.x - 0.3f), x1 = std::max(0.6f, ropeTo.x + 0.3f);
      const float y0 = std::min(-0.2f, ropeTo.y - 0.8f), y1 = std::max(1.9f, ropeTo.y + 0.3f);
      return {x0, y0, x1 - x0, y1 - y0};
    }
    case Kind::pine: return {-1.8f, -0.2f, 3.6f, 5.0f};
    case Kind::iceBlock: return {-0.7f, -0.2f, 1.4f, 1.3f};
    case Kind::flag: return {-0.3f, -0.2f, 1.6f, 3.2f};
    case Kind::startStand: return {-4.0f, -0.2f, 8.0f, 5.2f};
    case Kind::finishArch: return {-4.3f, -0.3f, 9.0f, 7.7f};
    case Kind::marker: return {-0.6f, -0.2f, 1.2f, 1.8f};
    case Kind::unknown: break;
  }
  return {};
}

void PropDrawable::Build() {
  built_ = true;
  static std::uint64_t builds = 0;
  // Each build takes a fresh number in the upper half, so no two props share a picture and a
  // rebuilt prop doesn't get its old one. The first key is 0x180000000, the next 0x280000000.
  pictureKey_ = (++builds << 32) | 0x80000000u;  // apart from the terrain's keys
  // Remembered so that Draw can tell when ropeTo has changed and the mesh must be rebuilt.
  builtRope_ = ropeTo;
  mesh_.Clear();
  switch (kind_) {
    case Kind::cactus: BuildCactus(mesh_, seed_); break;
    case Kind::rock: BuildRock(mesh_, theme_, seed_); break;
    // Whether there is a label is read here, at build time, and a later change of label does not
    // trigger a rebuild. Set it before the first Draw; the same holds for the marker.
    case Kind::sign: BuildSign(mesh_, !label.empty()); break;
    case Kind::palm: BuildPalm(mesh_, seed_); break;
    case Kind::fern: BuildFern(mesh_, seed_); break;
    case Kind::log: BuildLog(mesh_, theme_); break;
    case Kind::bridgePost: BuildBridgePost(mesh_, ropeTo); break;
    case Kind::pine: BuildPine(mesh_, theme_, seed_); break;
    case Kind::iceBlock: BuildIceBlock(mesh_); break;
    case Kind::flag: BuildPole(mesh_, 2.6f); break;
    case Kind::startStand: BuildStartStand(mesh_, seed_); break;
    case Kind::finishArch: BuildFinishArch(mesh_); break;
    case Kind::marker: BuildMarker(mesh_, !label.empty()); break;
    case Kind::unknown: break;
  }
}

// Rebuilds a waving pennant from strips at the given time and draws it directly. The two colours
// alternate along its length, and the edge is a darker shade of the first.
void PropDrawable::DrawFlagCloth(engine::RenderContext& context, Vector2 pole, float length, float height, Color a,
                                 Color b, float seconds) {
  cloth_.Clear();
  const int cols = 6;
  // Point on the cloth at column i, with v = 0 on the lower edge and v = 1 on the upper.
  auto at = [&](int i, float v) {
    const float u = static_cast<float>(i) / cols;
    // Multiplying by u holds the cloth still at the pole and lets it swing most at the free end.
    // The seed shifts the phase, so props with different seeds don't wave in step.
    const float wave = 0.12f * height * std::sin(u * 5.0f - seconds * 6.0f + static_cast<float>(seed_)) * u;
    // A pennant: tapering to a point.
    const float half = height * (1.0f - 0.75f * u) * 0.5f;
    // The height terms cancel to (2v - 1) * half + wave, so the cloth is centred on the pole
    // point. At height 0.6 it reaches 0.3 to each side at the pole and 0.075 at the free end.
    return pole + Vector2{u * length, -height * 0.5f + v * half * 2.0f + height * 0.5f - half + wave};
  };
  for (int i = 0; i < cols; ++i) {
    const Vector2 q[] = {at(i, 0), at(i + 1, 0), at(i + 1, 1), at(i, 1)};
    cloth_.AddConvex(q, i % 2 == 0 ? a : b, {}, false);
  }
  clothEdge_.clear();
  // Out along the upper edge and back along the lower one, to trace the whole border in a single
  // stroke.
  for (int i = 0; i <= cols; ++i) clothEdge_.push_back(at(i, 1));
  for (int i = cols; i >= 0; --i) clothEdge_.push_back(at(i, 0));
  cloth_.AddStroke(clothEdge_, 0.025f, Darken(a, 0.5f), true);
  cloth_.Draw(context);
}

void PropDrawable::Draw(engine::RenderContext& context) {
  if (kind_ == Kind::unknown) return;
  // Building waits until the first Draw, so label and ropeTo can still be set after construction.
  // Later, only a changed ropeTo rebuilds the mesh.
  if (!built_ || !(builtRope_ == ropeTo)) Build();
  const float now = engine::Time::time;
  // The cloth goes first here so that the pole, drawn afterwards from the mesh, covers its inner
  // edge.
  if (kind_ == Kind::flag) {
    const Color colours[] = {Color::Hex(0xE04848), Color::Hex(0xFFD23F), Color::Hex(0x2D9CDB), Color::Hex(0xFF8C1A)};
    const Color a = colours[seed_ % 4];
    DrawFlagCloth(context, {0.03f, 2.25f}, 1.0f, 0.6f, a, Lighten(a, 0.45f), now);
  }
  // The shapes never change: drawn once into a kept picture (a fringe's width past the mesh), then copied.
  const Rect area = mesh_.bounds();
  // Two pixels expressed in local units: at a pixel scale of 50 the pad is 0.04. The lower limit
  // avoids a division by zero.
  const float pad = 2.0f / std::max(1e-3f, context.pixelScale());
  context.DrawThroughPicture(pictureKey_, {area.x - pad, area.y - pad, area.width + 2 * pad, area.height + 2 * pad},
                             [&] { mesh_.Draw(context); });
  // The arch's flags move, so they are drawn outside the kept picture. Their times are shifted one
  // second either way so the two don't match.
  if (kind_ == Kind::finishArch) {
    for (float side : {-1.0f, 1.0f})
      DrawFlagCloth(context, {side * 3.4f + 0.03f, 6.7f}, 1.1f, 0.7f, Color::Hex(0x1C1F2A), Color::white(),
                    now + side);
  }
  // Text comes last so that it lies over the boards in the picture.
  engine::TextStyle style;
  style.face = engine::FontFace::Title;
  if (kind_ == Kind::finishArch) {
    style.size = 0.72f;
    context.DrawText(style, "FINISH", {-1.9f, 4.46f, 3.8f, 1.0f}, engine::TextAnchor::MiddleCenter, Color::white());
  } else if (kind_ == Kind::startStand) {
    style.size = 0.62f;
    context.DrawText(style, "START", {-2.0f, 4.3f, 4.0f, 0.62f}, engine::TextAnchor::MiddleCenter, Color::white());
  } else if (kind_ == Kind::marker && !label.empty()) {
    style.size = 0.27f;
    context.DrawText(style, label, {-0.38f, 1.02f, 0.76f, 0.36f}, engine::TextAnchor::MiddleCenter,
                     Color::Hex(0x1C1F2A));
  } else if (kind_ == Kind::sign && !label.empty()) {
    style.size = 0.3f;
    // Matches the board's placement in BuildSign, so the label gets the same tilt and its box is
    // measured from the board's centre.
    context.PushTransform(Placement({0, 1.25f}, -4.0f));
    context.DrawText(style, label, {-0.55f, -0.28f, 1.1f, 0.56f}, engine::TextAnchor::MiddleCenter,
                     Color::Hex(0xA0553A));
    context.PopTransform();
  }
}

// Returns false and leaves bounds untouched for an unknown kind. Otherwise the prop must already
// belong to a game object, whose transform carries the local box into the world.
bool PropDrawable::GetWorldBounds(Rect& bounds) const {
  if (kind_ == Kind::unknown) return false;
  bounds = BoxThrough(gameObject()->transform().LocalToWorld(), localBounds());
  return true;
}

}  // namespace game
