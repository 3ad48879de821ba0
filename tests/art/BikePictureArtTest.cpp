/*
 * Checks the garage bike pictures by counting and comparing their pixels, and checks that sprites
 * share textures. One fixture draws the ten pictures once, without an engine, and its tests only
 * read them. The other runs an engine, because it asks whether drawing in the middle of a scene
 * load leaves anything behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/BikePictureArt.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "scenes/BikeCatalog.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Color;
using engine::Pixmap;
using game::BikePictureArt;

// Over the pixels either bike covers, so the clear background does not water it down.
float MeanDifference(const Pixmap& a, const Pixmap& b) {
  float sum = 0;
  int covered = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      // A pixel is skipped only when both pictures are clear there, so a differing outline counts
      // as well as a differing colour. The loops use a's size, so b must be at least as large.
      if (p.a < 0.5f && q.a < 0.5f) continue;
      ++covered;
      sum += (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b)) / 3;
    }
  // Two blank pictures give 0, meaning alike, instead of a division by zero.
  return covered ? sum / static_cast<float>(covered) : 0.0f;
}

int CountNear(const Pixmap& pm, Color colour, float tolerance) {
  int n = 0;
  for (int y = 0; y < pm.height(); ++y)
    for (int x = 0; x < pm.width(); ++x) {
      const Color c = pm.GetPixel(x, y);
      // The alpha limit drops edge pixels that are blended with the clear background. The
      // tolerance holds for each channel by itself: 0.12 is about 30 steps of 255.
      if (c.a > 0.95f && std::fabs(c.r - colour.r) <= tolerance && std::fabs(c.g - colour.g) <= tolerance &&
          std::fabs(c.b - colour.b) <= tolerance)
        ++n;
    }
  return n;
}

class BikePictureArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The position in the vector is the bike's index, which the tests rely on when they look
    // pictures up.
    for (int i = 0; i < 10; ++i) pictures_.push_back(BikePictureArt::Draw(i));
  }
  // The vector is static, so without clearing it a repeated run in the same process would append
  // ten more pictures.
  static void TearDownTestSuite() { pictures_.clear(); }
  static inline std::vector<Pixmap> pictures_;
};

TEST_F(BikePictureArtTest, EveryGarageBikeHasAPictureOfItselfOnAClearBackground) {
  const game::BikeCatalog catalog = game::BikeCatalog::Load();
  ASSERT_EQ(catalog.playerBikes.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Pixmap& pm = pictures_[static_cast<std::size_t>(i)];
    ASSERT_EQ(pm.width(), BikePictureArt::kWidth);
    ASSERT_EQ(pm.height(), BikePictureArt::kHeight);
    int solid = 0;
    for (int y = 0; y < pm.height(); ++y)
      for (int x = 0; x < pm.width(); ++x) solid += pm.GetPixel(x, y).a > 0.95f ? 1 : 0;
    // The bike fills a good part of the picture and stays inside it: the border is clear.
    EXPECT_GT(solid, pm.width() * pm.height() / 6);
    // Alpha must be exactly 0 along the edge; even a faint pixel there would mean the bike runs up
    // to the border and may be cut off.
    for (int x = 0; x < pm.width(); ++x) {
      EXPECT_EQ(pm.GetPixel(x, 0).a, 0.0f);
      EXPECT_EQ(pm.GetPixel(x, pm.height() - 1).a, 0.0f);
    }
    for (int y = 0; y < pm.height(); ++y) {
      EXPECT_EQ(pm.GetPixel(0, y).a, 0.0f);
      EXPECT_EQ(pm.GetPixel(pm.width() - 1, y).a, 0.0f);
    }
    // Its plastics are in the bike's own colour.
    EXPECT_GT(CountNear(pm, catalog.playerBikes[static_cast<std::size_t>(i)].look.body, 0.12f), 1500);
    // Black tyres at both wheels.
    EXPECT_GT(CountNear(pm, Color::Hex(0x202228), 0.12f), 4000);
  }
}

TEST_F(BikePictureArtTest, TheNineOfferedBikesAllLookDifferent) {
  // Bike 0 is left out; the other nine make 36 pairs.
  for (int a = 1; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b)
      EXPECT_GT(MeanDifference(pictures_[static_cast<std::size_t>(a)], pictures_[static_cast<std::size_t>(b)]), 0.03f)
          << "bikes " << a << " and " << b;
}

TEST_F(BikePictureArtTest, SpritesAreSharedWhileHeld) {
  // Holding this sprite keeps its texture alive, so the next Get can be compared with it by
  // pointer.
  const engine::Sprite a = BikePictureArt::Get(4);
  ASSERT_TRUE(a);
  EXPECT_EQ(BikePictureArt::Get(4).texture, a.texture);
  EXPECT_NE(BikePictureArt::Get(5).texture, a.texture);
  EXPECT_FLOAT_EQ(a.texture->width() / static_cast<float>(a.texture->height()), BikePictureArt::Aspect());
  // Index 14 wraps to 4, and the exact comparison also requires that drawing the same bike twice
  // gives identical pixels.
  EXPECT_EQ(BikePictureArt::Draw(14).pixels(), pictures_[4].pixels());
}

// Drawn while a race scene is being built: the picture's private objects never reach the engine's scene or
// its cameras, and nothing of them is left afterwards.
class BikePictureInARunningGameTest : public testsupport::EngineFixture {};

TEST_F(BikePictureInARunningGameTest, LeavesNoObjectsOrDrawablesBehind) {
  std::size_t drawablesBefore = 0, drawablesAfter = 0, roots = 0;
  engine::Pixmap picture(1, 1);
  engine_->RegisterScene("Race", [&](engine::Scene& s) {
    s.CreateObject("Ground");
    // Counted right before and after Draw, inside the callback, so whatever the scene itself holds
    // cancels out.
    drawablesBefore = engine::Drawable::WorldDrawables().size();
    picture = BikePictureArt::Draw(3);
    drawablesAfter = engine::Drawable::WorldDrawables().size();
    roots = s.roots().size();
  });
  engine_->LoadSceneNow("Race");
  Step(2);
  EXPECT_EQ(drawablesAfter, drawablesBefore);
  EXPECT_EQ(roots, 1u);
  // Looked at again after two frames, when only Ground may remain as a root.
  EXPECT_EQ(scene().roots().size(), 1u);
  // This second drawing happens after the load, so the picture must not depend on when it is
  // drawn. The log check follows it and so covers both drawings.
  EXPECT_EQ(picture.pixels(), BikePictureArt::Draw(3).pixels());
  for (const auto& [type, line] : logLines_) EXPECT_EQ(type, engine::LogType::Info) << line;
}

}  // namespace
