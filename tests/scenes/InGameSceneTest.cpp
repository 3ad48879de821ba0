// The race scene as the game builds it, with every module of a headless run.
#include <gtest/gtest.h>

#include <filesystem>

#include "career/LevelSelection.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "race/GameManager.hpp"
#include "race/SmoothFollow.hpp"
#include "race/scoreupdate.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"
#include "support/RaceSceneFixture.hpp"

using namespace game;
using engine::GameObject;

namespace {

class InGameSceneTest : public testsupport::RaceSceneFixture {};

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
    if (gm.isSnowLevel) {
      gm.isSnowLevelGranted = c.grantSnow;
      gm.AfterSnowLevelCheck();
    }
    RunSeconds(0.7);
    EXPECT_TRUE(Active(c.levelObject)) << c.level;
    EXPECT_TRUE(Active(c.scenery)) << c.level;
    int shown = Active("desertTheme") + Active("greenTheme") + Active("snowTheme");
    EXPECT_EQ(shown, 1) << c.level;
    EXPECT_EQ(Active("snowParticleEffect"), std::string(c.scenery) == "snowTheme") << c.level;
    EXPECT_EQ(gm.raceCountDownTxt->text, "3");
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
  Step();
  engine::Vector3 bike = gm.currentPlayerBike->transform().position();
  engine::Vector3 rig = follow.transform().position();
  EXPECT_FLOAT_EQ(rig.x, bike.x);
  EXPECT_FLOAT_EQ(rig.y, bike.y + follow.y_offSet);
  EXPECT_FLOAT_EQ(rig.z, bike.z - follow.z_offSet);
  follow.setPlyaerBike = false;
  gm.currentPlayerBike->transform().SetPosition({30, 10, 0});
  Step();
  EXPECT_FLOAT_EQ(follow.transform().position().x, rig.x);
}

TEST_F(InGameSceneTest, CoinLabelFollowsTheStoredValueWithinAFrame) {
  Enter(2);
  ASSERT_TRUE(scoreupdate::instance);
  engine::Prefs::SetInt("Mycoins", 700);
  Step();
  EXPECT_EQ(scoreupdate::instance->CoinText->text, "700");
}

}  // namespace
