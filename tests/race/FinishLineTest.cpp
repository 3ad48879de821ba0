// The finish line: crossing order and times, the player's place, the camera swing and the sounds, then the
// bike offer or the level-complete page, and the level number moving on.
#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"
#include "race/RaceFinishRig.hpp"

namespace {

using racefinish::RaceFinishRig;

class FinishLine : public RaceFinishRig {
 protected:
  // A race of `racers` side by side at the start.
  void Race(int level, int racers) {
    // The player is one of the racers, so Race(10, 6) builds five computer riders. At least one
    // racer must be asked for: with 0 the subtraction gives -1, which turns into a huge unsigned
    // size.
    std::vector<engine::Vector2> ais(static_cast<std::size_t>(racers - 1), engine::Vector2{0, 0});
    // Riders sit two units apart along y: with six racers they start at 2, 4, 6, 8 and 10.
    for (std::size_t i = 0; i < ais.size(); ++i) ais[i].y = 2.0f * static_cast<float>(i + 1);  // no touching
    // The level number is static and moves on when the page opens, so each race sets it again
    // instead of taking what the previous one left.
    game::LevelSelection::levelNumber = level;
    Build(level, ais);
    follow_->SetPlayerBike();
    StartRace();
  }
  bool LoggedAs(engine::LogType type, std::string_view line) const {
    // The severity has to match as well as the whole text, so the right words logged at another
    // level do not count.
    for (auto& [t, l] : logLines_)
      if (t == type && l == line) return true;
    return false;
  }
  int Count(std::string_view event) const { return static_cast<int>(engine::Analytics::EventsNamed(event).size()); }
};

TEST_F(FinishLine, ThePlayerCrossingThirdOfSixGetsPlaceThree) {
  Race(10, 6);
  RunSeconds(1);
  Cross(ais_[3]);
  RunSeconds(0.5);
  Cross(ais_[0]);
  Cross(player_);
  Cross(ais_[4]);

  EXPECT_EQ(finish_->myRank, 3);
  EXPECT_EQ(finish_->triggeredCount, 4);
  // The names follow the order of the Cross calls: Di is ais_[3], Ai is ais_[0], Ace is the player
  // and Ei is ais_[4].
  EXPECT_EQ(race_->rank, (std::vector<std::string>{"Di", "Ai", "Ace", "Ei"}));
  // Stops the test here if times are missing, because the next lines index into the vector.
  ASSERT_EQ(race_->racersTimeOfComplete.size(), 4u);
  EXPECT_NEAR(race_->racersTimeOfComplete[0], 1.0f, 0.05f);
  // The second crossing came 0.5 s after the first; asking for 0.45 s leaves room for frame steps.
  EXPECT_GT(race_->racersTimeOfComplete[1], race_->racersTimeOfComplete[0] + 0.45f);
  EXPECT_TRUE(LoggedAs(engine::LogType::Error, "my rank : 3"));
  // The space at the start belongs to the logged text, and LoggedAs compares it too.
  EXPECT_TRUE(LoggedAs(engine::LogType::Info, " racer count who triggered to finish collider : 4"));
}

TEST_F(FinishLine, AComputerRiderFirstEndsTheRaceButThePageWaitsForThePlayer) {
  Race(10, 2);
  RunSeconds(0.5);
  Cross(ais_[0]);
  EXPECT_TRUE(race_->isRaceEnd);
  EXPECT_TRUE(race_->isRaceStarted);
  EXPECT_FALSE(ais_[0].bike->enableControlls);
  EXPECT_TRUE(ais_[0].bike->reachedFinish);
  EXPECT_TRUE(ais_[0].details->stopCurrentTime);
  const float stopped = ais_[0].details->currentTime;

  // Four seconds is well past the 2.2 s page delay, so a page wrongly scheduled by the computer
  // rider would be open by now.
  RunSeconds(4);
  EXPECT_TRUE(player_.bike->enableControlls);
  EXPECT_FALSE(player_.details->stopCurrentTime);
  EXPECT_FLOAT_EQ(ais_[0].details->currentTime, stopped);
  EXPECT_EQ(finish_->myRank, 0);
  EXPECT_FALSE(Active("raceCompletePage"));
  EXPECT_FALSE(Active("Gplaysound1"));
  EXPECT_FALSE(finish_->IsInvoking("ShowBikeReward"));
  EXPECT_EQ(game::LevelSelection::levelNumber, 10);

  Cross(player_);
  // The rider crossed first and took place 1, so the player gets 2; until now myRank stayed 0.
  EXPECT_EQ(finish_->myRank, 2);
  RunSeconds(2.3);
  EXPECT_TRUE(Active("raceCompletePage"));
}

TEST_F(FinishLine, ThePlayersCrossingSwingsTheCameraAndSwitchesTheSounds) {
  Race(10, 2);
  engine::GameObject& camera = *finish_->mainCam;
  EXPECT_EQ(camera.name, "Main Camera");
  Step(30);
  Cross(player_);

  EXPECT_FALSE(follow_->setPlyaerBike);
  EXPECT_FALSE(follow_->playerBike);
  EXPECT_FALSE(player_.bike->enableControlls);
  EXPECT_TRUE(player_.bike->reachedFinish);
  EXPECT_FALSE(gm_->bikeidle->enabled());
  EXPECT_FALSE(Active("Gplaysound0"));
  EXPECT_TRUE(Active("Gplaysound1"));
  EXPECT_TRUE(Active("Confetti"));
  EXPECT_TRUE(Active("Fireworks"));

  const engine::Vector3 target = finish_->finishCamPos->transform().position();
  RunSeconds(0.4);
  // 0.4 s after the crossing the camera is still more than one unit short of the target in x. By
  // 1.05 s it must have arrived, to within a thousandth.
  EXPECT_LT(camera.transform().position().x, target.x - 1);
  EXPECT_FLOAT_EQ(race_->slotsParent->transform().localPosition.y, 500);  // the rows went in 0.2 s
  RunSeconds(0.65);
  EXPECT_NEAR(camera.transform().position().x, target.x, 1e-3);
  EXPECT_NEAR(camera.transform().position().y, target.y, 1e-3);

  // The page follows 2.2 s after the crossing, not before.
  RunSeconds(1.0);
  // 0.4 + 0.65 + 1.0 makes 2.05 s since the crossing, just short of the delay. The next 0.2 s
  // brings it to 2.25 s, just past it.
  EXPECT_FALSE(Active("raceCompletePage"));
  RunSeconds(0.2);
  EXPECT_TRUE(Active("raceCompletePage"));
}

TEST_F(FinishLine, OnlyTaggedCollidersOnTheBikeRootCount) {
  Race(10, 2);
  // The wheel has a body and a collider like a racer but is given no tag, so it can reach the
  // finish without being counted.
  auto& wheel = scene().CreateObject("Wheel");
  wheel.transform().localPosition = {0, -10, 0};
  auto* body = wheel.AddComponent<engine::Rigidbody2D>();
  // Without gravity the wheel stays where it is put and does not fall away from the finish.
  body->SetGravityScale(0);
  wheel.AddComponent<engine::BoxCollider2D>();
  Step();
  // The first step ran with the wheel away from the finish; now its body is moved to the finish's
  // x, and three steps give any contact time to be reported.
  body->SetPosition({racefinish::kFinishX, -5});
  Step(3);
  EXPECT_EQ(finish_->triggeredCount, 0);
  EXPECT_TRUE(race_->rank.empty());
  EXPECT_FALSE(race_->isRaceEnd);
}

struct OfferCase {
  int level;
  // One digit per bike, counted from 0, where '1' means owned. The digit at the level's own number
  // decides the offer: on level 4 "1000100000" has a 1 at position 4, so nothing is offered.
  const char* owned;
  bool offered;
  // In the cases below this is the level plus 11: level 1 gives 12, level 4 gives 15, level 9
  // gives 20.
  int rewardId;          // when offered
  const char* picture;   // when offered
};

class BikeOffer : public FinishLine, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BikeOffer, OfferedWhileTheLevelsBikeIsNotOwnedUpToLevelNine) {
  const OfferCase c = GetParam();
  engine::Prefs::SetString("vehiclePurchased", c.owned);
  Race(c.level, 2);
  // The instance is static, so the ID is cleared after the scene is built. A value still 0 at the
  // end shows that no reward was prepared.
  game::RewardManager::_instance->_ID = 0;
  Cross(player_);
  RunSeconds(2.3);

