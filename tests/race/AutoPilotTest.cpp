// The --autoplay rider: its lean rules, the buttons it presses and when, its report, and rides of the first
// levels on a real bike to the finish line.
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Button.hpp"
#include "race/AutoPilot.hpp"
#include "race/BikeTestRig.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelLibrary.hpp"
#include "support/RaceSceneFixture.hpp"

using game::AutoPilot;

namespace {

// ---------------------------------------------------------------- rules

TEST(AutoPilotRules, LeansAgainstTheTiltInTheAirAndOnlyAgainstWheeliesOnTheGround) {
  // Positive tilt is nose up and positive lean is forward. The lean must fall between atLeast and
  // atMost, both included, so equal bounds ask for an exact value.
  struct Case {
    const char* what;
    bool airborne;
    float tilt, spin, slope;
    float atLeast, atMost;
  };
  // In the air what counts is the tilt relative to the landing slope: level over a slope of -30 is
  // treated like 30 nose up, about 1.5 forward. A tilt of -200 is the same attitude as 160, so it
  // leans forward to the cap of 2 and not back. On the ground 25 degrees off the slope is left
  // alone, while 50 is countered.
  const std::vector<Case> cases = {
      {"level in the air", true, 0, 0, 0, 0, 0},
      {"nose up in the air leans forward", true, 30, 0, 0, 1.4f, 1.6f},
      {"nose down in the air leans back", true, -30, 0, 0, -1.6f, -1.4f},
      {"far nose up is capped", true, 170, 0, 0, 2, 2},
      {"past upside down wraps the short way", true, -200, 0, 0, 2, 2},
      {"spinning nose down already: less forward", true, 20, -100, 0, 0.2f, 0.3f},
      {"level with a downhill landing below: lean forward", true, 0, 0, -30, 1.4f, 1.6f},
      {"matching the landing slope: nothing", true, -30, 0, -30, 0, 0},
      {"small tilt within the dead band", true, 3, 0, 0, 0, 0},
      {"riding uphill on the ground: nothing", false, 25, 0, 25, 0, 0},
      {"a gentle wheelie: nothing", false, 25, 0, 0, 0, 0},
      {"a steep wheelie leans forward", false, 50, 0, 0, 1.4f, 1.6f},
      {"a nose dive leans back", false, -50, 0, 0, -1.6f, -1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float lean = AutoPilot::TargetLean(c.airborne, c.tilt, c.spin, c.slope);
    EXPECT_GE(lean, c.atLeast);
    EXPECT_LE(lean, c.atMost);
  }
}

// Key 1 leans forward, -1 leans back and 0 holds neither. A gap of 0.1 is close enough to let go,
// as in 0.9 to 1, but going from 0.5 to 0 holds the opposite key rather than waiting for the lean
// to fade.
TEST(AutoPilotRules, HoldsTheLeanKeyThatMovesTheLeanTowardsTheTarget) {
  struct Case {
    float current, target;
    int key;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1}, {0, -1, -1}, {1, 1, 0}, {0.9f, 1, 0}, {-2, 2, 1}, {0.5f, 0, -1}})
    EXPECT_EQ(AutoPilot::LeanKeyFor(c.current, c.target), c.key) << c.current << " -> " << c.target;
  // Angles come back in degrees on the short way round: 350 - 360 = -10 and -190 + 360 = 170. The
  // value 180 stays positive, so the upper end belongs to the range.
  EXPECT_FLOAT_EQ(AutoPilot::Wrap(350), -10);
  EXPECT_FLOAT_EQ(AutoPilot::Wrap(-190), 170);
  EXPECT_FLOAT_EQ(AutoPilot::Wrap(180), 180);
}

// ---------------------------------------------------------------- on a bike

class AutoPilotTest : public biketest::BikeRig {
 protected:
  // The career record and the level number are static and would carry over from an earlier test.
  // Prefs are bound to a store owned by the fixture, so the coins a test sets stay within it.
  void SetUp() override {
    BikeRig::SetUp();
    engine::Prefs::Bind(&prefs_);
    AutoPilot::ResetCareer();
    game::LevelSelection::levelNumber = 2;
  }
  void TearDown() override {
    AutoPilot::ResetCareer();
    // prefs_ dies with the fixture, so the binding must be dropped before then.
    engine::Prefs::Bind(nullptr);
    game::LevelSelection::levelNumber = 1;
    BikeRig::TearDown();
  }

