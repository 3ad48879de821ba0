/*
 * Drives a RenderContext over a backend that records its calls, to pin down which draws arrive as
 * whole-pixel fills or texture copies and which stay triangles. The fixture opens a pass whose
 * transform turns y over, so world heights reappear as target rows counted from the top. The
 * context holds batched triangles back, so each test flushes before it reads the recorded events,
 * and their order in the list is the draw order being checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderBackend.hpp"
#include "platform/engine/render/RenderContext.hpp"

using namespace engine;

namespace {

// A backend with the rectangle shortcuts, logging every call in order.
class RectRecorder final : public RenderBackend {
 public:
  // Filled by position in the push_back calls below, so the order of the fields matters. A
  // triangle event leaves the rect and colour at zero, a fill leaves the texture coordinates at
  // zero.
  struct Event {
    char kind;  // 'T' triangles, 'F' fill, 'C' copy
    PixelRect rect;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::size_t triangles = 0;
  };
  void Submit(const Texture*, std::span<const RenderVertex>, std::span<const int> i) override {
    events.push_back({'T', {}, 0, 0, 0, 0, 0, 0, 0, 0, i.size() / 3});
  }
  void SetClip(const PixelRect*) override {}
  bool AcceptsRects() const override { return true; }
  void FillRect(const PixelRect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override {
    events.push_back({'F', rect, r, g, b, a});
  }
  bool CopyRect(const Texture&, float u0, float v0, float u1, float v1, const PixelRect& rect, std::uint8_t r,
                std::uint8_t g, std::uint8_t b, std::uint8_t a) override {
    // A declined copy is not logged, so it shows only through the triangles that replace it.
    if (!acceptCopies) return false;
    events.push_back({'C', rect, r, g, b, a, u0, v0, u1, v1});
    return true;
  }
  std::string Kinds() const {
    std::string s;
    for (const Event& e : events) s += e.kind;
    return s;
  }
  std::vector<Event> events;
  bool acceptCopies = true;
};

// Target pixels with y up, as canvases draw.
class RenderRectPathTest : public ::testing::Test {
 protected:
  // Maps y to 100 - y: a world rect from y 10 to 18 covers target rows 82 to 90.
  void SetUp() override { ctx.BeginPass(Affine2{1, 0, 0, -1, 0, 100}, nullptr); }
  // Declared before the context that draws into it, so it is built first and destroyed last.
  RectRecorder backend;
  RenderContext ctx{backend, 200, 100};
  TextureHandle tex = Pixmap(8, 4, Color::white()).ToTexture();
};

TEST_F(RenderRectPathTest, AnUprightFillBecomesAWholePixelRectInDrawOrder) {
  ctx.FillCircle({50, 50}, 5, Color::white());
  ctx.FillRect({10.4f, 20.6f, 5.2f, 4.0f}, Color(1, 0, 0, 0.5f));
  ctx.FillCircle({80, 50}, 5, Color::white());
  ctx.Flush();
  ASSERT_EQ(backend.Kinds(), "TFT");  // the circle before is flushed first, the one after comes after
  const auto& f = backend.events[1];
  // x 10.4..15.6 -> 10..16; y up 20.6..24.6 -> target rows 75.4..79.4 -> 75..79.
  EXPECT_EQ(f.rect, (PixelRect{10, 75, 6, 4}));
  EXPECT_EQ(f.r, 255);
  EXPECT_EQ(f.g, 0);
  // Half of 255 is 127.5, rounded up to 128.
  EXPECT_EQ(f.a, 128);
  EXPECT_EQ(ctx.stats().rects, 1);
}

TEST_F(RenderRectPathTest, OpacityFadesTheRectAndAnInvisibleOneDrawsNothing) {
  ctx.PushOpacity(0.5f);
  ctx.FillRect({0, 0, 10, 10}, Color::white());
  // Pushed on top of the 0.5 still in force; at zero the second fill must not reach the backend at
  // all, not even with alpha 0.
  ctx.PushOpacity(0.0f);
  ctx.FillRect({0, 0, 10, 10}, Color::white());
  ctx.Flush();
  ASSERT_EQ(backend.Kinds(), "F");
  EXPECT_EQ(backend.events[0].a, 128);
}

TEST_F(RenderRectPathTest, RotatedShearedOrUnevenlyColouredQuadsStayTriangles) {
  ctx.PushTransform(Affine2{0.866f, 0.5f, -0.5f, 0.866f, 50, 50});  // turned 30 degrees
  ctx.FillRect({0, 0, 10, 10}, Color::red());
  ctx.DrawSprite(tex, {0, 0, 8, 4});
  ctx.PopTransform();
  ctx.Flush();
  const Color w = Color::white();
  // An exact upright rectangle, but one corner is red, so no single fill colour could stand for
  // it.
  const Vertex uneven[4] = {{{0, 0}, w, {}}, {{10, 0}, Color::red(), {}}, {{10, 10}, w, {}}, {{0, 10}, w, {}}};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  ctx.FillTriangles(uneven, quad);
  ctx.Flush();
  const Vertex notCovering[4] = {{{0, 0}, w, {}}, {{10, 0}, w, {}}, {{10, 10}, w, {}}, {{0, 10}, w, {}}};
  // Four corners of one colour and six indices look like a quad, yet corner 3 is never used:
  // filling the bounding rectangle would paint the half that the triangles leave out.
  const int sameHalfTwice[6] = {0, 1, 2, 0, 1, 2};
  ctx.FillTriangles(notCovering, sameHalfTwice);
  ctx.Flush();
  for (const auto& e : backend.events) EXPECT_EQ(e.kind, 'T');
  EXPECT_EQ(ctx.stats().rects, 0);
}

TEST_F(RenderRectPathTest, GradientBandsTileTheRectRowByRowWithoutGapsOrOverlaps) {
  ctx.FillGradientRect({3, 10.3f, 50, 37.5f}, Color::white(), Color::black());
  ctx.Flush();
  ASSERT_FALSE(backend.events.empty());
  // -1 stands for no band seen yet, so the first band is not compared with anything.
  int expectedTop = -1, last = -1;
  for (const auto& e : backend.events) {
    ASSERT_EQ(e.kind, 'F');
    EXPECT_EQ(e.rect.x, 3);
    EXPECT_EQ(e.rect.w, 50);
    // Bands come bottom first (y up), so each ends where the previous began.
    if (expectedTop >= 0) {
      EXPECT_EQ(e.rect.y + e.rect.h, expectedTop);
    }
    expectedTop = e.rect.y;
    if (last >= 0) {
      EXPECT_GE(e.r, last);  // brighter towards the top
    }
    last = e.r;
  }
  EXPECT_EQ(backend.events.back().rect.y, 52);                                 // 100 - 47.8
  EXPECT_EQ(backend.events.front().rect.y + backend.events.front().rect.h, 90);  // 100 - 10.3
}

TEST_F(RenderRectPathTest, UprightSpritesCopyTheirRegionAndMirroredOnesAskForIt) {
  // The region is x, y, width, height in texture fractions, so u runs from 0.25 to 0.25 + 0.5 =
  // 0.75.
  ctx.DrawSprite(tex, {10, 10, 16, 8}, Color(1, 0.5f, 1, 1), {0.25f, 0, 0.5f, 1});
  const Sprite sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 1.0f);
  ctx.PushTransform(Affine2{1, 0, 0, 1, 100, 50});
  ctx.DrawSprite(sprite, Color::white(), true, false);
  ctx.PopTransform();
  ctx.Flush();
  ASSERT_EQ(backend.Kinds(), "CC");
  const auto& c = backend.events[0];
  EXPECT_EQ(c.rect, (PixelRect{10, 82, 16, 8}));
  EXPECT_FLOAT_EQ(c.u0, 0.25f);
  EXPECT_FLOAT_EQ(c.u1, 0.75f);
  EXPECT_FLOAT_EQ(c.v0, 0.0f);  // the top of the target rect samples the top of the picture
  EXPECT_FLOAT_EQ(c.v1, 1.0f);
  EXPECT_EQ(c.g, 128);
  const auto& m = backend.events[1];
  // Mirroring travels as swapped u coordinates while the target rect stays an ordinary one, so a
  // backend that copies has to cope with u0 above u1.
  EXPECT_GT(m.u0, m.u1);  // mirrored in x
  EXPECT_LT(m.v0, m.v1);
}

TEST_F(RenderRectPathTest, ACopyTheBackendDeclinesIsDrawnAsTriangles) {
  // The fills on either side show that the fallback keeps its place in the order: its two
  // triangles must be submitted before the second fill.
  backend.acceptCopies = false;
  ctx.FillRect({0, 0, 5, 5}, Color::red());
  ctx.DrawSprite(tex, {10, 10, 16, 8});
  ctx.FillRect({0, 0, 5, 5}, Color::red());
  ctx.Flush();
  EXPECT_EQ(backend.Kinds(), "FTF");
  EXPECT_EQ(backend.events[1].triangles, 2u);
}

}  // namespace