  EXPECT_EQ(Active("bikeRewardPanel"), c.offered);
  EXPECT_EQ(Active("raceCompletePage"), !c.offered);
  if (c.offered) {
    EXPECT_EQ(game::RewardManager::_instance->_ID, c.rewardId);
    EXPECT_EQ(gm_->rewardBike->sprite.name, c.picture);
    EXPECT_EQ(ads_->interstitials, 0);
    EXPECT_EQ(game::LevelSelection::levelNumber, c.level);  // the page and the next level come from a button
  } else {
    EXPECT_EQ(game::RewardManager::_instance->_ID, 0);
    EXPECT_EQ(ads_->interstitials, 1);
    EXPECT_EQ(game::LevelSelection::levelNumber, c.level + 1);
  }
  // The line is expected only when a level up to nine finds its bike owned. Levels 10 and 14 have
  // no offer to check and must not log it.
  EXPECT_EQ(Logged("All bikes 3 are unlocked"), !c.offered && c.level <= 9);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BikeOffer,
    ::testing::Values(OfferCase{4, "1000000000", true, 15, "RewardBike4"},
                      OfferCase{4, "1000100000", false, 0, ""},
                      OfferCase{1, "1000000000", true, 12, "RewardBike1"},
                      OfferCase{1, "1100000000", false, 0, ""},
                      OfferCase{9, "1111111110", true, 20, "RewardBike9"},
                      OfferCase{4, "1", true, 15, "RewardBike4"},  // a short store string: not owned
                      OfferCase{10, "1000000000", false, 0, ""},
                      OfferCase{14, "1000000000", false, 0, ""}));

