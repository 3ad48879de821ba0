// Shapes and static content drawn again in later frames come from pictures the software backend keeps; they
// must look as the triangles drawn directly do.
#include <cstdint>
#include <memory>
#include <vector>

#include "RenderTestSupport.hpp"

namespace {

using namespace engine;
using rendertest::LambdaLayer;

class RenderKeptPicture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    renderer_ = std::make_unique<Renderer>(kWidth, kHeight);
  }
  void TearDown() override {
    renderer_.reset();
    EngineFixture::TearDown();
  }
  std::vector<std::uint32_t> Frame() {
    renderer_->RenderNow();
    return rendertest::Pixels(*renderer_, kWidth, kHeight);
  }
  static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance) {
    return rendertest::Differing(a, b, tolerance);
  }
  static constexpr int kWidth = 320, kHeight = 200;
  std::unique_ptr<Renderer> renderer_;
};

// A patterned background, so a picture blended wrongly (too dark at its fringes, or replacing what is under
// it) shows.
void Background(RenderContext& ctx) {
  for (int i = 0; i < 8; ++i)
    ctx.FillRect({static_cast<float>(i) * 40.0f, 0, 40, 200}, i % 2 ? Color::Hex(0x3A7BD5) : Color::Hex(0xF2C14E));
}

TEST_F(RenderKeptPicture, TranslucentShapesLookTheSameFromTheSecondFrameOn) {
  LambdaLayer layer(0, [](RenderContext& ctx) {
    Background(ctx);
    ctx.FillRoundedRect({20.3f, 30.6f, 140, 50}, 14, Color(0.1f, 0.1f, 0.2f, 0.6f));
    ctx.FillEllipse({230.5f, 60.2f}, {50, 30}, Color(1, 1, 1, 0.45f));
    ctx.FillRing({90, 140}, 28, 40, Color(0.9f, 0.2f, 0.1f, 0.7f));
    ctx.StrokeRoundedRect({180, 110, 110, 70}, 20, 6, Color(0, 0, 0, 0.5f));
    ctx.FillPie({250, 150}, 30, 10, 230, Color(0.2f, 0.9f, 0.3f, 0.8f));
    const Vector2 star[] = {{10, 190}, {40, 150}, {70, 190}, {40, 170}};
    ctx.FillPolygonGradient(star, Color(1, 0, 1, 0.3f), Color(0, 1, 1, 0.9f));
  });
  const auto direct = Frame();
  const auto kept = Frame();   // the shapes are kept now
  const auto again = Frame();  // and copied
  EXPECT_EQ(Differing(direct, kept, 4), 0);
  EXPECT_EQ(Differing(direct, again, 4), 0);
}

TEST_F(RenderKeptPicture, AMovingShapeIsDrawnWhereItIsEachFrame) {
  float x = 10;
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    Background(ctx);
    ctx.FillRoundedRect({x, 40, 80, 40}, 10, Color(0, 0, 0, 0.5f));
  });
  Frame();
  Frame();
  x = 150.5f;
  const auto moved = Frame();
  LambdaLayer reference(1, [&](RenderContext& ctx) {
    Background(ctx);
    ctx.FillRoundedRect({150.5f, 40, 80, 40}, 10, Color(0, 0, 0, 0.5f));
  });
  layer.visible = false;
  const auto direct = Frame();
  EXPECT_EQ(Differing(direct, moved, 2), 0);
}

TEST_F(RenderKeptPicture, ContentDrawnThroughAPictureCompositesItsTranslucentLayers) {
  // Overlapping translucent and opaque shapes, on whole pixels (a picture lands on whole pixels).
  auto content = [](RenderContext& ctx) {
    ctx.FillRect({0, 0, 120, 80}, Color(0.8f, 0.3f, 0.3f, 1.0f));
    ctx.FillCircle({60, 40}, 35, Color(0.1f, 0.6f, 0.2f, 0.5f));
    ctx.FillCircle({90, 60}, 30, Color(1, 1, 1, 0.35f));
    ctx.FillRoundedRect({-30, -20, 70, 40}, 12, Color(0.1f, 0.1f, 0.9f, 0.6f));
  };
  bool throughPicture = true;
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    Background(ctx);
    ctx.PushTransform({1, 0, 0, 1, 100, 60});
    if (throughPicture)
      ctx.DrawThroughPicture(42, {-31, -21, 152, 112}, [&] { content(ctx); });
    else
      content(ctx);
    ctx.PopTransform();
  });
  Frame();
  Frame();
  const auto kept = Frame();
  throughPicture = false;
  const auto direct = Frame();
  // Blending into the picture and dividing the coverage out again rounds twice along edges.
  EXPECT_EQ(Differing(direct, kept, 5), 0);
}

