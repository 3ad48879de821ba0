#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/render/Renderer.hpp"
#include "platform/services/banners/BannerTestSupport.hpp"

using namespace engine;

namespace {

// The three banner sizes at their anchors over a plain sky, drawn at 1280 x 720.
class BannerShotTest : public bannertest::BannerFixture {
 protected:
  void SetUp() override {
    BannerFixture::SetUp();
    renderer_ = std::make_unique<Renderer>(1280, 720);
    engine_->AddModule(renderer_.get());
    Canvas& canvas = MakeCanvas();
    auto& sky = scene().CreateObject("Sky", &canvas.gameObject()->transform());
    sky.AddComponent<RectTransform>()->Stretch();
    auto* image = sky.AddComponent<Image>(Color::Hex(0x5EB6F0));
    image->useGradient = true;
    image->gradientBottom = Color::Hex(0xFBE3B0);
  }
  void TearDown() override {
    engine_->RemoveModule(renderer_.get());
    BannerFixture::TearDown();
    renderer_.reset();
  }
  // Screen pixel (top-left origin) of a canvas point in reference units from the bottom-left corner.
  static std::pair<int, int> Px(float x, float y) {
    float s = 720.0f / 1080.0f;
    return {static_cast<int>(x * s), static_cast<int>(720 - y * s)};
  }
  bool Dark(float x, float y) const {
    auto [px, py] = Px(x, y);
    Color c = renderer_->ReadPixel(px, py);
    return c.r < 0.2f && c.g < 0.25f && c.b < 0.35f;
  }
  // White title letters along a row of the screen.
  int WhiteAlong(float fromX, float toX, float y) const {
    int white = 0;
    for (int x = Px(fromX, 0).first; x < Px(toX, 0).first; ++x) {
      Color c = renderer_->ReadPixel(x, Px(0, y).second);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    return white;
  }
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(BannerShotTest, TheThreeSizesSitAtTheirAnchorsAsCleanTestBanners) {
  BannerViewId adaptive = MakeView("unit-adaptive", BannerSize::Adaptive, BannerPosition::Top);
  BannerViewId small = MakeView("unit-small", BannerSize::Banner, BannerPosition::Bottom);
  BannerViewId big = MakeView("unit-big", BannerSize::MediumRectangle, BannerPosition::BottomLeft);
  for (BannerViewId view : {adaptive, small, big}) BannerSdk::Load(view);
  RunSeconds(0.7);
  renderer_->RenderNow();
  auto dir = std::filesystem::path(::testing::TempDir()) / "banners";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(renderer_->SaveScreenshot((dir / "banners.png").string()));
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer_->SaveScreenshot(std::string(keep) + "/banners.png");

  // Adaptive: the whole width along the top, 100 units high.
  EXPECT_TRUE(Dark(20, 1080 - 50));
  EXPECT_TRUE(Dark(1900, 1080 - 50));
  EXPECT_FALSE(Dark(960, 1080 - 130)) << "sky below the adaptive banner";
  EXPECT_GT(WhiteAlong(700, 1220, 1080 - 38), 10) << "its title";
  // 320 x 50 at the bottom centre: 640 x 100 units.
  EXPECT_TRUE(Dark(960, 50));
  EXPECT_TRUE(Dark(660, 50));
  EXPECT_FALSE(Dark(600 + 40, 120)) << "sky above and beside it";
  EXPECT_FALSE(Dark(1320, 50));
  EXPECT_GT(WhiteAlong(760, 1160, 62), 10);
  // 300 x 250 in the bottom-left corner: 600 x 500 units.
  EXPECT_TRUE(Dark(300, 60));
  EXPECT_TRUE(Dark(560, 460));
  EXPECT_FALSE(Dark(300, 540));
  EXPECT_GT(WhiteAlong(60, 540, 290), 10);

  // Hidden, a banner leaves the game showing through.
  BannerSdk::Hide(big);
  Step();
  renderer_->RenderNow();
  EXPECT_FALSE(Dark(300, 60));
}

TEST_F(BannerShotTest, TheAppOpenAdCoversTheScreenAndOffersItsCloseButtonAfterAWait) {
  AppOpenSdk::Load("unit-app-open", nullptr);
  RunSeconds(0.6);
  ASSERT_TRUE(AppOpenSdk::Show());
  RunSeconds(2.1);
  renderer_->RenderNow();
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer_->SaveScreenshot(std::string(keep) + "/app_open.png");
  EXPECT_TRUE(Dark(100, 100));
  EXPECT_TRUE(Dark(1000, 900));
  EXPECT_GT(WhiteAlong(700, 1220, 540 + 90), 20) << "the title";
  auto [cx, cy] = Px(1920 - 90 - 35, 1080 - 90 - 20);  // the face, beside the cross
  Color close = renderer_->ReadPixel(cx, cy);
  EXPECT_GT(close.r, 0.9f);
  EXPECT_LT(close.b, 0.4f);
}

}  // namespace