  // Call this after the bike is built, since it hands controller_ to the pilot. A pilot added
  // without it has to find its bike through the race.
  AutoPilot& AddPilot() {
    pilot_ = engine_->activeScene().CreateObject("AutoPilot").AddComponent<AutoPilot>();
    pilot_->bike = controller_;
    return *pilot_;
  }
  bool Held(engine::KeyCode key) const { return engine::Input::GetKey(key); }

  engine::PrefsStore prefs_;
  // Points at a component of the active scene, so it must not be used once that scene is gone.
  AutoPilot* pilot_ = nullptr;
};

TEST_F(AutoPilotTest, HoldsTheThrottleOnlyOnceTheRaceIsOnAndLetsGoAtTheFinish) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER, [this](engine::Scene& s) { FlatTrack(s); });
  AddPilot();
  // Half a second of frames with the race not yet started, in which the pilot must keep off the
  // throttle.
  Step(30);
  EXPECT_FALSE(Held(engine::KeyCode::UpArrow));
  StartRace();
  Step(2);
  EXPECT_TRUE(Held(engine::KeyCode::UpArrow));
  RunSeconds(2);
  EXPECT_FLOAT_EQ(controller_->_vertical, 3.0f);  // the keyboard's full throttle
  EXPECT_GT(controller_->body->velocity().x, 5.0f);
  // Set by hand: the flag alone, with no finish line crossed, must make the pilot let go.
  controller_->reachedFinish = true;
  Step(2);
  EXPECT_FALSE(Held(engine::KeyCode::UpArrow));
}

TEST_F(AutoPilotTest, LeansForwardWhenTheNoseIsUpInTheAirAndBackWhenItIsDown) {
  BuildFloatingInTheAir();
  AddPilot();
  StartRace();
  controller_->body->SetRotation(40);
  Step(3);
  EXPECT_TRUE(Held(engine::KeyCode::RightArrow));
  EXPECT_FALSE(Held(engine::KeyCode::LeftArrow));
  RunSeconds(2);
  // The bound is 8 degrees and not 0 because small tilts lie in a dead band where the pilot does
  // not lean.
  EXPECT_LT(std::abs(AutoPilot::Wrap(controller_->body->rotation())), 8.0f) << "levelled in the air";

  controller_->body->SetRotation(-40);
  // The pilot's lean also depends on spin, so what is left from the first levelling is cleared and
  // the second half starts from the tilt alone.
  controller_->body->SetAngularVelocity(0);
  Step(3);
  EXPECT_TRUE(Held(engine::KeyCode::LeftArrow));
  RunSeconds(2);
  EXPECT_LT(std::abs(AutoPilot::Wrap(controller_->body->rotation())), 8.0f);
}

