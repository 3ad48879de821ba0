#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/PixmapBackend.hpp"
#include "platform/engine/render/Rasteriser.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace {

using engine::Color;
using engine::EdgeRule;
using engine::PixelRect;
using engine::Pixmap;
using engine::Vector2;

const Color kHalfRed{1, 0, 0, 0.5f};

template <EdgeRule Rule>
void Fill(Pixmap& pm, Vector2 a, Vector2 b, Vector2 c, Color color, const PixelRect* clip = nullptr) {
  engine::FillTriangle<Rule>(
      pm, clip, a, b, c, [](Vector2 v) { return v; },
      [color](Vector2, Vector2, Vector2, float, float, float) { return color; });
}

// A square of 16 pixels cut into a fan of eight triangles about a pixel centre, its spokes running along
// rows, columns and diagonals of pixel centres: every inner pixel lies on some triangle's edge or corner.
std::vector<std::array<Vector2, 3>> Fan(bool clockwise) {
  const Vector2 centre{8.5f, 8.5f};
  const Vector2 rim[8] = {{16.5f, 8.5f}, {16.5f, 16.5f}, {8.5f, 16.5f}, {0.5f, 16.5f},
                          {0.5f, 8.5f},  {0.5f, 0.5f},   {8.5f, 0.5f},  {16.5f, 0.5f}};
  std::vector<std::array<Vector2, 3>> triangles;
  for (int i = 0; i < 8; ++i) {
    const Vector2 p = rim[i], q = rim[(i + 1) % 8];
    // Going round the rim the way the array does is clockwise on the picture (y down).
    triangles.push_back(clockwise ? std::array{centre, p, q} : std::array{centre, q, p});
  }
  return triangles;
}

// A translucent colour blended once everywhere inside, whichever triangle an inner pixel falls to: a pixel
// blended twice comes out darker, one missed stays clear.
TEST(RenderRasteriser, SharedEdgesAndCornersAreFilledOnce) {
  struct Case {
    const char* name;
    bool topLeft;
    bool clockwise;
    // Half-open holds only for two triangles sharing an edge, corners in the order baked meshes give them:
    // it leaves out the middle of a fan (on an edge every triangle there skips).
    bool anyOrderAndFans;
  };
  const Case cases[] = {{"top-left, clockwise", true, true, true},
                        {"top-left, anticlockwise", true, false, true},
                        {"half-open, anticlockwise", false, false, false}};
  Pixmap once(1, 1);
  once.BlendPixel(0, 0, kHalfRed);
  for (const Case& k : cases)
    for (bool fan : {false, true})
      for (int turn = 0; turn < 3; ++turn) {
        if ((fan || turn > 0) && !k.anyOrderAndFans) continue;
        std::vector<std::array<Vector2, 3>> triangles = Fan(k.clockwise);
        if (!fan) {
          // Two halves of a square, the diagonal through pixel centres.
          const Vector2 a{0.5f, 0.5f}, b{16.5f, 0.5f}, c{16.5f, 16.5f}, d{0.5f, 16.5f};
          triangles = k.clockwise ? std::vector{std::array{a, b, c}, std::array{a, c, d}}
                                  : std::vector{std::array{a, c, b}, std::array{a, d, c}};
        }
        Pixmap pm(18, 18);
        for (const auto& t : triangles) {
          // The same triangle starting from another corner: each of its edges in turn is the shared one.
          const Vector2 p = t[static_cast<std::size_t>(turn)], q = t[static_cast<std::size_t>((turn + 1) % 3)],
                        r = t[static_cast<std::size_t>((turn + 2) % 3)];
          if (k.topLeft) {
            Fill<EdgeRule::TopLeft>(pm, p, q, r, kHalfRed);
          } else {
            Fill<EdgeRule::HalfOpen>(pm, p, q, r, kHalfRed);
          }
        }
        for (int y = 1; y < 16; ++y)
          for (int x = 1; x < 16; ++x)
            ASSERT_EQ(pm.pixels()[static_cast<std::size_t>(y * 18 + x)], once.pixels()[0])
                << k.name << (fan ? ", fan" : ", two halves") << ", turned " << turn << ", at " << x << "," << y;
        EXPECT_EQ(pm.GetPixel(17, 8).a, 0.0f) << k.name;
      }
}

