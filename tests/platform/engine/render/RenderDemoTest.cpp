/*
 * Renders the demo scene at two sizes after forty frames, saves a PNG of each under the test temp
 * directory, and checks that enough was drawn and nothing was logged. The builder hands the
 * interface layer to the test, which owns it, so dropping it leaves the world alone for a last
 * picture.
 */
#include <filesystem>
#include <iostream>

#include "platform/engine/render/RenderDemoScene.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

namespace {

using RenderDemo = rendertest::RenderFixture;

TEST_F(RenderDemo, TheDemoSceneRendersCleanlyAtTwoSizes) {
  std::unique_ptr<engine::ScreenLayer> canvas;
  engine_->RegisterScene("Demo", [&](engine::Scene& s) { canvas = rendertest::BuildRenderDemoScene(s); });
  engine_->LoadSceneNow("Demo");
  Step(40);  // let the dirt spray fill in
  auto dir = std::filesystem::path(::testing::TempDir()) / "render_demo";
  std::filesystem::create_directories(dir);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    renderer_->Resize(w, h);
    auto file = dir / ("demo_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    ASSERT_TRUE(renderer_->SaveScreenshot(file.string()));
    std::cout << "demo screenshot: " << file.string() << "\n";
    EXPECT_GT(renderer_->lastStats().drawables, 8);
    EXPECT_EQ(logLines_.size(), 0u) << (logLines_.empty() ? "" : logLines_.front().second);
  }
  // The world alone, to look at what the interface covers.
  canvas.reset();
  // The loop ends at 800x600, so the size goes back to that of the first picture.
  renderer_->Resize(1280, 720);
  auto world = dir / "demo_world.png";
  ASSERT_TRUE(renderer_->SaveScreenshot(world.string()));
  std::cout << "demo screenshot: " << world.string() << "\n";
}

}  // namespace