TEST_F(AutoPilotTest, PressesEachPanelButtonAfterItHasShownAMomentAndTheStuntButtonAtOnce) {
  std::vector<std::string> pressed;
  Build({0, 0}, game::controlType::PLAYER, [&](engine::Scene& s) {
    for (const char* name : {AutoPilot::kObjectiveOk, AutoPilot::kSnowDecline, AutoPilot::kBikeOfferClose}) {
      // The objects start inactive, because the press delay runs from the moment a button shows.
      // They belong to the scene, so the listener can keep an object's address after this loop's
      // reference is gone.
      auto& object = s.CreateObject(name, nullptr, false);
      // Like the race's panels, a press closes what holds the button.
      object.AddComponent<engine::Button>()->onClick.AddListener([&pressed, name, held = &object] {
        pressed.emplace_back(name);
        held->SetActive(false);
      });
    }
  });
  controller_->SetEnabled(false);  // its own steps would show and hide the stunt button
  game::GameManager& gm = Manager();
  gm.stuntBtn->AddComponent<engine::Button>()->onClick.AddListener([&] { pressed.emplace_back("stunt"); });
  AddPilot();

  engine::GameObject::FindIncludingInactive(AutoPilot::kSnowDecline)->SetActive(true);
  // One frame with the button up before the delay is measured. The two runs then end 0.1 s short
  // of kPressDelay and 0.1 s past it.
  Step();
  RunSeconds(AutoPilot::kPressDelay - 0.1);
  EXPECT_TRUE(pressed.empty());
  RunSeconds(0.2);
  EXPECT_EQ(pressed, std::vector<std::string>{AutoPilot::kSnowDecline});

  // Pressed only once per showing, even if the button stays up.
  gm.stuntBtn->SetActive(true);
  Step(30);
  EXPECT_EQ(pressed.back(), "stunt");
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "stunt"), 1);
  gm.stuntBtn->SetActive(false);
  // A frame passes with the button hidden, so the pilot can see one showing end before the next
  // begins. The second press is then due within a single frame, as the stunt button has no delay.
  Step();
  gm.stuntBtn->SetActive(true);
  Step();
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "stunt"), 2);

  engine::GameObject::FindIncludingInactive(AutoPilot::kObjectiveOk)->SetActive(true);
  engine::GameObject::FindIncludingInactive(AutoPilot::kBikeOfferClose)->SetActive(true);
  // Both panels show at the same time and both must be pressed within one delay, so the delays
  // have to run side by side and not one after the other.
  RunSeconds(AutoPilot::kPressDelay + 0.1);
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), AutoPilot::kObjectiveOk), 1);
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), AutoPilot::kBikeOfferClose), 1);
  EXPECT_EQ(pilot_->Report()["stunts"], 2);
  // The instance is static; left set, it could be found by the next test.
  game::GameManager::_instance.reset();
}

TEST_F(AutoPilotTest, ContinueIsPressedOnceAndTheRaceIsRecordedForTheCareer) {
  int continues = 0;
  Build({0, 0}, game::controlType::PLAYER, [&](engine::Scene& s) {
    FlatTrack(s);
    s.CreateObject(AutoPilot::kContinue, nullptr, false)
        .AddComponent<engine::Button>()
        ->onClick.AddListener([&] { ++continues; });
  });
  // The balance must be in place before the pilot's first frame, since the report has to give 500
  // as the coins before. With 1700 set later, the race paid 1700 - 500 = 1200.
  engine::Prefs::SetInt(game::GameEnum::totalCoins, 500);
  AddPilot();
  Step();
  // The two lists run in parallel: index 1 is "You" with 31.25 s, and its place in the report is
  // the index plus one, 2.
  race_->rank = {"ruru", "You"};
  race_->racersTimeOfComplete = {30.5f, 31.25f};
  engine::Prefs::SetInt(game::GameEnum::totalCoins, 1700);
  game::LevelSelection::levelNumber = 3;  // the finish line moved the career on
  engine::GameObject::FindIncludingInactive(AutoPilot::kContinue)->SetActive(true);
  RunSeconds(AutoPilot::kContinueDelay - 0.2);
  EXPECT_EQ(continues, 0);
  // This ends 0.8 s past the delay with the button still up, so a count of 1 also shows that the
  // press is not repeated.
  RunSeconds(1);
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(AutoPilot::continuedTo, 3);

  const nlohmann::json report = AutoPilot::CareerReport();
  EXPECT_TRUE(report["autoplay"].get<bool>());
  ASSERT_EQ(report["races"].size(), 1u) << report.dump();
  const nlohmann::json& race = report["races"][0];
  EXPECT_TRUE(race["continued"].get<bool>());
  EXPECT_EQ(race["nextLevel"], 3);
  EXPECT_EQ(race["coins"]["before"], 500);
  EXPECT_EQ(race["coins"]["after"], 1700);
  EXPECT_EQ(race["coins"]["paid"], 1200);
  ASSERT_EQ(race["finishOrder"].size(), 2u);
  EXPECT_EQ(race["finishOrder"][1]["name"], "You");
  EXPECT_EQ(race["finishOrder"][1]["place"], 2);
  EXPECT_FLOAT_EQ(race["finishOrder"][1]["time"].get<float>(), 31.25f);
  EXPECT_EQ(report["level"], race["level"]);  // the section's head is the last race

  // The scene goes: nothing is recorded twice.
  engine_->Shutdown();
  EXPECT_EQ(AutoPilot::CareerReport()["races"].size(), 1u);
}