// The corners handed to the shading come with their own weights, whichever way the triangle winds and the
// rule turns it: the weighted corners give back the pixel's centre.
TEST(RenderRasteriser, WeightsBelongToTheCornersTheyComeWith) {
  const Vector2 a{2.0f, 1.0f}, b{29.0f, 6.0f}, c{9.0f, 27.0f};
  const std::array<std::array<Vector2, 3>, 2> windings = {{{a, b, c}, {a, c, b}}};
  for (int rule = 0; rule < 2; ++rule)
    for (const auto& t : windings) {
      Pixmap pm(32, 32);
      int covered = 0;
      float worst = 0, worstSum = 0;
      auto check = [&](const Vector2& p, const Vector2& q, const Vector2& r, float wp, float wq, float wr) {
        for (const Vector2* corner : {&p, &q, &r})
          EXPECT_TRUE(corner == &t[0] || corner == &t[1] || corner == &t[2]) << "a copy, not the caller's corner";
        EXPECT_GE(std::min({wp, wq, wr}), 0.0f);
        worstSum = std::max(worstSum, std::fabs(wp + wq + wr - 1));
        const Vector2 at = p * wp + q * wq + r * wr;
        // The centre is found again below, from the pixel the colour lands on.
        return Color{at.x / 32, at.y / 32, 0, 1};
      };
      auto position = [](const Vector2& v) { return v; };
      if (rule == 0) {
        engine::FillTriangle<EdgeRule::TopLeft>(pm, nullptr, t[0], t[1], t[2], position, check);
      } else {
        engine::FillTriangle<EdgeRule::HalfOpen>(pm, nullptr, t[0], t[1], t[2], position, check);
      }
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const Color got = pm.GetPixel(x, y);
          if (got.a == 0) continue;
          ++covered;
          worst = std::max({worst, std::fabs(got.r * 32 - (static_cast<float>(x) + 0.5f)),
                            std::fabs(got.g * 32 - (static_cast<float>(y) + 0.5f))});
        }
      // Area 333.5 pixels.
      EXPECT_NEAR(covered, 333, 12) << "rule " << rule;
      EXPECT_LT(worst, 0.1f) << "rule " << rule;  // a colour channel holds 1/255 of 32 pixels
      EXPECT_LT(worstSum, 1e-5f) << "rule " << rule;
    }
}

TEST(RenderRasteriser, StaysInsideClipAndPictureAndSurvivesBadCorners) {
  const Color blue{0, 0, 1, 1};
  Pixmap pm(16, 16);
  const PixelRect clip{4, 5, 6, 3};
  Fill<EdgeRule::TopLeft>(pm, {-40, -40}, {80, -40}, {-40, 80}, blue, &clip);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inClip = x >= 4 && x < 10 && y >= 5 && y < 8;
      ASSERT_EQ(pm.GetPixel(x, y).a, inClip ? 1.0f : 0.0f) << x << "," << y;
    }

  Pixmap untouched(16, 16, Color{0, 1, 0, 1});
  const std::vector<std::uint32_t> before = untouched.pixels();
  const PixelRect outside{20, 20, 4, 4}, empty{2, 2, 0, 5}, inverted{8, 8, -30, -30};
  for (const PixelRect* c : {&outside, &empty, &inverted})
    Fill<EdgeRule::TopLeft>(untouched, {0, 0}, {16, 0}, {0, 16}, blue, c);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<std::array<Vector2, 3>, 3> nothing = {{
      {{{1, 1}, {5, 5}, {9, 9}}},              // no area
      {{{nan, 0}, {8, 0}, {0, 8}}},            // not a number
      {{{100, 100}, {140, 100}, {100, 140}}},  // off the picture
  }};
  // Corners beyond what an int holds, or unbounded, draw what they may but must not overflow the pixel
  // bounds (the sanitised build checks the casts).
  const std::array<std::array<Vector2, 3>, 2> huge = {{
      {{{-1e30f, 3}, {1e30f, 4}, {0, 1e30f}}},
      {{{0, 0}, {-inf, 0}, {0, inf}}},
  }};
  Pixmap scratch(16, 16);
  for (const auto& t : huge) {
    Fill<EdgeRule::TopLeft>(scratch, t[0], t[1], t[2], blue);
    Fill<EdgeRule::HalfOpen>(scratch, t[0], t[1], t[2], blue);
  }
  for (const auto& t : nothing) {
    Fill<EdgeRule::TopLeft>(untouched, t[0], t[1], t[2], blue);
    Fill<EdgeRule::HalfOpen>(untouched, t[0], t[1], t[2], blue);
  }
  // A clear shade leaves what is there.
  Fill<EdgeRule::HalfOpen>(untouched, {0, 0}, {0, 16}, {16, 0}, Color::clear());
  EXPECT_EQ(untouched.pixels(), before);
}

