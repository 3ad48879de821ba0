// The standings, the route bar and the finish line in the race scene as the game builds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/RaceManager.hpp"
#include "race/RankManager.hpp"
#include "race/RouteMap.hpp"
#include "race/SlotsHolder.hpp"
#include "race/SmoothFollow.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"
#include "support/RaceSceneFixture.hpp"

using namespace game;
using engine::GameObject;

namespace {

// ScreenBox turns window pixels into units of a 1920-wide reference and Pixels turns them back, so
// limits can be written in reference units at any window size and a pixel can still be read at a
// measured spot.
class StandingsSceneTest : public testsupport::RaceSceneFixture {
 protected:
  // Rectangle of a widget in reference pixels (1920 x 1080) from the top-left corner of the screen.
  static engine::Rect ScreenBox(GameObject& widget) {
    // Read as bottom-left, top-left and top-right in c[0], c[1] and c[2], with y growing upward.
    engine::Vector2 c[4];
    widget.GetComponent<engine::RectTransform>()->GetScreenCorners(c);
    // One factor from the width serves both axes, so the reference is 1080 high only on a 16:9
    // window. A 1280-wide window gives k = 1.5.
    const float k = 1920.0f / static_cast<float>(engine::Application::ScreenWidth());
    const float h = static_cast<float>(engine::Application::ScreenHeight());
    // The flip puts y = 0 at the top: on a 1280 x 720 window a top edge at 700 becomes (720 - 700)
    // * 1.5 = 30.
    return {c[0].x * k, (h - c[1].y) * k, (c[2].x - c[0].x) * k, (c[1].y - c[0].y) * k};
  }
  // The cast cuts off the fraction. On a 1280-wide window 960 becomes 640.
  static int Pixels(float reference) {
    return static_cast<int>(reference * static_cast<float>(engine::Application::ScreenWidth()) / 1920.0f);
  }
};

TEST_F(StandingsSceneTest, RankingRowsAreTheTrackersSlotsAndShowOneRowPerRacer) {
  GameManager& gm = Enter(2, 4);
  RaceManager& race = *RaceManager::_instance;
  RankManager& ranks = *RankManager::instance;
  ASSERT_TRUE(race.slotsParent);
  EXPECT_EQ(race.slotsParent->name, "slotsParent");
  // There are six rows whatever the number of racers; the size is asserted because the loop below
  // indexes both lists.
  ASSERT_EQ(ranks.txtRanks.size(), 6u);
  ASSERT_EQ(SlotsHolder::_instance->slotsHolder.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    // Pointers are compared, so both managers must hold the very same images, not equal copies.
    EXPECT_EQ(ranks.RowBackground(k), SlotsHolder::_instance->slotsHolder[k].get()) << k;
    EXPECT_EQ(ranks.RowIcon(k), SlotsHolder::_instance->slotIcons[k].get()) << k;
    ASSERT_NE(ranks.RowIcon(k), nullptr);
  }

  RunSeconds(0.5);  // the riders are created the frame after the level is chosen
  ASSERT_EQ(race.allRacers.size(), 4u);
  for (const char* row : {"Slot0", "Slot1", "Slot2", "Slot3"}) EXPECT_TRUE(Active(row)) << row;
  EXPECT_FALSE(Active("Slot4"));
  EXPECT_EQ(ranks.txtRanks[0]->text, "1 . " + race.myPlayer->name);

  // Under the top bar, on the left, inside the screen.
  engine::Rect rows = ScreenBox(*race.slotsParent);
  // The 1 taken off here and below leaves room for rounding.
  EXPECT_GE(rows.x, 48 - 1);
  EXPECT_GE(rows.y, ScreenBox(*gm.topBarUI).height - 1);
  EXPECT_LE(rows.y + rows.height, 1080 - 300);  // clear of the lean pads

  RunSeconds(6);  // countdown, then the standings run
  ASSERT_TRUE(race.isRaceStarted);
  // 6 means not found. By now the player may be in any of the four places, so the row is looked up
  // by its text, and the assertion stops the test before a bad index is used.
  std::size_t mine = 6;
  for (std::size_t k = 0; k < 4; ++k)
    if (ranks.txtRanks[k]->text == RankManager::RowText(k, race.myPlayer->name)) mine = k;
  ASSERT_LT(mine, 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(ranks.RowBackground(k)->color,
              k == mine ? engine::Color(8 / 255.0f, 100 / 255.0f, 0, 1) : engine::Color(0, 0, 0, 1));
  engine::Renderer& renderer = *engine::Renderer::TryGet();
  std::string file = testing::TempDir() + "/standings_race.png";
  ASSERT_TRUE(renderer.SaveScreenshot(file));
  engine::Rect row = ScreenBox(*ranks.RowBackground(mine)->gameObject());
  // The row's box is in reference units, so the spot, 30 units in from the right edge at half
  // height, is converted back to window pixels.
  engine::Color shown = renderer.ReadPixel(Pixels(row.x + row.width - 30), Pixels(row.y + row.height / 2));
  // The colour set above has green at about 0.39 and red at about 0.03, so a margin of 0.2 still
  // allows for some blending.
  EXPECT_GT(shown.g, shown.r + 0.2f) << "the player's row shows green";
}

TEST_F(StandingsSceneTest, RouteBarSitsInTheTopBarAndFollowsThePlayer) {
  GameManager& gm = Enter(2, 4);
  GameObject& map = Named("RouteMap");
  EXPECT_EQ(map.parentObject(), gm.topBarUI.get());
  RouteMap& route = *map.GetComponent<RouteMap>();
  ASSERT_EQ(route.Bar_AI_car_1.size(), 5u);
  EXPECT_FALSE(route.Bar_AI_car_1[0]->activeSelf());

  RunSeconds(0.5);
  // Four racers means three opponents: markers 0 to 2 are on, 3 and 4 are spare.
  EXPECT_TRUE(route.Bar_AI_car_1[2]->activeSelf());
  EXPECT_FALSE(route.Bar_AI_car_1[3]->activeSelf());
  EXPECT_EQ(route.Bar_Player_Car.get(), &Named("Player_Car_Map"));
  ASSERT_TRUE(route.GameFinish);
  EXPECT_TRUE(route.GameFinish->activeInHierarchy());
  EXPECT_GT(route.Player_TotalDis, 100);

  RunSeconds(6);
  const float sx = route.Bar_Start->transform().position().x;
  const float fx = route.Bar_Finish->transform().position().x;
  // Guards the division by fx - sx below and fixes the direction of travel as left to right.
  ASSERT_LT(sx, fx);
  // Half way to the finish in a straight line: the marker half way along the bar.
  engine::Vector3 finish = route.GameFinish->transform().position();
  engine::Vector3 start = gm.currentPlayerBike->transform().position();
  auto* body = gm.currentPlayerBike->GetComponent<engine::Rigidbody2D>();
  // The bike is placed at the midpoint and its velocity cleared, so that the single step updates
  // the marker without carrying the bike off.
  body->SetPosition(engine::Vector2(engine::Vector3::Lerp(start, finish, 0.5f)));
  body->SetVelocity({0, 0});
  Step();
  const float px = route.Bar_Player_Car->transform().position().x;
  // 0 is the start of the bar and 1 its finish, so the marker may be off by 3 percent of the bar's
  // length.
  EXPECT_NEAR((px - sx) / (fx - sx), 0.5f, 0.03f);
  Step();
  // The ridden part of the bar ends at the marker.
  GameObject& ridden = Named("Ridden");
  engine::Rect filled = ScreenBox(ridden);
  // The image keeps its full box and only part of it is drawn, so the visible end is x + width *
  // fill: a box at 500, 800 wide and filled to 0.5, ends at 900.
  float fill = ridden.GetComponent<engine::Image>()->fillAmount;
  engine::Rect marker = ScreenBox(*route.Bar_Player_Car);
  EXPECT_NEAR(filled.x + filled.width * fill, marker.x + marker.width / 2, 3);
}

TEST_F(StandingsSceneTest, TheChosenLevelsFinishLineIsTheTriggerAndEndsTheRace) {
  GameManager& gm = Enter(2, 2);
  LevelCompleteTrigger* finish = LevelCompleteTrigger::_instance.get();
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->gameObject()->name, "FinishCollider");
  // The trigger has to belong to the level that was loaded, not to some other object in the scene.
  EXPECT_EQ(finish->gameObject()->parentObject(), gm.myLevel.get());
  ASSERT_TRUE(finish->finishCamPos);
  EXPECT_EQ(finish->finishCamPos->name, "FinishCamera");
  EXPECT_FALSE(finish->particleEffs.empty());
  for (auto& effect : finish->particleEffs) EXPECT_FALSE(effect->activeSelf());

  RunSeconds(6);
  RaceManager& race = *RaceManager::_instance;
  ASSERT_TRUE(race.isRaceStarted);
  auto* body = gm.currentPlayerBike->GetComponent<engine::Rigidbody2D>();
  engine::Vector3 line = finish->gameObject()->transform().position();
  // Standing still on the line, the bike stays in the trigger while the three steps let physics
  // report the contact.
  body->SetPosition({line.x, line.y});
  body->SetVelocity({0, 0});
  Step(3);
  // After about six seconds nobody else has finished, so the player gets rank 1 and the list holds
  // one entry.
  EXPECT_EQ(finish->myRank, 1);
  EXPECT_EQ(race.rank.size(), 1u);
  EXPECT_FALSE(gm.camFollow->setPlyaerBike);
  for (auto& effect : finish->particleEffs) EXPECT_TRUE(effect->activeSelf());
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(race.slotsParent->transform().localPosition.y, 500);
  // ScreenBox measures y downward from the top, so a negative bottom edge means the whole panel
  // has left the screen.
  EXPECT_LT(ScreenBox(*race.slotsParent).y + ScreenBox(*race.slotsParent).height, 0);  // off the top
}

}  // namespace
