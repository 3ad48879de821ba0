// Computer riders: how many are made and what they are called, the strength of a single opponent by level,
// and how a computer bike rides: its throttle, its way out when stuck and its balance in the air.
#include <gtest/gtest.h>

#include "platform/engine/Prefs.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "profile/Multiplayerpage.hpp"
#include "race/BikerDetails.hpp"
#include "race/SlotsHolder.hpp"
#include "BikeTestRig.hpp"

namespace {

using engine::GameObject;
using game::BikeController;
using game::BikerDetails;
using game::Difficulty;
using game::GameManager;
using game::playVs;

// Checks both ends of the bands so that a shifted boundary fails: 1 and 3 are easy, 4 and 6
// medium, 7 and 10 hard, 11 and 30 extrahard. Levels 0 and -2 lie below the table and are expected
// to come out as extrahard, not easy.
TEST(SingleOpponentStrength, FollowsTheLevelTable) {
  struct Case {
    int level;
    Difficulty expected;
  };
  for (Case c : {Case{1, Difficulty::easy}, Case{3, Difficulty::easy}, Case{4, Difficulty::medium},
                 Case{6, Difficulty::medium}, Case{7, Difficulty::hard}, Case{10, Difficulty::hard},
                 Case{11, Difficulty::extrahard}, Case{30, Difficulty::extrahard}, Case{0, Difficulty::extrahard},
                 Case{-2, Difficulty::extrahard}})
    EXPECT_EQ(GameManager::DifficultyForLevel(c.level), c.expected) << "level " << c.level;
}

// Fixture for GenerateAiBike. A test calls Race first, changes the manager, lobby or tracker it
// got back, and then calls GenerateAiBike itself, so whatever the creation reads has to be in
// place before that call.
class RiderCreation : public biketest::BikeRig {
 protected:
  void SetUp() override {
    BikeRig::SetUp();
    engine::Prefs::Bind(&prefs_);
    // This flag is static and outlives a test, so it is cleared here and again in TearDown;
    // otherwise a test that sets it would change the names the next one gets.
    GameManager::cameFromMenu = false;
  }
  void TearDown() override {
    GameManager::cameFromMenu = false;
    // The lobby and slot holders are components of the scene, while the pointers to them are
    // static. They are dropped before the rig tears down, so the next test starts without a lobby
    // or ranking slots.
    game::Multiplayerpage::_instance.reset();
    game::SlotsHolder::_instance.reset();
    BikeRig::TearDown();
    // The binding is static but prefs_ belongs to this fixture object, so it must be released
    // before the fixture is destroyed.
    engine::Prefs::Bind(nullptr);
  }
  engine::PrefsStore prefs_;
  // The player's bike at x = 3 on a flat track, a manager and `templates` computer-rider templates.
  GameManager& Race(playVs size, int templates) {
    Build({3, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER,
          [this](engine::Scene& s) { FlatTrack(s); });
    GameManager& gm = Manager();
    gm.PlayVs = size;
    gm.currentPlayerBike = bike_.chassis;
    gm.startStand = &scene().CreateObject("startStand");
    gm.startStandPrefab = [](engine::Scene& s, engine::Transform* parent) -> GameObject& {
      return s.CreateObject("standCopy", parent);
    };
    // Each factory captures i by value because it runs later, inside GenerateAiBike, when the loop
    // variable no longer exists.
    for (int i = 0; i < templates; ++i)
      gm.aiBikes.push_back([i](engine::Scene& s, engine::Transform* parent) -> GameObject& {
        auto& rider = s.CreateObject("AIBike" + std::to_string(i), parent);
        rider.AddComponent<BikeController>()->controltype = game::controlType::AI;
        // The number in the name shows which template a rider came from, and whether the creation
        // replaced its name or left it alone.
        rider.AddComponent<BikerDetails>()->name = "template" + std::to_string(i);
        return rider;
      });
    return gm;
  }
  // Reads the names in creation order. It dereferences the BikerDetails without a check, so a
  // template has to add that component.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& bike : race_->currentAiBikes) names.push_back(bike->gameObject()->GetComponent<BikerDetails>()->name);
    return names;
  }
};

// Six racers leave room for five opponents, but four templates limit the count to 4. With no lobby
// and cameFromMenu false, the riders get the fixed names below in place of their template names.
TEST_F(RiderCreation, SixRacersWithFourTemplatesMakeFourRidersBehindThePlayer) {
  GameManager& gm = Race(playVs::sixPlayers, 4);
  gm.GenerateAiBike();
  EXPECT_EQ(gm.aiCount, 4);
  ASSERT_EQ(race_->currentAiBikes.size(), 4u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ruru", "deriv", "vurover", "john"}));
  const engine::Vector3 player = bike_.chassis->transform().position();
  // Riders share the player's x and differ in z: the first is at the player's z + 2, the fourth at
  // z + 8.
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Vector3 at = race_->currentAiBikes[i]->transform().position();
    EXPECT_FLOAT_EQ(at.x, player.x);
    EXPECT_FLOAT_EQ(at.z, player.z + 2.0f * static_cast<float>(i) + 2.0f) << "one depth layer behind the other";
  }
  EXPECT_EQ(gm.startStandList.size(), 4u);
  // The racer list: the player first, then the riders in creation order; the player has the default name.
  ASSERT_EQ(race_->allRacers.size(), 5u);
  EXPECT_EQ(race_->allRacers[0].get(), controller_);
  EXPECT_EQ(bike_.chassis->GetComponent<BikerDetails>()->name, GameManager::kDefaultPlayerName);
  EXPECT_TRUE(gm.isInsertedAleardy);
}

// Four racers make three riders, but the lobby lists two names. Riders 0 and 1 take "Kira" and
// "Baz", and the third has no entry left, so it keeps the name of the template with its own index,
// "template2".
TEST_F(RiderCreation, LobbyNamesFillTheFirstRidersAndTheRestKeepTheirTemplateNames) {
  GameManager& gm = Race(playVs::fourPlayers, 5);
  auto* lobby = scene().CreateObject("Multiplayerpage").AddComponent<game::Multiplayerpage>();
  lobby->ais = {"Kira", "Baz"};
  game::Multiplayerpage::_instance = lobby;
  engine::Prefs::SetString("playername", "Ana");
  GameManager::cameFromMenu = true;
  gm.GenerateAiBike();
  EXPECT_EQ(gm.aiCount, 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kira", "Baz", "template2"}));
  EXPECT_EQ(bike_.chassis->GetComponent<BikerDetails>()->name, "Ana");
  EXPECT_TRUE(Logged(" My name : Ana"));
}

// Five templates are on offer, yet two racers mean a single opponent. Level 7 is the first hard
// level in the strength table, so a boundary that is off by one shows here too.
TEST_F(RiderCreation, TwoRacersGetOneOpponentWithTheLevelsStrengthAndMoveTheRankingPanel) {
  GameManager& gm = Race(playVs::twoPlayers, 5);
  gm.levelNumber = 7;
  race_->slotsParent = &scene().CreateObject("slotsParent");
  // The creation is expected to change x alone, from 50 to -161. The nonzero y and z would reveal
  // a position that was overwritten as a whole.
  race_->slotsParent->transform().localPosition = {50, 20, 1};
  gm.GenerateAiBike();
  ASSERT_EQ(race_->currentAiBikes.size(), 1u);
  EXPECT_EQ(gm.aiCount, 1);
  EXPECT_EQ(race_->currentAiBikes[0]->difficulty, Difficulty::hard);
  EXPECT_EQ(race_->slotsParent->transform().localPosition, (engine::Vector3{-161, 20, 1}));
}

// Two separate failures: first no templates while the tracker exists, then no tracker at all. Both
// calls have to return after logging, without creating a rider or crashing.
TEST_F(RiderCreation, MissingTemplatesOrTrackerAreLoggedAndTheRaceHasNoOpponents) {
  GameManager& gm = Race(playVs::twoPlayers, 0);
  gm.GenerateAiBike();
  EXPECT_TRUE(Logged("GenerateAiBike: aiBikes has no elements for twoPlayers mode."));
  EXPECT_EQ(gm.aiCount, 0);
  EXPECT_TRUE(race_->currentAiBikes.empty());

  // This clears the static pointer that GenerateAiBike looks up. The list of riders is checked
  // before this point, while the tracker is still in place.
  game::RaceManager::_instance.reset();
  gm.GenerateAiBike();
  EXPECT_TRUE(Logged("GenerateAiBike: RaceManager._instance is NULL!"));
}

// Five riders meet four slots, one of them the player's. The creation must therefore stop showing
// slots after index 3 while still making the riders that have none.
TEST_F(RiderCreation, ShowsOneRankingSlotPerRiderThatHasOne) {
  GameManager& gm = Race(playVs::sixPlayers, 5);
  auto* slots = scene().CreateObject("Slots").AddComponent<game::SlotsHolder>();
  game::SlotsHolder::_instance = slots;
  for (int i = 0; i < 4; ++i) {  // the player's and three riders'
    // Slots start hidden, so an active one afterwards can only have been shown by GenerateAiBike.
    auto& slot = scene().CreateObject("slot" + std::to_string(i), nullptr, false);
    slots->slotsHolder.emplace_back(slot.AddComponent<engine::Image>());
  }
  gm.GenerateAiBike();
  EXPECT_EQ(gm.aiCount, 5);
  EXPECT_FALSE(slots->slotsHolder[0]->gameObject()->activeSelf()) << "slot 0 is the player's";
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(slots->slotsHolder[static_cast<std::size_t>(i)]->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- riding

class ComputerRiding : public biketest::BikeRig {};

// Pins the exact step on which the cap is reached. For easy, 16 steps must leave the throttle
// below 1.0, the 17th must land on 1.0, and 20 more must not push it past.
TEST_F(ComputerRiding, ThrottleClimbsByStrengthToItsCap) {
  struct Case {
    Difficulty difficulty;
    int steps;
    float cap;
  };
  for (Case c : {Case{Difficulty::extrahard, 6, 1.9f}, Case{Difficulty::easy, 17, 1.0f},
                 Case{Difficulty::hard, 14, 1.07f}}) {
    // The bike is rebuilt for each case, so the climb starts afresh and no throttle carries over
    // from the previous strength. Control type and strength are set before StartRace, so the first
    // counted step already uses them.
    BuildFloatingOnTheGround();
    controller_->controltype = game::controlType::AI;
    controller_->difficulty = c.difficulty;
    StartRace();
    Step(c.steps - 1);
    EXPECT_LT(controller_->_vertical, c.cap) << "one step early";
    Step();
    EXPECT_FLOAT_EQ(controller_->_vertical, c.cap);
    Step(20);
    EXPECT_FLOAT_EQ(controller_->_vertical, c.cap) << "and stays there";
    EXPECT_EQ(controller_->_horizontal, 0) << "a computer bike never leans";
  }
}

TEST_F(ComputerRiding, BacksUpAfterThreeSecondsStuckThenTriesAgain) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::AI, [this](engine::Scene& s) {
    FlatTrack(s);
    auto& wall = s.CreateObject("Wall");
    // The wall is 0.4 wide and 3 high around this centre, so it spans x 1.4 to 1.8 and y 0 to 3: a
    // vertical face just ahead of the bike, with no gap under it.
    wall.transform().localPosition = {1.6f, 1.5f, 0};
    wall.AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 3});
  });
  StartRace();
  RunSeconds(1.0);
  EXPECT_TRUE(controller_->isAiStrucked);
  EXPECT_GT(controller_->_vertical, 0);
  RunSeconds(1.8);
  EXPECT_GT(controller_->_vertical, 0) << "not before 3 s";
  float least = 10;
  // Tracks the lowest throttle over the steps, because it climbs back after the reversal and a
  // single reading at the end could miss the dip. The starting value 10 is above the highest cap
  // tested, 1.9.
  probe_->onStep = [&] { least = std::min(least, controller_->_vertical); };
  RunSeconds(0.6);
  EXPECT_LE(least, -1.0f) << "reverses";
  EXPECT_LT(controller_->body->velocity().x, 0.0f);
  RunSeconds(2.0);
  EXPECT_GT(controller_->_vertical, 0) << "the throttle climbs back";
}