// The backend behind the pictures: solid and textured triangles, edges shared without double blending, clip.
TEST(PixmapBackendTest, FillsSharesEdgesSamplesTexturesAndClips) {
  engine::PixmapBackend backend(40, 20);
  engine::RenderContext context(backend, 40, 20);
  context.BeginPass({}, nullptr);
  // Half-transparent quad: its diagonal must not be blended twice.
  context.FillRect({0, 0, 20, 20}, Color{1, 0, 0, 0.5f});
  Pixmap red(4, 4, Color{0, 0, 1, 1});
  red.SetPixel(0, 0, Color::clear());
  context.PushClipRect({30, 0, 10, 20});
  context.DrawSprite(red.ToTexture(engine::FilterMode::Point), {22, 0, 16, 16});
  context.PopClipRect();
  context.EndPass();
  const Pixmap& pm = backend.pixmap();
  for (auto [x, y] : {std::pair{1, 1}, {10, 10}, {18, 1}, {1, 18}, {5, 5}}) {
    EXPECT_NEAR(pm.GetPixel(x, y).r, 1.0f, 0.01f) << x << "," << y;
    EXPECT_NEAR(pm.GetPixel(x, y).a, 0.5f, 0.01f) << x << "," << y;
  }
  EXPECT_EQ(pm.GetPixel(25, 10).a, 0.0f);  // clipped away
  EXPECT_NEAR(pm.GetPixel(34, 10).b, 1.0f, 0.01f);
  EXPECT_NEAR(pm.GetPixel(34, 10).a, 1.0f, 0.01f);
}

float TotalCover(const Pixmap& pm) {
  float sum = 0;
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x) sum += pm.GetPixel(x, y).a;
  return sum;
}

// A concave outline (an L) is covered as much as its area, its notch stays clear, its slanted edge is soft.
TEST(RenderPixmapShapes, PolygonCoversItsAreaWithSoftEdges) {
  Pixmap pm(40, 40);
  const std::vector<Vector2> ell = {{4, 4}, {14, 4}, {14, 24}, {34, 30}, {34, 36}, {4, 36}};
  pm.FillPolygon(ell, Color::white());
  // 10 x 32 upright, plus the slanted foot: a trapezoid 20 wide from x = 14, 12 high at x = 14, 6 at x = 34.
  EXPECT_NEAR(TotalCover(pm), 10 * 32 + 20 * 9, 4.0f);
  EXPECT_EQ(pm.GetPixel(9, 20).a, 1.0f);
  EXPECT_EQ(pm.GetPixel(30, 10).a, 0.0f) << "the notch";
  int soft = 0;
  for (int y = 24; y < 31; ++y)
    for (int x = 14; x < 34; ++x) soft += pm.GetPixel(x, y).a > 0.05f && pm.GetPixel(x, y).a < 0.95f ? 1 : 0;
  EXPECT_GE(soft, 15) << "the slanted edge is blended, not stepped";

  Pixmap none(8, 8);
  const std::vector<Vector2> line = {{1, 1}, {6, 6}};
  none.FillPolygon(line, Color::white()).FillPolygon({}, Color::white());
  EXPECT_EQ(TotalCover(none), 0.0f);
}

