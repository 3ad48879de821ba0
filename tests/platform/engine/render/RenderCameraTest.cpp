/*
 * Checks that an orthographic camera maps world points to screen points and back, and that a
 * rendered frame agrees with that maths. The parameterised test resizes the renderer, builds a
 * camera, walks a grid of viewport points through both conversions and the drawing matrix, then
 * draws a small red marker and reads its pixel back. Two plain fixture tests cover which camera
 * counts as the main one and how large an area a camera sees.
 */
#include <string>

#include "platform/engine/Application.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;

namespace {

struct ScreenCase {
  int width, height;
  Rect viewport;
  float rotation;
};

class RenderCamera : public rendertest::RenderFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RenderCamera, ScreenAndWorldPointsRoundTripAndMatchWhatIsDrawn) {
  const ScreenCase& c = GetParam();
  // The resize comes before the camera's pixelRect is read, because the expected values below rest
  // on the new target size.
  renderer_->Resize(c.width, c.height);
  ASSERT_EQ(Application::ScreenWidth(), c.width);
  auto& cam = MakeCamera(12.5f, -3.0f, 4.2f, Color::black());
  cam.rect = c.viewport;
  cam.transform().localEulerAngles = {0, 0, c.rotation};
  const Rect pr = cam.pixelRect();

  // The camera's position is the middle of its viewport; its top edge is orthographicSize above (unrotated).
  Vector3 mid = cam.WorldToScreenPoint({12.5f, -3.0f, 0});
  EXPECT_NEAR(mid.x, pr.x + pr.width / 2, 1e-3f);
  EXPECT_NEAR(mid.y, pr.y + pr.height / 2, 1e-3f);
  EXPECT_NEAR(mid.z, 10.0f, 1e-4f) << "z is the distance in front of the camera";
  if (c.rotation == 0) {
    Vector3 top = cam.WorldToScreenPoint({12.5f, -3.0f + 4.2f, 0});
    EXPECT_NEAR(top.y, pr.y + pr.height, 1e-2f);
  }
  for (float sx : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    for (float sy : {0.0f, 0.3f, 1.0f}) {
      // Depth 10 matches the distance checked above, so the point lands on the world plane z = 0
      // and survives the trip back.
      Vector3 screen{pr.x + sx * pr.width, pr.y + sy * pr.height, 10};
      Vector3 world = cam.ScreenToWorldPoint(screen);
      EXPECT_NEAR(world.z, 0.0f, 1e-4f);
      Vector3 back = cam.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, screen.x, 1e-2f);
      EXPECT_NEAR(back.y, screen.y, 1e-2f);
      // The drawing matrix puts the world point on the same pixel (rows counted from the top).
      Vector2 px = cam.WorldToPixelMatrix(static_cast<float>(c.width), static_cast<float>(c.height)).Apply(world);
      EXPECT_NEAR(px.x, screen.x, 1e-2f);
      EXPECT_NEAR(px.y, static_cast<float>(c.height) - screen.y, 1e-2f);
    }
  }
  // And the renderer really draws it there.
  Vector3 target = cam.ScreenToWorldPoint({pr.x + 0.3f * pr.width, pr.y + 0.6f * pr.height, 0});
  // Taking the target at depth 0 does no harm: an orthographic view gives the same x and y at any
  // depth. In the half-height 720 case the 0.1 unit marker still spans about 4 pixels (0.1 * 360 /
  // 8.4), enough to absorb the truncation below.
  auto& marker = Add<rendertest::ColorRect>("Marker", {target.x, target.y, 0}, Rect{-0.05f, -0.05f, 0.1f, 0.1f}, Color::red());
  (void)marker;
  renderer_->RenderNow();
  // Screen y counts up and pixel rows count down. With a full 1280 x 720 viewport the sample is x
  // = 384, y = 720 - 1 - 432 = 287.
  int x = static_cast<int>(pr.x + 0.3f * pr.width), y = c.height - 1 - static_cast<int>(pr.y + 0.6f * pr.height);
  EXPECT_TRUE(rendertest::PixelIs(*renderer_, x, y, Color::red()));
}

INSTANTIATE_TEST_SUITE_P(RenderScreens, RenderCamera,
                         ::testing::Values(ScreenCase{1280, 720, {0, 0, 1, 1}, 0}, ScreenCase{800, 600, {0, 0, 1, 1}, 0},
                                           ScreenCase{1920, 1080, {0, 0, 1, 1}, 0}, ScreenCase{333, 777, {0, 0, 1, 1}, 0},
                                           ScreenCase{1280, 720, {0.5f, 0.25f, 0.5f, 0.5f}, 0},
                                           ScreenCase{1024, 768, {0, 0, 1, 1}, 30}),
                         [](const auto& info) {
                           // Test names must be unique within a suite, and 1280x720 occurs twice,
                           // so the suffix tells the viewport case apart.
                           const auto& c = info.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  (c.viewport.width < 1 ? "Viewport" : "") + (c.rotation != 0 ? "Rotated" : "");
                         });

using RenderCameraBasics = rendertest::RenderFixture;

// Each step removes the current answer. The count of 1 at the end is the untagged camera, which
// stays enabled but never becomes main.
TEST_F(RenderCameraBasics, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto& untagged = scene().CreateObject("Other");
  untagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  auto& first = MakeCamera(0, 0, 5, Color::black());
  auto& second = MakeCamera(0, 0, 5, Color::black());
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
}

// A 400 x 200 target has aspect 2, so size 5 gives a view 10 high and 20 wide, starting at x = 1 -
// 10. A quarter turn swaps the two extents.
TEST_F(RenderCameraBasics, ViewBoundsFollowAspectAndRotation) {
  renderer_->Resize(400, 200);
  auto& cam = MakeCamera(1, 2, 5, Color::black());
  Rect v = cam.WorldViewBounds();
  EXPECT_NEAR(v.x, 1 - 10, 1e-4f);
  EXPECT_NEAR(v.width, 20, 1e-4f);
  EXPECT_NEAR(v.height, 10, 1e-4f);
  cam.transform().localEulerAngles = {0, 0, 90};
  v = cam.WorldViewBounds();
  EXPECT_NEAR(v.width, 10, 1e-3f);
  EXPECT_NEAR(v.height, 20, 1e-3f);
}

}  // namespace