TEST_F(ComputerRiding, TurnsUprightWithNothingBelowAndStuntsOncePerFall) {
  NoGravity();
  // The empty track builder leaves nothing under the bike, and without gravity it stays in the air
  // for the whole test.
  Build({0, 50}, game::controlType::AI, {}, 50);
  StartRace();
  Step(60);
  // Brings the angle onto one turn before comparing: -10 becomes 350 and 370 becomes 10. Both
  // count as upright, since within 20 degrees of zero means below 20 or above 340.
  const float z = std::fmod(controller_->body->rotation() + 360.0f, 360.0f);
  EXPECT_TRUE(z < 20 || z > 340) << z;
  // The 60 steps give plenty of chances for a second stunt. aiStunts stays set after the first one
  // and holds back the next until ground comes near.
  EXPECT_EQ(stunts_->stunts, 1);
  EXPECT_TRUE(controller_->aiStunts);
}

TEST_F(ComputerRiding, GroundWithinTenBelowArmsTheNextStunt) {
  NoGravity();
  Build({0, 6}, game::controlType::AI, [this](engine::Scene& s) { FlatTrack(s); });
  // Set by hand as if a stunt had already been done, so the test can see the nearby ground clear
  // it. Being this close must not start a stunt either, hence the count of 0.
  controller_->aiStunts = true;
  StartRace();
  Step(2);
  EXPECT_FALSE(controller_->aiStunts) << "the track is 6 below";
  EXPECT_EQ(stunts_->stunts, 0);
}

}  // namespace
