/*
 * Checks a coin's spin as arithmetic and its look as rendered pixels. The spin test asks WidthAt
 * for the face's relative width at given times and needs no scene; the other test builds a scene
 * with one coin, draws a single frame and samples it.
 */
#include "art/CoinDrawable.hpp"

#include "ArtTestSupport.hpp"
#include "platform/engine/Time.hpp"

namespace {

using namespace engine;
using game::CoinDrawable;

using CoinArt = arttest::ArtFixture;

TEST(CoinSpin, TheFaceNarrowsAndWidensOnceATurnButNeverVanishes) {
  CoinDrawable coin;
  coin.turnsPerSecond = 0.5f;
  EXPECT_FLOAT_EQ(coin.WidthAt(0), 1.0f);
  EXPECT_NEAR(coin.WidthAt(1.0f), 1.0f, 1e-5f) << "half a turn shows the other face, as wide";
  EXPECT_NEAR(coin.WidthAt(0.5f), 0.12f, 1e-5f) << "edge on, a sliver stays";
  float least = 1;
  // Four seconds at half a turn per second make two full turns, so the samples pass edge-on four
  // times, near 0.5, 1.5, 2.5 and 3.5 s.
  for (float t = 0; t < 4; t += 0.01f) least = std::min(least, coin.WidthAt(t));
  EXPECT_GE(least, 0.12f);
  CoinDrawable next;
  next.turnsPerSecond = 0.5f;
  next.phase = 0.1f;
  EXPECT_NE(coin.WidthAt(0.3f), next.WidthAt(0.3f)) << "neighbours turn out of step";
}

TEST_F(CoinArt, ACoinShowsGoldWithADarkerRim) {
  engine_->RegisterScene("Coin", [&](Scene& s) {
    auto& cam = MakeCamera(s, 0, 0, 1);
    cam.backgroundColor = Color::Hex(0x000000);
    s.CreateObject("Coin").AddComponent<CoinDrawable>();
  });
  engine_->LoadSceneNow("Coin");
  renderer_->RenderNow();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "coin.png").string()));
  // 360 px per metre; Time::time is 0 before the first frame, so the coin faces the camera.
  const Color face = renderer_->ReadPixel(640 - 36, 360 + 20);
  // 118 px is about 0.33 m from the centre, still on the rim; the 140 px sampled below is about
  // 0.39 m, past it.
  const Color rim = renderer_->ReadPixel(640 + 118, 360);
  EXPECT_TRUE(arttest::Near(face, CoinDrawable::kGold, 0.12f)) << face.r << "," << face.g << "," << face.b;
  EXPECT_TRUE(arttest::Near(rim, CoinDrawable::kRim, 0.12f)) << rim.r << "," << rim.g << "," << rim.b;
  EXPECT_LT(renderer_->ReadPixel(640 + 140, 360).r, 0.05f) << "nothing outside its radius";
}

}  // namespace