TEST_F(AutoPilotTest, AStuckBikeBacksOffAMomentThenDrivesAgain) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER, [this](engine::Scene& s) {
    FlatTrack(s);
    auto& wall = s.CreateObject("Wall");
    // The wall is 0.5 wide and 3 high, so its near face is at x = 2.2 - 0.25 = 1.95 and it reaches
    // from the ground at 0 up to 3, too high to ride over.
    wall.transform().localPosition = {2.2f, 1.5f, 0};
    wall.AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 3});
  });
  AddPilot();
  StartRace();
  bool backed = false;
  // Waits up to six seconds and stops at the first frame that holds the reverse key, so the
  // kReverseSeconds below are counted from where the backing off begins.
  for (int frame = 0; frame < 6 * 60 && !backed; ++frame) {
    Step();
    backed = Held(engine::KeyCode::DownArrow);
  }
  ASSERT_TRUE(backed);
  EXPECT_FALSE(Held(engine::KeyCode::UpArrow));
  RunSeconds(AutoPilot::kReverseSeconds + 0.1);
  EXPECT_FALSE(Held(engine::KeyCode::DownArrow));
  EXPECT_TRUE(Held(engine::KeyCode::UpArrow));
}

TEST_F(AutoPilotTest, RidesOnAfterTheBikeBlewUpAndRespawnedAndRidesTheBikeTheRaceNamesThePlayersNext) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER, [this](engine::Scene& s) { FlatTrack(s); });
  game::GameManager& gm = Manager();
  gm.fireEffect = [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
    return s.CreateObject("fire", parent, false);
  };
  gm.resettingImg = &scene().CreateObject("resettingImg", nullptr, false);
  gm.currentPlayerBike = bike_.chassis;
  pilot_ = scene().CreateObject("AutoPilot").AddComponent<AutoPilot>();  // finds the bike through the race
  StartRace();
  RunSeconds(1);
  ASSERT_TRUE(Held(engine::KeyCode::UpArrow));

  controller_->DestroyOnce();
  controller_->DestroyBike();
  RunSeconds(4.6);
  ASSERT_FALSE(controller_->isDestroy) << "respawned";
  // Taken after the respawn, so the distance ridden before the explosion does not count towards
  // the 3 units.
  const float x = controller_->body->position().x;
  RunSeconds(1);
  EXPECT_TRUE(Held(engine::KeyCode::UpArrow));
  EXPECT_GT(controller_->body->position().x, x + 3) << "rides on";

  // Another bike becomes the player's while the first, past the line, is still there: the bot rides the new
  // one (on the finished one it would let go of the throttle).
  game::BikeSpec spec = game::BikeCatalog::Defaults().playerBikes.front();
  game::BuiltBike next = game::BikeBuilder::Build(scene(), "PlayerBike2", spec, nullptr, true);
  // Placed 20 units behind the first bike, which stays in the scene, so the two do not overlap at
  // the start.
  next.chassis->transform().localPosition = {x - 20, game::BikeBuilder::RestHeight(), 0};
  race_->isRaceStarted = false;  // its Start, then the race starts again with it in
  Step();
  StartRace();
  controller_->reachedFinish = true;
  gm.currentPlayerBike = next.chassis;
  Step(2);
  EXPECT_TRUE(Held(engine::KeyCode::UpArrow));
  // The first bike has reachedFinish set, so true here would mean that the report still reads the
  // old bike.
  EXPECT_EQ(pilot_->Report()["finished"], false);
  const float nextX = next.controller->body->position().x;
  RunSeconds(1);
  EXPECT_GT(next.controller->body->position().x, nextX + 3);
  game::GameManager::_instance.reset();
}

// ---------------------------------------------------------------- whole levels

struct RideCase {
  int level;  // from 1
  int bike;   // garage index
};

class AutoPilotRide : public AutoPilotTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(AutoPilotRide, RidesTheLevelToTheFinishLine) {
  const RideCase ride = GetParam();
  const game::LevelFile& level = BuildOnLevel(ride.level, ride.bike);
  AddPilot();
  Step();
  race_->StartRace();

