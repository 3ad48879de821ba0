// The race scene as the game builds it, with every module of a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "race/GameManager.hpp"
#include "race/SmoothFollow.hpp"
#include "race/scoreupdate.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"
#include "support/RaceSceneFixture.hpp"
#include "support/RunBinary.hpp"

using namespace game;
using engine::GameObject;

namespace {

class InGameSceneTest : public testsupport::RaceSceneFixture {};

TEST_F(InGameSceneTest, TheRaceHasItsOwnRewardDispatcherAndTheSnowRewardRidesTheSnowLevel) {
  GameManager& gm = Enter(3);
  RewardManager* rewards = RewardManager::Instance();
  ASSERT_NE(rewards, nullptr);
  // Comparing scenes by address proves that the dispatcher lives in the race scene and was not
  // carried over from another one.
  EXPECT_EQ(&rewards->gameObject()->scene(), &gm.gameObject()->scene());
  gm.RewardedAdForSnowLevel();
  // The pending reward is kept as a number until the video ends; OnEndRewardedAds then acts on it.
  EXPECT_EQ(rewards->_ID, 22);
  rewards->OnEndRewardedAds();  // the ad service's report once the video is watched
  // Gives the scene time to switch level and scenery before the objects are checked.
  RunSeconds(0.7);
  EXPECT_TRUE(gm.isSnowLevelGranted);
  EXPECT_TRUE(Active("Level3"));
  EXPECT_TRUE(Active("snowTheme"));
  EXPECT_FALSE(Active("snowPanel"));
}

TEST_F(InGameSceneTest, EveryThemeShowsItsOwnSceneryAtTheCountdown) {
  struct Case {
    int level;
    bool grantSnow;
    const char* levelObject;
    const char* scenery;
  };
  const Case cases[] = {
      {2, false, "Level2", "greenTheme"},
      {3, false, "Level4", "desertTheme"},  // a declined snow level rides the next level
      {3, true, "Level3", "snowTheme"},
  };
  for (const Case& c : cases) {
    GameManager& gm = Enter(c.level);
    // Stands in for the player's answer to the snow offer: the flag has to be set before
    // AfterSnowLevelCheck, which picks the level from it. Entering level 3 gives Level3 when
    // granted and Level4 when declined.
    if (gm.isSnowLevel) {
      gm.isSnowLevelGranted = c.grantSnow;
      gm.AfterSnowLevelCheck();
    }
    RunSeconds(0.7);
    EXPECT_TRUE(Active(c.levelObject)) << c.level;
    EXPECT_TRUE(Active(c.scenery)) << c.level;
    // Each bool counts as 0 or 1, so a sum of 1 means that one theme is visible and the other two
    // are hidden.
    int shown = Active("desertTheme") + Active("greenTheme") + Active("snowTheme");
    EXPECT_EQ(shown, 1) << c.level;
    EXPECT_EQ(Active("snowParticleEffect"), std::string(c.scenery) == "snowTheme") << c.level;
    EXPECT_EQ(gm.raceCountDownTxt->text, "3");
    // The scenery is part of the name, so the three pictures do not overwrite each other.
    std::string file = testing::TempDir() + "/ingame_" + c.scenery + ".png";
    ASSERT_TRUE(engine::Renderer::TryGet()->SaveScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
    engine::Color sky = engine::Renderer::TryGet()->ReadPixel(640, 140);
    EXPECT_GT(sky.b, sky.r) << c.scenery << ": the sky is blue";
  }
  EXPECT_FALSE(Logged("rejected"));
}

TEST_F(InGameSceneTest, SceneHoldsEveryLevelAndBikeInOrder) {
  GameManager& gm = Enter(2);
  // Fatal on purpose where a later line indexes or relies on the size; the loop below then starts
  // from a list known to be filled. Names count from 1 and indices from 0, so levels[0] is Level1.
  ASSERT_GE(gm.levels.size(), 6u);
  for (std::size_t i = 0; i < gm.levels.size(); ++i) EXPECT_EQ(gm.levels[i]->name, "Level" + std::to_string(i + 1));
  ASSERT_EQ(gm.playerBikes.size(), 10u);
  EXPECT_EQ(gm.aiBikes.size(), 5u);
  EXPECT_EQ(gm.currentPlayerBike->name, "PlayerBike0");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin").empty(), false);
  EXPECT_EQ(gm.contdown.size(), 4u);
  EXPECT_EQ(gm.Gplaysound.size(), 3u);
}

TEST_F(InGameSceneTest, CameraFollowsExactlyAndStaysWhenFollowingStops) {
  GameManager& gm = Enter(2);
  SmoothFollow& follow = *gm.camFollow;
  // One frame lets the camera rig take its place before both positions are read.
  Step();
  engine::Vector3 bike = gm.currentPlayerBike->transform().position();
  engine::Vector3 rig = follow.transform().position();
  // The rig must match the bike with no lag, shifted by the offsets in y and z alone.
  EXPECT_FLOAT_EQ(rig.x, bike.x);
  EXPECT_FLOAT_EQ(rig.y, bike.y + follow.y_offSet);
  EXPECT_FLOAT_EQ(rig.z, bike.z - follow.z_offSet);
  // With following off, moving the bike to x = 30 must leave the rig at its old x.
  follow.setPlyaerBike = false;
  gm.currentPlayerBike->transform().SetPosition({30, 10, 0});
  Step();
  EXPECT_FLOAT_EQ(follow.transform().position().x, rig.x);
}

TEST_F(InGameSceneTest, CoinLabelFollowsTheStoredValueWithinAFrame) {
  Enter(2);
  ASSERT_TRUE(scoreupdate::instance);
  // Written straight to the stored value with no call to the label, which has to notice the change
  // by itself in the next frame.
  engine::Prefs::SetInt("Mycoins", 700);
  Step();
  EXPECT_EQ(scoreupdate::instance->CoinText->text, "700");
}

// The shipped assets with level 2's file gone: every other level keeps its number.
class InGameSceneWithoutLevelTwo : public InGameSceneTest {
 protected:
  // Runs once for the suite, so both tests share a single copy of the assets.
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    root_ = testsupport::MakeTempDir("no-level-two");
    const fs::path shipped = engine::Resources::DefaultRoot();
    fs::copy(shipped, root_, fs::copy_options::recursive);
    fs::remove(fs::path(root_) / "levels" / "level02.json");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
  // The root changes before the base fixture sets up, so whatever it loads comes from the reduced
  // copy. TearDown undoes this in reverse order.
  void SetUp() override {
    engine::Resources::SetRoot(root_);
    InGameSceneTest::SetUp();
  }
  void TearDown() override {
    InGameSceneTest::TearDown();
    engine::Resources::SetRoot({});
  }
  // Static because SetUpTestSuite runs before a fixture object exists; the tests then read the
  // path from it.
  static inline std::string root_;
};

TEST_F(InGameSceneWithoutLevelTwo, EveryOtherLevelIsRiddenUnderItsOwnNumber) {
  struct Case {
    int level;
    bool grantSnow;
    const char* levelObject;
  };
  const Case cases[] = {{1, false, "Level1"},   {3, true, "Level3"},   {3, false, "Level4"}, {4, false, "Level4"},
                        {31, false, "Level31"}, {40, false, "Level31"}};  // beyond the last: the last, as ever
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameManager& gm = Enter(c.level);
    // The missing level leaves an empty slot and the list keeps its length, so level n stays at
    // index n - 1. Closing the gap would turn Level3 into number 2.
    ASSERT_EQ(gm.levels.size(), 31u);
    EXPECT_FALSE(gm.levels[1]);
    if (gm.isSnowLevel) {
      gm.isSnowLevelGranted = c.grantSnow;
      gm.AfterSnowLevelCheck();
    }
    Step();
    // Zero means that no level is missing.
    EXPECT_EQ(gm.missingLevel(), 0);
    EXPECT_EQ(gm.myLevel->name, c.levelObject);
    EXPECT_TRUE(Active(c.levelObject));
    EXPECT_TRUE(gm.currentPlayerBike && gm.currentPlayerBike->activeSelf());
  }
  EXPECT_FALSE(Logged("cannot be ridden"));
}

// Entering the missing level must leave the race without a level or a bike, keep its panels hidden
// and then return to the menu.
TEST_F(InGameSceneWithoutLevelTwo, TheMissingLevelSaysSoShowsNoOtherAndGoesHome) {
  GameManager& gm = Enter(2);
  EXPECT_EQ(gm.missingLevel(), 2);
  EXPECT_TRUE(Logged("Level 2 cannot be ridden: its file is missing or damaged"));
  EXPECT_FALSE(gm.myLevel);
  EXPECT_FALSE(gm.currentPlayerBike);
  for (const auto& level : gm.levels) {
    // The slot of the missing level is empty and has no object to ask.
    if (level) {
      EXPECT_FALSE(level->activeSelf()) << level->name;
    }
  }
  EXPECT_FALSE(Active("raceCountDownPopup"));
  EXPECT_FALSE(Active("ObjPanel"));
  // The change of scene is not immediate; by the end of this half second the menu must be active.
  // The checks on gm come first, while its scene is still there.
  RunSeconds(0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
}

}  // namespace