TEST_F(RenderKeptPicture, LastingContentIsCopiedFromItsFirstFrameAndAPreparedPictureShowsNothingUntilDrawn) {
  auto content = [](RenderContext& ctx) {
    ctx.FillCircle({50, 40}, 30, Color(0.1f, 0.6f, 0.2f, 1.0f));
    ctx.FillRoundedRect({10, 10, 60, 30}, 8, Color(0.9f, 0.9f, 0.2f, 0.7f));
  };
  enum class Mode { Direct, Prepare, Lasting } mode = Mode::Direct;
  LambdaLayer layer(0, [&](RenderContext& ctx) {
    Background(ctx);
    ctx.PushTransform({1, 0, 0, 1, 120, 70});
    switch (mode) {
      case Mode::Direct:
        content(ctx);
        break;
      case Mode::Prepare:
        EXPECT_TRUE(ctx.PreparePicture(5, {-1, -1, 102, 82}, [&] { content(ctx); }));
        break;
      case Mode::Lasting:
        ctx.DrawThroughPicture(
            5, {-1, -1, 102, 82}, [&] { content(ctx); }, true);
        break;
    }
    ctx.PopTransform();
  });
  const auto direct = Frame();
  const int directTriangles = renderer_->lastStats().triangles;
  mode = Mode::Prepare;
  const auto prepared = Frame();
  LambdaLayer background(1, [](RenderContext& ctx) { Background(ctx); });
  layer.visible = false;
  EXPECT_EQ(Differing(Frame(), prepared, 0), 0);  // made, but not drawn
  layer.visible = true;
  background.visible = false;
  mode = Mode::Lasting;
  const auto kept = Frame();
  EXPECT_LT(renderer_->lastStats().triangles, directTriangles);  // copied, not drawn again
  EXPECT_EQ(Differing(direct, kept, 5), 0);
}

TEST_F(RenderKeptPicture, AFadedPictureIsDrawnDirectly) {
  bool faded = false;
  auto draw = [&](RenderContext& ctx) {
    Background(ctx);
    ctx.PushOpacity(faded ? 0.4f : 1.0f);
    ctx.DrawThroughPicture(7, {0, 0, 100, 100}, [&] { ctx.FillRect({10, 10, 80, 80}, Color::Hex(0x202020)); });
    ctx.PopOpacity();
  };
  LambdaLayer layer(0, draw);
  Frame();
  Frame();
  faded = true;
  const auto fadedFrame = Frame();
  // Half way between the background and the grey: faded, not the kept opaque picture.
  const std::uint32_t p = fadedFrame[static_cast<std::size_t>((kHeight - 50) * kWidth + 50)];
  EXPECT_GT((p >> 8) & 0xFFu, 0x60u);
}

}  // namespace

namespace {

TEST_F(RenderKeptPicture, ABigTranslucentFillBlendsAsSdlBlendsSmallOnesAndKeepsToTheClip) {
  // The big fill is blended by the backend itself; the same fill in pieces too small for that goes to SDL.
  struct Case {
    Color color;
    bool clipped;
  };
  const Case cases[] = {{Color(0.04f, 0.06f, 0.13f, 0.55f), false},
                        {Color(1, 1, 1, 0.2f), false},
                        {Color(0.9f, 0.2f, 0.1f, 0.93f), true},
                        {Color(0, 0, 0, 0.02f), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color.a);
    bool whole = true;
    LambdaLayer layer(0, [&](RenderContext& ctx) {
      Background(ctx);
      if (c.clipped) ctx.PushClipRect({50.5f, 20, 170, 130});
      if (whole)
        ctx.FillRect({10, 10, 300, 180}, c.color);
      else
        for (int y = 0; y < 180; y += 30)
          for (int x = 0; x < 300; x += 50) ctx.FillRect({10.0f + x, 10.0f + y, 50, 30}, c.color);
      if (c.clipped) ctx.PopClipRect();
    });
    const auto own = Frame();
    whole = false;
    const auto sdl = Frame();
    EXPECT_EQ(Differing(own, sdl, 1), 0);
  }
}

}  // namespace