  // The bike's x is compared with this length directly, which relies on the level being built with
  // its start at x 0.
  const float length = level.finishPoint.x - level.start.x;
  float worstTilt = 0, x = 0;
  bool finished = false;
  int frame = 0;
  for (; frame < 90 * 60 && !finished; ++frame) {
    Step();
    // Wrapped before taking the size, so a rotation of 350 counts as a tilt of 10 and a full turn
    // as none.
    worstTilt = std::max(worstTilt, std::abs(AutoPilot::Wrap(controller_->body->rotation())));
    x = controller_->body->position().x;
    finished = x >= length - 1.0f;  // the finish area begins a metre before the finish point
  }
  EXPECT_TRUE(finished) << "stopped at x " << x << " of " << length << ", worst tilt " << worstTilt;
  EXPECT_LT(worstTilt, 100.0f);
  // The limit is the time for the length at 18 units per second plus 35 percent. A level 900 long
  // would allow 900 / 18 * 1.35 = 67.5 s.
  EXPECT_LT(static_cast<float>(frame) / 60.0f, length / 18.0f * 1.35f) << "rode near the speed cap";
}

INSTANTIATE_TEST_SUITE_P(AutoPilotRide, AutoPilotRide,
                         ::testing::Values(RideCase{1, 0}, RideCase{2, 0}, RideCase{1, 5}, RideCase{2, 9}),
                         [](const ::testing::TestParamInfo<RideCase>& info) {
                           // Test names must be unique and made of letters, digits or underscores;
                           // level 2 with bike 9 becomes Level2Bike9.
                           return fmt::format("Level{}Bike{}", info.param.level, info.param.bike);
                         });

// ---------------------------------------------------------------- through a continue

class AutoPilotCareer : public testsupport::RaceSceneFixture {
 protected:
  // No pilot is added by hand in this fixture. The autoplay flag has to be set before Enter so
  // that each race scene, the reloaded one included, brings its own.
  void SetUp() override {
    RaceSceneFixture::SetUp();
    AutoPilot::ResetCareer();
    game::RaceLaunch::autoplay = true;
  }
  void TearDown() override {
    // The scene goes down before the career is reset, so anything recorded on its way out is
    // cleared as well.
    RaceSceneFixture::TearDown();
    game::RaceLaunch::autoplay = false;
    AutoPilot::ResetCareer();
    game::LevelSelection::levelNumber = 1;
  }
};

TEST_F(AutoPilotCareer, TheContinueReloadsTheRaceAndTheNewSceneIsRiddenAndItsPanelsPressed) {
  Enter(2);
  // continuedTo stays 0 until a continue is pressed. The bot gets at most 120 s of frames to ride
  // level 2 and press it.
  for (int frame = 0; frame < 120 * 60 && AutoPilot::continuedTo == 0; ++frame) Step();
  ASSERT_EQ(AutoPilot::continuedTo, 3);

  bool riding = false;
  for (int frame = 0; frame < 30 * 60 && !riding; ++frame) {
    Step();
    game::GameManager* gm = game::GameManager::_instance.get();
    // Around the reload the manager can be absent, still belong to the old race or have no bike
    // yet. Everything is looked up again each frame because the reload replaces the objects, and
    // level 3 tells the new race from the old.
    if (!gm || gm->levelNumber != 3 || !gm->currentPlayerBike) continue;
    auto* bike = gm->currentPlayerBike->GetComponent<game::BikeController>();
    riding = bike && bike->body && bike->body->velocity().x > 10;
  }
  EXPECT_TRUE(riding) << "the bot of the reloaded scene rides its bike";
  const nlohmann::json report = AutoPilot::CareerReport();
  // The second race is listed while it is still being ridden, so there are two entries after a
  // single continue.
  ASSERT_EQ(report["races"].size(), 2u) << report.dump();
  EXPECT_EQ(report["races"][0]["presses"].back(), AutoPilot::kContinue);
  EXPECT_EQ(report["races"][1]["level"], 3);
  // Asserted rather than expected, because the next line reads the first element and must not run
  // on an empty list.
  ASSERT_FALSE(report["races"][1]["presses"].empty());
  EXPECT_EQ(report["races"][1]["presses"][0], AutoPilot::kSnowDecline);
}

}  // namespace