// The arc is one stroke: where its pieces' round caps overlap it is no more opaque than anywhere else.
TEST(RenderPixmapShapes, ArcIsOneMaskAndEraseCutsByTheMask) {
  Pixmap pm(64, 64);
  pm.Arc({32, 32}, 20, 0, 180, 6, kHalfRed);
  float most = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) most = std::max(most, pm.GetPixel(x, y).a);
  EXPECT_NEAR(most, 0.5f, 0.01f);
  EXPECT_NEAR(pm.GetPixel(32, 52).a, 0.5f, 0.01f);  // 90 degrees: straight below, y down
  EXPECT_EQ(pm.GetPixel(32, 12).a, 0.0f);           // 270 degrees is beyond the arc
  EXPECT_EQ(pm.GetPixel(32, 32).a, 0.0f);

  Pixmap picture(8, 8, Color{0, 0, 1, 1});
  Pixmap mask(4, 4);  // smaller than the picture: beyond it nothing is cut
  mask.SetPixel(1, 1, Color{1, 1, 1, 1});
  mask.SetPixel(2, 1, Color{0.3f, 0.7f, 0.1f, 0.5f});
  picture.Erase(mask);
  EXPECT_EQ(picture.GetPixel(1, 1).a, 0.0f);
  EXPECT_NEAR(picture.GetPixel(2, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(picture.GetPixel(2, 1).b, 1.0f) << "only alpha is cut";
  EXPECT_EQ(picture.GetPixel(6, 6).a, 1.0f);

  Pixmap tinted(8, 8);
  tinted.BlendMask(mask, Color{0, 1, 0, 0.8f});
  EXPECT_NEAR(tinted.GetPixel(1, 1).a, 0.8f, 0.01f);
  EXPECT_NEAR(tinted.GetPixel(2, 1).a, 0.4f, 0.01f);
  EXPECT_EQ(tinted.GetPixel(2, 1).g, 1.0f) << "the mask's own colour does not count";
  EXPECT_EQ(tinted.GetPixel(0, 0).a, 0.0f);
}

// Rounding takes the sharp corners off and leaves the middle whole; a triangle with no inside draws nothing.
TEST(RenderPixmapShapes, RoundedTriangleLosesOnlyItsCorners) {
  const Vector2 a{4, 4}, b{60, 4}, c{4, 60};
  Pixmap sharp(64, 64), round(64, 64);
  sharp.FillTriangle(a, b, c, Color::white());
  round.FillRoundedTriangle(a, b, c, 8, Color::white());
  EXPECT_GT(sharp.GetPixel(5, 5).a, 0.9f);
  EXPECT_LT(round.GetPixel(5, 5).a, 0.1f);
  EXPECT_EQ(round.GetPixel(20, 20).a, 1.0f);
  EXPECT_EQ(round.GetPixel(40, 40).a, 0.0f);
  // Each corner of angle t loses r^2 (cot(t/2) - (pi - t)/2): 79 at either 45 degree corner, 14 at the right angle.
  EXPECT_NEAR(TotalCover(sharp) - TotalCover(round), 172.0f, 20.0f);

  Pixmap none(16, 16);
  none.FillRoundedTriangle({2, 2}, {2, 2}, {2, 2}, 3, Color::white())
      .FillRoundedTriangle({1, 1}, {5, 5}, {9, 9}, 3, Color::white());
  EXPECT_EQ(TotalCover(none), 0.0f);
}

// A 3 x 2 picture with every pixel its own, turned each way: where each pixel lands, and the size it turns to.
TEST(RenderPixmapShapes, TurnedMovesEveryPixelByQuarterTurns) {
  Pixmap pm(3, 2);
  for (std::size_t i = 0; i < pm.pixels().size(); ++i) pm.pixels()[i] = static_cast<std::uint32_t>(i + 1);
  struct Case {
    int quarters;
    int width, height;
    std::vector<std::uint32_t> pixels;  // rows top to bottom
  };
  // Before: 1 2 3 / 4 5 6.
  const Case cases[] = {{0, 3, 2, {1, 2, 3, 4, 5, 6}}, {1, 2, 3, {4, 1, 5, 2, 6, 3}},  {2, 3, 2, {6, 5, 4, 3, 2, 1}},
                        {3, 2, 3, {3, 6, 2, 5, 1, 4}}, {-1, 2, 3, {3, 6, 2, 5, 1, 4}}, {5, 2, 3, {4, 1, 5, 2, 6, 3}}};
  for (const Case& k : cases) {
    const Pixmap turned = pm.Turned(k.quarters);
    EXPECT_EQ(turned.width(), k.width) << k.quarters;
    EXPECT_EQ(turned.height(), k.height) << k.quarters;
    EXPECT_EQ(turned.pixels(), k.pixels) << k.quarters;
  }
}

// Shapes placed beyond what an int holds, or at NaN, draw nothing and never overflow a pixel bound (the
// sanitised build checks the casts); a sweep of many turns stays a bounded amount of work.
TEST(RenderPixmapShapes, ShapesFarOffThePictureOrAtNaNDrawNothing) {
  const float far = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
  Pixmap pm(16, 16, Color{0, 1, 0, 1});
  const std::vector<std::uint32_t> before = pm.pixels();
  for (float v : {far, -far, nan}) {
    pm.FillCircle(v, 8, 4, Color::white())
        .FillRing(8, v, 2, 4, Color::white())
        .FillRoundedRect(v, v, 4, 4, 1, Color::white())
        .FillTriangle({v, 0}, {v, 8}, {v, 4}, Color::white())
        .FillRoundedTriangle({v, v}, {v, 2}, {2, v}, 1, Color::white())
        .Line({v, v}, {v, v}, 2, Color::white());
    const std::vector<Vector2> outline = {{v, 0}, {v, 8}, {v, 4}};
    pm.FillPolygon(outline, Color::white());
    pm.Arc({v, v}, 4, 0, far, 2, Color::white());
  }
  EXPECT_EQ(pm.pixels(), before);
}

}  // namespace
