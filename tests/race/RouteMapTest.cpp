// The route bar: markers slide from the start mark to the finish mark as each racer's straight distance to
// the finish shrinks; set up 0.2 s after start, with warnings for what the scene lacks.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "race/BikeController.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RouteMap.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::GameObject;

// Builds a small race scene with chosen pieces left out and checks where the route bar puts its
// markers and what it logs. A test describes the scene in a MapScene, Build loads it and runs one
// frame, and the test then runs past the 0.2 s set-up before starting the race through
// isRaceStarted. Bikes are moved by writing their positions, so the distances are exact. The
// finish lies at x = 100 and the bar runs from 100 to 500, so a marker belongs at 100 + 400 * (1 -
// distance / full distance).
struct MapScene {
  bool raceManager = true;
  int aiBikes = 2;
  int aiMarkers = 2;
  bool playerMarker = true;  // an object named "Player_Car_Map"
  bool finish = true;        // an object named "FinishCollider"
  bool finishActive = true;
};

class RouteMapTest : public testsupport::EngineFixture {
 protected:
  void TearDown() override {
    engine_->Shutdown();
    EngineFixture::TearDown();
  }

  // The scene is filled in a callback, which keeps its own copy of with and stores the created
  // objects in the fixture's pointers. race_ and finish_ stay null when their piece is left out,
  // so tests must not use them then.
  void Build(MapScene with) {
    engine_->RegisterScene("Race", [=, this](engine::Scene& s) {
      if (with.raceManager) race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
      // The manager's object is created inactive, and its instance is set by hand once the scene
      // is loaded and before the first frame.
      auto& managerObject = s.CreateObject("GameManager", nullptr, false);
      gm_ = managerObject.AddComponent<game::GameManager>();
      gm_->currentPlayerBike = &Bike(s, "PlayerBike", 0);
      if (race_) race_->allRacers.emplace_back(gm_->currentPlayerBike->GetComponent<game::BikeController>());
      for (int i = 0; i < with.aiBikes; ++i) {
        // Riders start 20 apart: with two of them the distances to the finish are 100 and 80, with
        // three the last one is 60.
        GameObject& bike = Bike(s, "AiBike" + std::to_string(i), 20.0f * static_cast<float>(i));
        if (race_) race_->currentAiBikes.emplace_back(bike.GetComponent<game::BikeController>());
      }
      if (with.finish) {
        finish_ = &s.CreateObject("FinishCollider", nullptr, with.finishActive);
        finish_->transform().localPosition = {100, 0, 0};
      }

      auto& bar = s.CreateObject("RouteMap");
      map_ = bar.AddComponent<game::RouteMap>();
      map_->Bar_Start = &Mark(s, "Bar_Start", 100);
      map_->Bar_Finish = &Mark(s, "Bar_Finish", 500);
      for (int i = 0; i < with.aiMarkers; ++i) {
        GameObject& marker = Mark(s, "Bar_AI_car_1_" + std::to_string(i), 100);
        // Hidden at first, so that a test can see the set-up switch the markers on.
        marker.SetActive(false);
        map_->Bar_AI_car_1.emplace_back(&marker);
      }
      if (with.playerMarker) Mark(s, "Player_Car_Map", 100);
    });
    engine_->LoadSceneNow("Race");
    game::GameManager::_instance = gm_;
    Step();
  }
  static GameObject& Bike(engine::Scene& s, std::string name, float x) {
    GameObject& g = s.CreateObject(std::move(name));
    g.transform().localPosition = {x, 0, 0};
    // The player's bike is also built as a computer bike, so no player input moves it.
    g.AddComponent<game::BikeController>()->controltype = game::controlType::AI;
    return g;
  }
  static GameObject& Mark(engine::Scene& s, std::string name, float x) {
    GameObject& g = s.CreateObject(std::move(name));
    // Height 40 and depth 3 are unusual on purpose of the checks: a marker that lost either would
    // show it.
    g.transform().localPosition = {x, 40, 3};
    return g;
  }
  // Looks at inactive objects too, because the computer markers start hidden. The name must exist,
  // since the result is dereferenced unchecked.
  GameObject& Object(const char* name) { return *GameObject::FindIncludingInactive(name); }
  // Matches the log type and the whole line, so the right text at the wrong severity does not
  // pass.
  bool LoggedAs(engine::LogType type, std::string_view line) const {
    for (auto& [t, l] : logLines_)
      if (t == type && l == line) return true;
    return false;
  }

  game::RaceManager* race_ = nullptr;
  game::GameManager* gm_ = nullptr;
  game::RouteMap* map_ = nullptr;
  GameObject* finish_ = nullptr;
};

TEST_F(RouteMapTest, MeasuresTheFullBarDistancesAFifthOfASecondAfterStart) {
  Build({});
  // Build has run a single frame, well short of the 0.2 s delay, so nothing is measured yet.
  EXPECT_EQ(map_->Player_TotalDis, 0);
  EXPECT_FALSE(Object("Bar_AI_car_1_0").activeSelf());
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(map_->Player_TotalDis, 100);
  EXPECT_FLOAT_EQ(map_->Aicar_1_TotalDis, 80);  // the last rider's distance serves every computer marker
  EXPECT_EQ(map_->Bar_Player_Car.get(), &Object("Player_Car_Map"));
  EXPECT_EQ(map_->GameFinish.get(), finish_);
  EXPECT_TRUE(Object("Bar_AI_car_1_0").activeSelf());
  EXPECT_TRUE(Object("Bar_AI_car_1_1").activeSelf());
}