TEST_F(FinishLine, TheOffersButtonsOpenThePage) {
  Race(4, 2);
  Cross(player_);
  RunSeconds(2.3);
  ASSERT_TRUE(Active("bikeRewardPanel"));
  // Closing the offer does the work that otherwise happens 2.2 s after the crossing: it opens the
  // page, shows the ad and moves the level from 4 to 5.
  gm_->CloseRewardPanel();
  EXPECT_FALSE(Active("bikeRewardPanel"));
  EXPECT_TRUE(Active("raceCompletePage"));
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_EQ(game::LevelSelection::levelNumber, 5);
}

TEST_F(FinishLine, OpeningThePageMovesTheLevelOnWhateverThePlace) {
  // Both rounds run in one test, so logged events pile up: after round `place` there have been
  // that many page openings.
  for (int place : {1, 2}) {
    Race(12, 2);
    // The overlay camera is made after the scene is built and handed to the player's bike, so that
    // opening the page has one to switch off.
    auto& overlayCamera = scene().CreateObject("UICamera");
    player_.bike->UICamera = overlayCamera.AddComponent<engine::Camera>();
    if (place == 2) Cross(ais_[0]);
    Cross(player_);
    RunSeconds(2.3);
    EXPECT_EQ(finish_->myRank, place);
    EXPECT_EQ(game::LevelSelection::levelNumber, 13) << place;
    EXPECT_TRUE(Active("raceCompletePage"));
    EXPECT_TRUE(Active("Gplaysound2"));
    EXPECT_FALSE(Active("Gplaysound0"));
    EXPECT_FALSE(Active("Gplaysound1"));
    EXPECT_FALSE(Active("UICamera"));
    EXPECT_GT(gm_->stuntBtn->transform().position().x, 10000);  // the in-race interface is out of sight
    // Each opening sends this event twice: 2 in total after the first round, 4 after the second.
    EXPECT_EQ(Count("complete_lvlno_12"), 2 * place);
    auto levelUps = engine::Analytics::EventsNamed(engine::Analytics::EventLevelUp);
    ASSERT_EQ(levelUps.size(), static_cast<std::size_t>(place));
    // The event carries the level just finished, 12, although levelNumber already stands at 13.
    EXPECT_EQ(levelUps.back().parameters.at(std::string(engine::Analytics::ParameterLevel)), "12");
    EXPECT_TRUE(Logged("Level Completed No: 12"));
    // Empties the list for the next round, where ais_[0] has to be a rider of the new race.
    ais_.clear();
  }
}

}  // namespace
