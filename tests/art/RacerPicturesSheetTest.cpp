// The racers' portraits and the bike pictures side by side on a panel, drawn by the game's renderer at the
// sizes the pages show them, for looking at (ART_SHOTS=dir keeps the picture).
#include <gtest/gtest.h>

#include "ArtTestSupport.hpp"
#include "art/BikePictureArt.hpp"
#include "art/RiderIconArt.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"

namespace {

using engine::Color;
using engine::Scene;

class RacerPicturesSheetTest : public arttest::ArtFixture {
 protected:
  RacerPicturesSheetTest() { width_ = 1600, height_ = 900; }

  // A sprite whose picture shows `pixels` wide on screen (1 world unit = 100 screen pixels here).
  static void Place(Scene& s, const engine::Sprite& sprite, float x, float y, float pixels) {
    auto& o = s.CreateObject("picture");
    o.transform().localPosition = {x / 100.0f, y / 100.0f, 0};
    const float k = pixels / sprite.rect.width;
    o.transform().localScale = {k, k, 1};
    o.AddComponent<engine::SpriteRenderer>(sprite);
  }
};

TEST_F(RacerPicturesSheetTest, PortraitsAndBikesOnAPanel) {
  engine_->RegisterScene("Sheet", [&](Scene& s) {
    auto& cam = MakeCamera(s, 8.0f, 4.5f, 4.5f);
    cam.backgroundColor = Color::Hex(0x14213D);
    for (int i = 0; i < game::RiderIconArt::Count(); ++i) {
      const engine::Sprite icon = game::RiderIconArt::Get(i);
      Place(s, icon, 60.0f + 78.0f * static_cast<float>(i), 850, 64);
      Place(s, icon, 80.0f + 152.0f * static_cast<float>(i % 10), i < 10 ? 740 : 590, 128);
    }
    for (int b = 0; b < 10; ++b)
      Place(s, game::BikePictureArt::Get(b), 160.0f + 310.0f * static_cast<float>(b % 5), b < 5 ? 400 : 180, 288);
  });
  engine_->LoadSceneNow("Sheet");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "racer_pictures.png").string()));
  EXPECT_GE(renderer_->lastStats().drawables, 50);
}

TEST_F(RacerPicturesSheetTest, PortraitsCloseUp) {
  engine_->RegisterScene("CloseUp", [&](Scene& s) {
    auto& cam = MakeCamera(s, 8.0f, 4.5f, 4.5f);
    cam.backgroundColor = Color::Hex(0x14213D);
    for (int i = 0; i < game::RiderIconArt::Count(); ++i)
      Place(s, game::RiderIconArt::Get(i), 130.0f + 224.0f * static_cast<float>(i % 7),
            780.0f - 300.0f * static_cast<float>(i / 7), 216);
  });
  engine_->LoadSceneNow("CloseUp");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "racer_portraits.png").string()));
  EXPECT_EQ(renderer_->lastStats().drawables, game::RiderIconArt::Count());
}

}  // namespace
