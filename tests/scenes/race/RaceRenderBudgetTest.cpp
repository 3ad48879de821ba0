// A whole six-racer race, drawn every few frames, keeps the renderer's and the text cache's memory under their
// budgets while still drawing text and pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "support/RaceSceneFixture.hpp"

namespace {

class RaceRenderBudget : public testsupport::RaceSceneFixture {
 protected:
  // The font library and the autoplay flag are shared by the whole process, so changes left in
  // place would reach later tests. Both go back before the base fixture tears down.
  void TearDown() override {
    engine::FontLibrary::Get().SetCacheLimits(768, engine::FontLibrary::kDefaultCacheBytes);
    game::RaceLaunch::autoplay = false;
    RaceSceneFixture::TearDown();
  }
};

TEST_F(RaceRenderBudget, TextPicturesAndUploadsStayUnderTheirBudgetsThroughAWholeRace) {
  // Shifting by 20 multiplies by 1,048,576, so these are 2, 8 and 16 MiB; the text limit is
  // 2,097,152 bytes.
  constexpr std::size_t kTextBytes = 2u << 20, kPictureBytes = 8u << 20, kUploadBytes = 16u << 20;
  engine::FontLibrary& fonts = engine::FontLibrary::Get();
  fonts.ClearCache();
  fonts.SetCacheLimits(768, kTextBytes);
  engine::Renderer& renderer = *engine::Renderer::TryGet();
  renderer.SetBudget({.keptPictureBytes = kPictureBytes, .uploadedBytes = kUploadBytes});
  game::RaceLaunch::autoplay = true;
  Enter(10, 6);
  std::size_t text = 0, pictures = 0, uploads = 0;
  // Read after the race is entered, so only text rasterized from here on satisfies the check after
  // the loop.
  const auto drawnText = fonts.rasterizations();
  // That is 3840 steps with a draw on every sixth, starting at frame 0: 640 draws.
  for (int frame = 0; frame < 64 * 60; ++frame) {
    Step();
    if (frame % 6 != 0) continue;
    renderer.RenderNow();
    text = std::max(text, fonts.cachedBytes());
    pictures = std::max(pictures, renderer.keptPictureBytes());
    uploads = std::max(uploads, renderer.uploadedBytes());
    ASSERT_LE(fonts.cachedBytes(), kTextBytes) << "frame " << frame;
    ASSERT_LE(renderer.keptPictureBytes(), kPictureBytes) << "frame " << frame;
    ASSERT_LE(renderer.uploadedBytes(), kUploadBytes) << "frame " << frame;
  }
  EXPECT_GT(fonts.rasterizations(), drawnText) << "text was drawn";
  EXPECT_GT(text, 0u);
  EXPECT_GT(pictures, 0u);
  // The peak must pass 4 MiB, so a race that uploads next to nothing cannot pass.
  EXPECT_GT(uploads, kUploadBytes / 4);
}

}  // namespace
