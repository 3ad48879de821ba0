/*
 * Tests the drawing context by letting it submit to a recording backend instead of a real one,
 * then inspecting the batches, vertices and clips that arrive. A test draws through the context,
 * calls Flush to push out what is still pending, and reads the recorded batches in order. The
 * fixture opens a pass with y pointing up on a 200 x 100 target, so expected rows are 100 minus
 * the drawn y. Separate tests cover pixmaps and textures, and the last ones check how a single
 * triangle draw is split by opacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderBackend.hpp"
#include "platform/engine/render/RenderContext.hpp"

using namespace engine;

namespace {

// Keeps every submission and clip change, in order.
class Recorder final : public RenderBackend {
 public:
  struct Batch {
    const Texture* texture;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    std::optional<PixelRect> clip;
  };
  // Copies both spans, since they merely view the caller's storage, and stamps the batch with the
  // clip in force at that moment.
  void Submit(const Texture* texture, std::span<const RenderVertex> v, std::span<const int> i) override {
    batches.push_back({texture, {v.begin(), v.end()}, {i.begin(), i.end()}, clip});
  }
  // Null means no clip, which is kept as an empty optional.
  void SetClip(const PixelRect* c) override { clip = c ? std::optional<PixelRect>(*c) : std::nullopt; }
  std::vector<Batch> batches;
  std::optional<PixelRect> clip;
};

// A pass whose space is target pixels with y up, as canvases get it.
class RenderContextTest : public ::testing::Test {
 protected:
  // The matrix maps y to 100 - y, turning y-up drawing coordinates into target rows counted
  // downwards.
  void SetUp() override { ctx.BeginPass(Affine2{1, 0, 0, -1, 0, 100}, nullptr); }
  // Declared ahead of ctx because members are built in declaration order and ctx takes the backend
  // in its initialiser.
  Recorder backend;
  RenderContext ctx{backend, 200, 100};
  TextureHandle tex = Pixmap(4, 4, Color::white()).ToTexture();
  TextureHandle other = Pixmap(4, 4, Color::red()).ToTexture();
};

TEST_F(RenderContextTest, ConsecutiveDrawsOfOneKindShareABatchAndAChangeFlushes) {
  ctx.FillRect({0, 0, 10, 10}, Color::red());
  ctx.FillRect({20, 0, 10, 10}, Color::red());
  ctx.FillCircle({50, 50}, 10, Color::white());  // its soft edge is translucent: a batch apart from opaque fills
  ctx.DrawSprite(tex, {0, 0, 4, 4});
  ctx.DrawSprite(tex, {10, 0, 4, 4});
  ctx.DrawSprite(other, {20, 0, 4, 4});
  ctx.FillRect({0, 0, 1, 1}, Color::red());
  ctx.Flush();
  // The five are the two rects, the circle, the two sprites of one texture, the other sprite, and
  // the last rect. That rect does not rejoin the first batch, as this would change the drawing
  // order.
  ASSERT_EQ(backend.batches.size(), 5u);
  EXPECT_EQ(backend.batches[0].texture, nullptr);
  // Two rects of two triangles each make 2 * 6 = 12 indices.
  EXPECT_EQ(backend.batches[0].indices.size(), 12u);
  EXPECT_EQ(backend.batches[1].texture, nullptr);
  for (const auto& v : backend.batches[0].vertices) EXPECT_EQ(v.a, 255);
  EXPECT_TRUE(std::any_of(backend.batches[1].vertices.begin(), backend.batches[1].vertices.end(),
                          [](const RenderVertex& v) { return v.a < 255; }));
  EXPECT_EQ(backend.batches[2].texture, tex.get());
  EXPECT_EQ(backend.batches[2].indices.size(), 12u);
  EXPECT_EQ(backend.batches[3].texture, other.get());
  EXPECT_EQ(backend.batches[4].texture, nullptr);
}

TEST_F(RenderContextTest, RectsLandOnTargetPixelsWithYUpAndSpritesKeepTheirTopAtTheTop) {
  ctx.DrawSprite(tex, {10, 20, 30, 40});
  ctx.Flush();
  const auto& v = backend.batches.at(0).vertices;
  ASSERT_EQ(v.size(), 4u);
  // An upright textured quad comes top-left first, clockwise on the target (the software blit's order).
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[0].y, 40);  // the top (y = 60 up) is pixel row 40
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[0].v, 0);
  EXPECT_FLOAT_EQ(v[1].x, 40);
  EXPECT_FLOAT_EQ(v[1].y, 40);
  // The lower edge at y = 20 becomes row 100 - 20 = 80.
  EXPECT_FLOAT_EQ(v[2].y, 80);
  EXPECT_FLOAT_EQ(v[2].v, 1);  // the bottom row of the rect samples the texture's bottom row
  EXPECT_FLOAT_EQ(v[3].x, 10);
  EXPECT_FLOAT_EQ(v[3].u, 0);
}

TEST_F(RenderContextTest, TransformsNestAndPopBackToTheParent) {
  ctx.PushTransform(Affine2{2, 0, 0, 2, 10, 0});
  ctx.PushTransform(Affine2{1, 0, 0, 1, 5, 5});
  // The nested scales multiply, 2 * 1, and the translations have no effect on the result.
  EXPECT_FLOAT_EQ(ctx.pixelScale(), 2.0f);
  ctx.FillRect({0, 0, 1, 1}, Color::red());
  ctx.PopTransform();
  ctx.FillRect({0, 0, 1, 1}, Color::red());
  ctx.PopTransform();
  ctx.PopTransform();  // one pop too many leaves the pass root in place
  ctx.FillRect({0, 0, 1, 1}, Color::red());
  ctx.Flush();
  // Transforms are already applied to the vertices, so the three rects share one batch, four
  // vertices each: v[0], v[4] and v[8] are their first corners.
  const auto& v = backend.batches.at(0).vertices;
  ASSERT_EQ(v.size(), 12u);
  EXPECT_FLOAT_EQ(v[0].x, 20);  // (0+5)*2+10
  EXPECT_FLOAT_EQ(v[0].y, 90);  // 100-(0+5)*2
  EXPECT_FLOAT_EQ(v[4].x, 10);
  EXPECT_FLOAT_EQ(v[8].x, 0);
}

TEST_F(RenderContextTest, ClipsIntersectAndRestoreAndAnEmptyClipDrawsNothing) {
  ctx.PushClipRect({10, 10, 100, 50});
  // The rect reaches from y = 10 up to 60, so its top row is 100 - 60 = 40.
  EXPECT_EQ(backend.clip, (PixelRect{10, 40, 100, 50}));
  ctx.PushClipRect({50, 0, 200, 20});
  // The overlap with the outer clip is x 50 to 110 and y 10 to 20, giving width 60, height 10 and
  // top row 80.
  EXPECT_EQ(backend.clip, (PixelRect{50, 80, 60, 10}));
  ctx.PopClipRect();
  EXPECT_EQ(backend.clip, (PixelRect{10, 40, 100, 50}));
  // This rect shares no area with the outer clip, so the intersection is empty.
  ctx.PushClipRect({500, 500, 10, 10});
  ctx.FillRect({0, 0, 10, 10}, Color::red());
  ctx.Flush();
  EXPECT_TRUE(backend.batches.empty());
  ctx.PopClipRect();
  ctx.PopClipRect();
  // Popping the outermost clip has to reach the backend as a null clip, otherwise later draws
  // would stay cut.
  EXPECT_FALSE(backend.clip.has_value());
}

TEST_F(RenderContextTest, OpacityMultipliesDownTheStack) {
  ctx.PushOpacity(0.5f);
  ctx.PushOpacity(0.5f);
  ctx.FillRect({0, 0, 1, 1}, Color(1, 1, 1, 1));
  ctx.PopOpacity();
  ctx.FillRect({0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
  ctx.PushOpacity(0.0f);
  ctx.FillRect({0, 0, 1, 1}, Color::white());  // invisible: not even submitted
  ctx.Flush();
  const auto& v = backend.batches.at(0).vertices;
  ASSERT_EQ(v.size(), 8u);
  // 0.5 * 0.5 * 255 = 63.75, rounded to 64. The second rect gets the same alpha from one pushed
  // 0.5 and its own colour's 0.5.
  EXPECT_EQ(v[0].a, 64);
  EXPECT_EQ(v[4].a, 64);
}

TEST_F(RenderContextTest, TexturedStripsAndTiledPolygonsNeverAskTheBackendToWrapCoordinates) {
  // The texture repeats every 3 units along an 20-unit path and every 4x4 units over the polygon.
  std::vector<Vector2> path{{0, 50}, {7, 52}, {13, 49}, {20, 50}};
  ctx.DrawTexturedStrip(path, 2.0f, tex, Color::white(), 3.0f);
  std::vector<Vector2> poly{{0, 0}, {30, 0}, {30, 10}, {15, 25}, {0, 10}};
  ctx.FillPolygonTextured(poly, tex, {4, 4});
  ctx.Flush();
  ASSERT_FALSE(backend.batches.empty());
  int triangles = 0;
  for (auto& b : backend.batches) {
    triangles += static_cast<int>(b.indices.size() / 3);
    for (std::size_t i = 0; i < b.indices.size(); i += 3) {
      // The starting values lie outside 0 to 1, so the first in-range vertex replaces them.
      float umin = 2, umax = -1, vmin = 2, vmax = -1;
      for (int k = 0; k < 3; ++k) {
        const RenderVertex& rv = b.vertices[static_cast<std::size_t>(b.indices[i + static_cast<std::size_t>(k)])];
        umin = std::min(umin, rv.u); umax = std::max(umax, rv.u);
        vmin = std::min(vmin, rv.v); vmax = std::max(vmax, rv.v);
      }
      EXPECT_GE(umin, 0.0f); EXPECT_LE(umax, 1.0f);
      EXPECT_GE(vmin, 0.0f); EXPECT_LE(vmax, 1.0f);
    }
  }
  // Measured along its bends the path is about 21.06 units, just over seven repeats of 3, and each
  // repeat needs a quad of two triangles.
  EXPECT_GT(triangles, 2 * 7);  // the strip alone crosses at least seven repeats
}

TEST_F(RenderContextTest, DrawingOutsideTheViewIsSkipped) {
  // These points lie far beyond the 200 x 100 target, so both draws can be dropped before they
  // produce a batch.
  std::vector<Vector2> far{{1000, 1000}, {1100, 1000}, {1200, 1010}};
  ctx.StrokePolyline(far, 3.0f, Color::red());
  ctx.DrawTexturedStrip(far, 3.0f, tex);
  ctx.Flush();
  EXPECT_TRUE(backend.batches.empty());
}

TEST_F(RenderContextTest, RoundedRectsStayInsideTheirBoxAndAreRoundAtTheCorners) {
  ctx.FillRoundedRect({10, 10, 100, 60}, 20, Color::white());
  ctx.Flush();
  const auto& v = backend.batches.at(0).vertices;
  float nearestToCorner = 1e9f;
  for (const auto& p : v) {
    // The 0.6 pixel allowance leaves room for the soft edge to reach slightly past the box.
    EXPECT_GE(p.x, 10 - 0.6f);
    EXPECT_LE(p.x, 110 + 0.6f);
    // Pixel (10, 30) is the box's top-left corner (y down); a round corner keeps well away from it.
    if (p.a > 0) nearestToCorner = std::min(nearestToCorner, std::hypot(p.x - 10, p.y - 30));
  }
  // A circle of radius 20 set into a square corner stays 20 * (sqrt(2) - 1), about 8.3 pixels,
  // from the corner point. One pixel is taken off as tolerance.
  EXPECT_GT(nearestToCorner, 20 * (std::sqrt(2.0f) - 1) - 1);
}

TEST(RenderPixmap, ShapesBlendOverAndTexturesKeepTheirPixels) {
  Pixmap p(8, 8, Color::black());
  p.FillCircle(4, 4, 3, Color::white());
  EXPECT_EQ(p.GetPixel(4, 4), Color::white());
  EXPECT_EQ(p.GetPixel(0, 0), Color::black());
  p.BlendPixel(0, 0, Color(1, 1, 1, 0.5f));
  EXPECT_NEAR(p.GetPixel(0, 0).r, 0.5f, 0.01f);
  TextureHandle t = p.ToTexture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(4, 4), 0xFFFFFFFFu);
  // A 2 x 2 texture needs 4 pixels, so 3 must yield null rather than a partly filled texture.
  EXPECT_EQ(Texture::Create(2, 2, std::vector<std::uint32_t>(3)), nullptr);
  // Tileable noise: the left and right columns continue into each other.
  Pixmap n(64, 16, Color::white());
  n.Noise(Color::black(), Color::white(), 4, 7);
  // Columns 0 and 63 become neighbours when the image repeats, so a large step between them would
  // show as a seam.
  float seam = std::fabs(n.GetPixel(0, 8).r - n.GetPixel(63, 8).r);
  EXPECT_LT(seam, 0.15f);
}

TEST(RenderPixmap, ChangingPixelsMovesTheVersionOn) {
  TextureHandle t = Pixmap(2, 2).ToTexture();
  // Holds the number from before the change, as SetPixels works on the same texture object.
  auto v = t->version();
  t->SetPixels(std::vector<std::uint32_t>(4, 0xFF0000FFu));
  EXPECT_GT(t->version(), v);
  EXPECT_EQ(t->GetPixel(1, 1), 0xFF0000FFu);
  t->SetPixels(std::vector<std::uint32_t>(5));  // wrong size: ignored
  EXPECT_EQ(t->GetPixel(1, 1), 0xFF0000FFu);
}

}  // namespace

namespace {

// A strip of `opaque` solid triangles then `soft` ones with a clear corner, in one draw.
void StripDraw(RenderContext& ctx, int opaque, int soft) {
  std::vector<Vertex> v;
  std::vector<int> idx;
  // Each triangle gets three vertices of its own, so triangle i starts at index 3 * i and no
  // corner is shared between a solid and a soft one.
  for (int i = 0; i < opaque + soft; ++i) {
    const float x = static_cast<float>(i) * 5;
    const Color c = i < opaque ? Color::white() : Color::white().WithAlpha(0.0f);
    const int base = static_cast<int>(v.size());
    v.push_back({{x, 0}, Color::white(), {}});
    v.push_back({{x + 5, 0}, Color::white(), {}});
    v.push_back({{x, 5}, c, {}});
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
  ctx.FillTriangles(v, idx);
}

}  // namespace

TEST_F(RenderContextTest, ALongOpaqueRunInsideADrawGoesApartFromItsSoftEdgeInOrder) {
  StripDraw(ctx, 10, 3);
  ctx.Flush();
  ASSERT_EQ(backend.batches.size(), 2u);
  // Ten solid triangles give 30 indices and three soft ones give 9.
  EXPECT_EQ(backend.batches[0].indices.size(), 30u);
  EXPECT_EQ(backend.batches[1].indices.size(), 9u);
  for (int i : backend.batches[0].indices) EXPECT_EQ(backend.batches[0].vertices[static_cast<std::size_t>(i)].a, 255);
  // The soft run comes after the solid one and points at the right vertices.
  EXPECT_EQ(backend.batches[1].indices.front(), 30);
  EXPECT_EQ(backend.batches[1].vertices[static_cast<std::size_t>(backend.batches[1].indices[2])].a, 0);
}

TEST_F(RenderContextTest, ShortOpaqueRunsStayWithTheirSoftNeighboursAndFadingKeepsADrawWhole) {
  StripDraw(ctx, 3, 3);
  ctx.Flush();
  ASSERT_EQ(backend.batches.size(), 1u);
  // All six triangles, 6 * 3 indices, stay in one submission because a run of three solid ones is
  // too short to be split off.
  EXPECT_EQ(backend.batches[0].indices.size(), 18u);
  // Cleared so that the count below covers the faded draw alone.
  backend.batches.clear();
  // At half opacity none of the ten solid triangles stays opaque, so there is no opaque run to
  // separate.
  ctx.PushOpacity(0.5f);
  StripDraw(ctx, 10, 3);
  ctx.PopOpacity();
  ctx.Flush();
  EXPECT_EQ(backend.batches.size(), 1u);
}
