// Art painted when first drawn: a headless race paints nothing until a frame is drawn, a frame drawn on demand
// looks like one of a run that drew every frame, lazily painted pictures equal eagerly painted ones, and what
// a race scene holds is kept through a retry without being painted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "art/ArtTextures.hpp"
#include "art/BakedPicture.hpp"
#include "art/BikePictureArt.hpp"
#include "art/LazyArt.hpp"
#include "art/MeshBaker.hpp"
#include "art/RiderIconArt.hpp"
#include "art/ui/ArtImage.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "race/RaceManager.hpp"
#include "scenes/RacerPictures.hpp"
#include "support/RaceSceneFixture.hpp"

namespace {

using game::LazyArt;

// Everything that makes pictures: shape bakes, pictures painted on first draw, rasterised text blocks.
struct ArtWork {
  std::uint64_t bakes = game::MeshBaker::bakes();
  std::uint64_t paints = LazyArt::paints();
  std::uint64_t texts = engine::FontLibrary::Get().rasterizations();
};

// Pictures kept from earlier rides are let go first, as two scenes that show none of them would.
class LazyArtRace : public testsupport::RaceSceneFixture {
 protected:
  void SetUp() override {
    RaceSceneFixture::SetUp();
    LazyArt::SceneBuilt();
    LazyArt::SceneBuilt();
  }
  engine::Renderer& renderer() { return *engine::Renderer::TryGet(); }

  // Level 10 with six racers from a fixed seed, ridden `frames` frames.
  void Ride(int frames) {
    engine::Random::Seed(7);
    Enter(10, 6);
    Step(frames);
  }
  // Every 8th pixel of the last frame.
  std::vector<std::uint32_t> Grid() {
    std::vector<std::uint32_t> grid;
    for (int y = 4; y < renderer().height(); y += 8)
      for (int x = 4; x < renderer().width(); x += 8) grid.push_back(renderer().ReadPixelRGBA(x, y));
    return grid;
  }
  // The race's portraits that have been painted (the six racers').
  static std::vector<const engine::Texture*> PaintedPortraits() {
    std::vector<const engine::Texture*> textures;
    for (const engine::Sprite& icon : game::RaceManager::_instance->aiIcons)
      if (!LazyArt::Waiting(icon.texture.get())) textures.push_back(icon.texture.get());
    return textures;
  }
};

TEST_F(LazyArtRace, AHeadlessRaceMakesNoPicturesUntilAFrameIsDrawn) {
  ASSERT_FALSE(renderer().renderEveryFrame);
  const ArtWork before;
  Ride(6 * 60);  // through the countdown into the race
  ASSERT_TRUE(game::RaceManager::_instance->isRaceStarted);
  const ArtWork after;
  EXPECT_EQ(after.bakes, before.bakes);
  EXPECT_EQ(after.paints, before.paints);
  EXPECT_EQ(after.texts, before.texts);
  EXPECT_TRUE(PaintedPortraits().empty());

  renderer().RenderNow();
  const ArtWork drawn;
  EXPECT_GT(drawn.bakes, after.bakes);
  EXPECT_GT(drawn.paints, after.paints);
  EXPECT_GT(drawn.texts, after.texts);
}

TEST_F(LazyArtRace, AFrameDrawnOnDemandMatchesTheSameFrameOfARunThatDrewEveryFrame) {
  constexpr int kFrames = 7 * 60;
  renderer().renderEveryFrame = true;
  Ride(kFrames);
  const std::vector<std::uint32_t> everyFrame = Grid();

  // A fresh engine, so the second ride repeats the first exactly.
  TearDown();
  SetUp();
  Ride(kFrames);
  renderer().RenderNow();
  const std::vector<std::uint32_t> onDemand = Grid();

  // Every picture shown through the interface was painted for this one frame: the portraits in the ranking
  // rows, the icons of the buttons.
  std::vector<game::ArtImage*> images;
  for (const auto& root : scene().roots()) root->GetComponentsInChildren(images);
  int portraits = 0, shown = 0;
  for (const game::ArtImage* image : images) {
    if (!image->sprite || !image->enabled()) continue;
    ++shown;
    portraits += image->sprite.texture->name().starts_with("ridericon") ? 1 : 0;
    EXPECT_FALSE(LazyArt::Waiting(image->sprite.texture.get())) << image->gameObject()->name;
  }
  EXPECT_EQ(portraits, 6);
  EXPECT_GT(shown, portraits);

  // Kept pictures made while things still moved differ by a pixel at some edges, nothing more.
  ASSERT_EQ(everyFrame.size(), onDemand.size());
  std::size_t off = 0;
  double total = 0;
  for (std::size_t i = 0; i < everyFrame.size(); ++i) {
    int worst = 0;
    for (int shift = 8; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>((everyFrame[i] >> shift) & 0xFFu) -
                                       static_cast<int>((onDemand[i] >> shift) & 0xFFu)));
    total += worst;
    if (worst > 24) ++off;
  }
  EXPECT_LE(off, everyFrame.size() * 3 / 200) << off << " of " << everyFrame.size() << " samples differ";
  EXPECT_LT(total / static_cast<double>(everyFrame.size()), 2.0);
}