TEST_F(RouteMapTest, MarkersMoveOnlyOnceTheRaceHasStartedAndKeepTheirHeightAndDepth) {
  Build({});
  RunSeconds(0.3);
  GameObject& player = Object("Player_Car_Map");
  // The race has not started, so this move must leave the marker at 100 although the distances are
  // already set up.
  gm_->currentPlayerBike->transform().localPosition.x = 50;
  Step();
  EXPECT_FLOAT_EQ(player.transform().position().x, 100);

  race_->isRaceStarted = true;
  Step();
  // The distance is 50 of 100, so x = 100 + 400 * (1 - 0.5) = 300.
  EXPECT_FLOAT_EQ(player.transform().position().x, 300);  // half way to the finish: half way along the bar
  EXPECT_FLOAT_EQ(player.transform().position().y, 40);
  EXPECT_FLOAT_EQ(player.transform().position().z, 3);
  // Rider 0 starts 100 from the finish but its bar is 80 long: it shows before the start mark.
  EXPECT_FLOAT_EQ(Object("Bar_AI_car_1_0").transform().position().x, 0);
  EXPECT_FLOAT_EQ(Object("Bar_AI_car_1_1").transform().position().x, 100);

  // 20 along and 15 up make a straight distance of 25, so the marker goes to 100 + 400 * (1 - 25 /
  // 80) = 375. Counting only the way along x would give 400.
  race_->currentAiBikes[1]->transform().localPosition = {80, 15, 0};
  Step();
  EXPECT_FLOAT_EQ(Object("Bar_AI_car_1_1").transform().position().x, 100 + 400 * (1 - 25.0f / 80));
}

TEST_F(RouteMapTest, WithoutTheRaceTrackerNothingIsSetUp) {
  // race_ stays null here, and Build skips both racer lists.
  Build({.raceManager = false});
  RunSeconds(0.3);
  EXPECT_TRUE(LoggedAs(engine::LogType::Error, "RaceManager or currentAiBikes is NULL!"));
  EXPECT_FALSE(map_->Bar_Player_Car);
  EXPECT_EQ(map_->Player_TotalDis, 0);
}

TEST_F(RouteMapTest, FewerMarkersThanRidersShowsWhatThereIs) {
  Build({.aiBikes = 3, .aiMarkers = 1});
  RunSeconds(0.3);
  EXPECT_TRUE(LoggedAs(engine::LogType::Warning, "Bar_AI_car_1 list is NULL or smaller than AI bike count!"));
  EXPECT_TRUE(Object("Bar_AI_car_1_0").activeSelf());
  race_->isRaceStarted = true;
  Step();
  // The third rider's distance, 60, is the full length although only one marker exists. Rider 0 is
  // 100 away, so its marker lands at about -167, left of the start mark.
  EXPECT_FLOAT_EQ(Object("Bar_AI_car_1_0").transform().position().x, 100 + 400 * (1 - 100.0f / 60));
}

TEST_F(RouteMapTest, MissingMarkerAndFinishAreWarnedAndNothingIsMeasuredWithoutTheFinish) {
  // Both pieces are missing at once: the two warnings show that the absent marker does not end the
  // set-up before the finish is looked for.
  Build({.playerMarker = false, .finish = false});
  RunSeconds(0.3);
  EXPECT_TRUE(LoggedAs(engine::LogType::Warning, "Player_Car_Map not found in scene!"));
  EXPECT_TRUE(LoggedAs(engine::LogType::Warning, "FinishCollider not found!"));
  EXPECT_EQ(map_->Player_TotalDis, 0);
  EXPECT_EQ(map_->Aicar_1_TotalDis, 0);
}

TEST_F(RouteMapTest, WithoutAPlayersBikeOnlyTheComputerDistanceIsMeasured) {
  Build({});
  // Cleared after the first frame but before the 0.2 s set-up reads it.
  gm_->currentPlayerBike = nullptr;
  RunSeconds(0.3);
  EXPECT_TRUE(LoggedAs(engine::LogType::Warning, "Player bike or GameManager is NULL!"));
  EXPECT_EQ(map_->Player_TotalDis, 0);
  EXPECT_FLOAT_EQ(map_->Aicar_1_TotalDis, 80);
}

TEST_F(RouteMapTest, ALevelChosenAfterTheSetUpIsMeasuredWhenTheRaceStarts) {
  // The snow offer keeps the level hidden until the player answers: its finish is not found at 0.2 s.
  Build({.finishActive = false});
  RunSeconds(0.3);
  EXPECT_TRUE(Logged("FinishCollider not found!"));
  finish_->SetActive(true);
  RunSeconds(2);
  // Showing the finish is not enough by itself: two seconds later the distance is still
  // unmeasured. The start of the race triggers it.
  EXPECT_EQ(map_->Player_TotalDis, 0);
  race_->isRaceStarted = true;
  gm_->currentPlayerBike->transform().localPosition.x = 50;
  Step();
  // The full distance is taken from where the bike stands at that moment, 50 from the finish, so
  // the marker begins at the start mark: 100 + 400 * (1 - 50 / 50) = 100.
  EXPECT_FLOAT_EQ(map_->Player_TotalDis, 50);
  EXPECT_FLOAT_EQ(Object("Player_Car_Map").transform().position().x, 100);
}

}  // namespace
