/*
 * Draws something that should fill the view over a red camera background, then reads the whole
 * target back and counts red pixels, so a gap shows up as a nonzero count. One test fills with
 * gradients, the other with a textured ground polygon. Both run at each camera in the list at the
 * end, through the camera and renderer of the shared render fixture.
 */
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/PolygonRenderer.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;

namespace {

// Shapes drawn in pieces (gradient bands, terrain columns) must tile the target without gaps or
// overlaps at any camera position and zoom.
struct SeamCase {
  float cameraX, cameraY, orthographicSize;
};

class RenderSeams : public rendertest::RenderFixture, public ::testing::WithParamInterface<SeamCase> {
 protected:
  // Scans columns x0 to x1 - 1 and rows y0 to y1 - 1. The tolerance is a single step of 255, so a
  // blended edge pixel that is merely reddish is not counted.
  int CountPixels(int x0, int y0, int x1, int y1, Color c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (rendertest::Near(renderer_->ReadPixel(x, y), c, 1.0f / 255.0f)) ++n;
    return n;
  }
};

TEST_P(RenderSeams, AGradientOverTheViewLeavesNoGaps) {
  const SeamCase& c = GetParam();
  MakeCamera(c.cameraX, c.cameraY, c.orthographicSize, Color::red());
  Add<rendertest::LambdaDrawable>("Sky", {0, 0, 0}, [](RenderContext& ctx) {
    ctx.PushSpaceRoot();
    ctx.FillGradientRect(ctx.visibleBounds(), Color::Hex(0x5EB6F0), Color::Hex(0xFBE3B0));
    ctx.FillHorizontalGradientRect({-3.3f, -2.1f, 5.7f, 3.3f}, Color::Hex(0x2D9CDB), Color::Hex(0x14213D));
    ctx.PopTransform();
  });
  renderer_->RenderNow();
  EXPECT_EQ(CountPixels(0, 0, width_, height_, Color::red()), 0);
}

TEST_P(RenderSeams, AGroundBodyDrawnInColumnsLeavesNoGaps) {
  const SeamCase& c = GetParam();
  MakeCamera(c.cameraX, c.cameraY, c.orthographicSize, Color::red());
  std::vector<Vector2> surface;
  // The surface runs well past the view. The widest camera, 11.9 units up and down on a 16:9
  // target, sees x from about -28.2 to 14.1 and y up to 12.91, far below the surface at about 50.
  for (float x = -100; x <= 100; x += 0.37f) surface.push_back({x, 50.0f + 0.1f * std::sin(x)});
  auto& obj = scene().CreateObject("Ground");
  auto* ground = obj.AddComponent<PolygonRenderer>();
  ground->SetSurface(surface, -100);
  // One flat brown, so the texture itself cannot contribute red pixels.
  ground->texture = Pixmap(16, 16, Color::Hex(0x6B4A2E)).ToTexture();
  ground->textureTile = {1.3f, 1.3f};
  renderer_->RenderNow();
  EXPECT_EQ(CountPixels(0, 0, width_, height_, Color::red()), 0);
}

// The odd values put edges between pixels. At size 5 one unit is 180 / 10 = 18 pixels, so a camera
// at x = 0.123 shifts the picture by about 2.2 pixels.
INSTANTIATE_TEST_SUITE_P(RenderAtCameras, RenderSeams,
                         ::testing::Values(SeamCase{0, 0, 5}, SeamCase{0.123f, 0.377f, 5}, SeamCase{13.71f, -2.29f, 3.3f},
                                           SeamCase{-7.07f, 1.01f, 11.9f}));

}  // namespace