TEST_F(LazyArtRace, ARetryShowsTheSamePicturesWithoutPaintingThemAgainAndOtherScenesLetThemGo) {
  Ride(60);
  renderer().RenderNow();
  const std::vector<const engine::Texture*> first = PaintedPortraits();
  EXPECT_EQ(first.size(), 6u);
  const std::weak_ptr<const engine::Texture> portrait = game::RaceManager::_instance->aiIcons[0].texture;
  const ArtWork shown;

  Ride(60);  // the retry: the old scene goes before the new one is built
  renderer().RenderNow();
  EXPECT_EQ(PaintedPortraits(), first);
  EXPECT_EQ(LazyArt::paints(), shown.paints);
  EXPECT_EQ(game::MeshBaker::bakes(), shown.bakes);

  // Kept through the next scene in case it shows them; let go once one went by without them.
  engine_->LoadSceneNow("AutomationTest");
  EXPECT_FALSE(portrait.expired());
  engine_->LoadSceneNow("AutomationTest");
  EXPECT_TRUE(portrait.expired());
  EXPECT_EQ(LazyArt::retiredCount(), 0u);
}

// ---------------------------------------------------------------- pictures

TEST(LazyArt, PaintsOnceWhenFirstNeededExactlyAsAnEagerPainting) {
  LazyArt::SceneBuilt();
  LazyArt::SceneBuilt();
  struct Case {
    const char* name;
    engine::Sprite lazy;
    engine::Pixmap eager;
  };
  const Case cases[] = {
      {"computer rider", game::RacerPictures::RacerIcons()[2], game::RiderIconArt::Draw(2)},
      {"player", game::RacerPictures::RacerIcons()[game::RiderIconArt::kPlayer],
       game::RiderIconArt::Draw(game::RiderIconArt::kPlayer)},
      {"offered bike", game::RacerPictures::RewardBike(3), game::BikePictureArt::Draw(3)},
  };
  for (const Case& c : cases) {
    const engine::Texture* texture = c.lazy.texture.get();
    ASSERT_NE(texture, nullptr) << c.name;
    EXPECT_EQ(texture->width(), c.eager.width()) << c.name;
    EXPECT_EQ(texture->height(), c.eager.height()) << c.name;
    const std::uint64_t paints = LazyArt::paints();
    LazyArt::Ensure(texture);
    LazyArt::Ensure(texture);
    EXPECT_EQ(LazyArt::paints(), paints + 1) << c.name;
    EXPECT_FALSE(LazyArt::Waiting(texture)) << c.name;
    EXPECT_TRUE(texture->pixels() == c.eager.pixels()) << c.name;
  }
  EXPECT_FALSE(game::RacerPictures::RewardBike(0));
  EXPECT_FALSE(game::RacerPictures::RewardBike(game::RacerPictures::kRewardBikes + 1));
}

// The renderer drops the pixels of what it has uploaded; whatever paints them again must bring back the same.
TEST(LazyArt, PicturesDroppedAfterUploadArePaintedAgainTheSameAndWaitingOnesHoldNoPixels) {
  const engine::Sprite portrait = game::RacerPictures::RacerIcons()[1];
  EXPECT_FALSE(portrait.texture->holdsPixels()) << "still waiting: blank and nothing held for it";
  LazyArt::Ensure(portrait.texture.get());
  const engine::TextureHandle baked = game::BakedPicture::Picture(
      "dropped-test", {-1, -1, 2, 2}, 48,
      [](game::ShapeMesh& m) {
        m.AddCircle({0, 0}, 0.8f, engine::Color::Hex(0xC03030));
      },
      [](engine::Pixmap& p, const engine::Affine2& toPixel) {
        const engine::Vector2 c = toPixel.Apply({0, 0});
        p.FillCircle(c.x, c.y, 4, engine::Color::white());
      });
  struct Case {
    const char* name;
    engine::TextureHandle texture;
  };
  const Case cases[] = {
      {"portrait", portrait.texture},
      {"baked part", baked},
      {"terrain edge", game::ArtTextures::TerrainEdge(game::LevelTheme::jungle)},
      {"planks", game::ArtTextures::Planks()},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.texture, nullptr) << c.name;
    const std::vector<std::uint32_t> painted = c.texture->pixels();
    const ArtWork before;
    ASSERT_TRUE(c.texture->DropPixels()) << c.name;
    EXPECT_FALSE(c.texture->holdsPixels()) << c.name;
    EXPECT_TRUE(c.texture->pixels() == painted) << c.name;
    EXPECT_EQ(LazyArt::paints(), before.paints) << c.name << ": a repaint is no first paint";
  }
}

TEST(LazyArt, APainterOfTheWrongSizeLeavesTheTextureBlank) {
  engine::Log::SetEcho(false);
  const engine::TextureHandle texture =
      LazyArt::Make(8, 8, [] { return engine::Pixmap(4, 4, engine::Color::white()); });
  LazyArt::Ensure(texture.get());
  engine::Log::SetEcho(true);
  EXPECT_FALSE(LazyArt::Waiting(texture.get()));
  EXPECT_EQ(texture->GetPixel(0, 0), 0u);
  EXPECT_EQ(LazyArt::Make(0, 8, [] { return engine::Pixmap(1, 1); }), nullptr);
  LazyArt::Ensure(nullptr);
}

}  // namespace
