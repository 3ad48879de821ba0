// The bike's physics step on a real Box2D bike: waiting for the start, the drive push and its band, the
// speed cap, leaning, the stunt button, the rider's poses, the boost and the finish freeze.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/input/KeyCode.hpp"
#include "race/BikeTestRig.hpp"

namespace {

using biketest::BikeRig;
using engine::KeyCode;
using engine::Vector2;
using game::BikeController;

constexpr float kDt = 1.0f / 60.0f;

class BikePhysics : public BikeRig {
 protected:
  // The bike's drive direction as the step sees it: from the rear wheel to the front wheel.
  Vector2 Along() const {
    return (controller_->frontwheel->position() - controller_->backwheel->position()).normalized();
  }
  // Momentum gained during the next step, with whatever the test set up before it.
  Vector2 NextStepImpulse() {
    const Vector2 before = Momentum();
    Step();
    return Momentum() - before;
  }
  void HoldKey(KeyCode key, int steps) {
    engine::Input::InjectKey(key, true);
    Step(steps);
  }
};

TEST_F(BikePhysics, BeforeTheStartTheInputsStayZeroWhateverThePlayerTouches) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER, [this](engine::Scene& s) { FlatTrack(s); });
  float most = 0;
  probe_->onStep = [&] {
    most = std::max({most, std::abs(controller_->_vertical), std::abs(controller_->_horizontal)});
  };
  engine::Input::InjectKey(KeyCode::W, true);
  engine::Input::InjectKey(KeyCode::D, true);
  Finger(1, ScreenPointOf("ForwardInput"), true);
  Finger(2, ScreenPointOf("LeftLean"), true);
  Step(90);
  EXPECT_EQ(most, 0.0f);
  EXPECT_NEAR(controller_->body->position().x, 0.0f, 0.05f);
  EXPECT_FALSE(controller_->enableControlls);
  // The same hands the moment the race starts.
  StartRace();
  Step();
  EXPECT_FLOAT_EQ(controller_->_vertical, 2.4f);  // the key and the finger, each a throttle touch
}

TEST_F(BikePhysics, TheDrivePushIsThrottleTimesTheForceAlongTheBikeInsideItsBandOnly) {
  BuildFloatingInTheAir();  // the race is not started: nothing but the push moves the bike
  struct Case {
    float vx;
    bool pushes;
  };
  const Vector2 dir = Vector2{0.8f, 0.6f};
  for (Case c : {Case{-16, false}, Case{-15.01f, false}, Case{-15, true}, Case{0, true}, Case{12, true}, Case{18, true},
                 Case{18.01f, false}, Case{25, false}}) {
    SetBikeVelocity({c.vx, 0});
    controller_->BikeDirection = dir;
    controller_->_vertical = 2.5f;
    controller_->ApplyTorqueBike(700);
    const Vector2 gained = NextStepImpulse();
    const Vector2 expected = c.pushes ? dir * (2.5f * 700 * kDt) : Vector2{};
    EXPECT_NEAR(gained.x, expected.x, 1e-2f) << "vx " << c.vx;
    EXPECT_NEAR(gained.y, expected.y, 1e-2f) << "vx " << c.vx;
  }
}

TEST_F(BikePhysics, AtFullThrottleOnTheGroundTheStepPushesThreeTimesSpeedAlongTheChassis) {
  BuildFloatingOnTheGround(20);  // nose up 20 degrees: the push follows the bike, not the x axis
  StartRace();
  HoldKey(KeyCode::W, 3);
  ASSERT_FLOAT_EQ(controller_->_vertical, 3.0f);
  ASSERT_TRUE(controller_->rayHit_back);
  SetBikeVelocity({5, 0});
  const Vector2 dir = Along();
  EXPECT_NEAR(dir.y / dir.x, std::tan(20 * engine::kDeg2Rad), 1e-3f);
  const Vector2 gained = NextStepImpulse();
  EXPECT_NEAR(gained.x, dir.x * 3 * 700 * kDt, 1e-2f);
  EXPECT_NEAR(gained.y, dir.y * 3 * 700 * kDt, 1e-2f);
  EXPECT_TRUE(bike_.dirt->activeSelf());
}

TEST_F(BikePhysics, ForwardSpeedIsClampedToEighteenAtTheEndOfTheStep) {
  BuildFloatingOnTheGround();
  StartRace();
  Step();
  struct Case {
    float vx, after;
  };
  for (Case c : {Case{25, 18}, Case{18.5f, 18}, Case{17, 17}, Case{-20, -20}}) {
    SetBikeVelocity({c.vx, 1.5f});
    float seen = 0, seenY = 0;
    probe_->onStep = [&] {
      seen = controller_->body->velocity().x;
      seenY = controller_->body->velocity().y;
    };
    Step();
    EXPECT_FLOAT_EQ(seen, c.after) << c.vx;
    EXPECT_FLOAT_EQ(seenY, 1.5f) << c.vx;
  }
}

TEST_F(BikePhysics, LeaningForwardOnTheGroundPushesWith1500AndTurnsTheFrontWheel) {
  BuildFloatingOnTheGround();
  StartRace();
  engine::Input::InjectKey(KeyCode::W, true);
  HoldKey(KeyCode::D, 6);
  ASSERT_FLOAT_EQ(controller_->_vertical, 3.0f);
  ASSERT_GT(controller_->_horizontal, 0.0f);
  ASSERT_TRUE(controller_->rayHit_back);
  SetBikeVelocity({5, 0});
  engine::Rigidbody2D& front = *controller_->frontwheel;
  front.SetAngularVelocity(0);
  const Vector2 dir = Along();
  const Vector2 gained = NextStepImpulse();
  // The lean's 1500 push replaces the throttle's 700 one.
  EXPECT_NEAR(gained.x, dir.x * 3 * 1500 * kDt, 1e-2f);
  EXPECT_NEAR(gained.y, dir.y * 3 * 1500 * kDt, 1e-2f);
  // Torque 3 x -500 on the front wheel, less the wheel's own angular drag.
  const float spin = (-1500 * kDt / front.inertia()) / (1 + kDt * front.angularDrag());
  EXPECT_NEAR(front.angularVelocity() * engine::kDeg2Rad, spin, std::abs(spin) * 1e-3f);
}

TEST_F(BikePhysics, LeaningBackInTheAirSetsTheAngularVelocityEveryStepAndTheRearWheelSpins) {
  BuildFloatingInTheAir();
  StartRace();
  std::vector<float> set, expected;
  probe_->onStep = [&] {
    set.push_back(controller_->body->angularVelocity());
    expected.push_back(controller_->angvel);
  };
  engine::Input::InjectKey(KeyCode::W, true);
  HoldKey(KeyCode::A, 30);
  ASSERT_EQ(set.size(), 30u);
  // The first step reads the lean before the key's first step counted.
  EXPECT_EQ(expected[0], 0.0f);
  for (std::size_t i = 1; i < set.size(); ++i) {
    EXPECT_NEAR(expected[i], std::min(0.1f * static_cast<float>(i), 2.0f) * 120, 1e-3f) << i;
    EXPECT_NEAR(set[i], expected[i], 1e-3f) << i;
  }
  EXPECT_FLOAT_EQ(controller_->angvel, 240.0f);
  // Throttle in the air spins the rear wheel forward (clockwise).
  EXPECT_LT(controller_->backwheel->angularVelocity(), -100.0f);
}

TEST_F(BikePhysics, TheStuntButtonShowsAfterFifteenAirborneStepsAndHidesOnTheFirstGroundedOne) {
  BuildFloatingInTheAir();
  game::GameManager& gm = Manager();
  StartRace();
  for (int step = 1; step <= 14; ++step) {
    Step();
    ASSERT_FALSE(gm.stuntBtn->activeSelf()) << step;
  }
  Step();
  EXPECT_TRUE(gm.stuntBtn->activeSelf());
  EXPECT_EQ(controller_->stuntBtnCount, 0);
  Step(20);
  EXPECT_TRUE(gm.stuntBtn->activeSelf());
  GroundTrigger(engine_->activeScene(), {0, 4.0f}, {400, 1.4f});
  Step();
  EXPECT_FALSE(gm.stuntBtn->activeSelf());
  EXPECT_EQ(controller_->stuntBtnCount, 0);
}

TEST_F(BikePhysics, WithoutAManagerTheStuntButtonStepsDoNothing) {
  BuildFloatingInTheAir();
  StartRace();
  Step(40);
  EXPECT_EQ(controller_->stuntBtnCount, 10);  // 40 steps: shown (without a button) at 15 and 30
}

TEST_F(BikePhysics, NoseUpThePoseTurnsToLeaningBackOnceUntilItsFlagsAreCleared) {
  BuildFloatingInTheAir();
  StartRace();
  Step();
  EXPECT_EQ(stunts_->idles, 1);  // upright: seated, once
  EXPECT_EQ(stunts_->leanBacks, 0);
  controller_->body->SetRotation(25);
  Step(5);
  EXPECT_EQ(stunts_->leanBacks, 1);
  EXPECT_TRUE(controller_->stuntonetime);
  controller_->idleOneTime = controller_->stuntonetime = false;
  controller_->body->SetRotation(25);
  Step();
  EXPECT_EQ(stunts_->leanBacks, 2);
  EXPECT_EQ(stunts_->idles, 1);
}

TEST_F(BikePhysics, ThePoseRuleReadsTheChassisAngleAndRestsDuringAStunt) {
  BuildFloatingInTheAir();
  StartRace();
  struct Case {
    float degrees;
    bool leansBack;
  };
  for (Case c :
       {Case{25, true}, Case{19, false}, Case{180, true}, Case{-60, true}, Case{-40, false}, Case{360 + 21, true}}) {
    controller_->idleOneTime = controller_->stuntonetime = false;
    stunts_->idles = stunts_->leanBacks = 0;
    controller_->body->SetRotation(c.degrees);
    controller_->body->SetAngularVelocity(0);
    Step();
    EXPECT_EQ(stunts_->leanBacks, c.leansBack ? 1 : 0) << c.degrees;
    EXPECT_EQ(stunts_->idles, c.leansBack ? 0 : 1) << c.degrees;
  }
  controller_->idleOneTime = controller_->stuntonetime = false;
  stunts_->idles = stunts_->leanBacks = 0;
  stunts_->isdoingStunt = true;
  controller_->body->SetRotation(40);
  Step(3);
  EXPECT_EQ(stunts_->leanBacks + stunts_->idles, 0);
}

TEST_F(BikePhysics, LandingDuringAStuntEndsTheSlowMotion) {
  BuildFloatingOnTheGround();
  StartRace();
  Step();
  stunts_->isdoingStunt = true;
  engine::Time::timeScale = 0.5f;
  Step(4);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(BikePhysics, ABoostPushesOnTheGroundForItsTwoHundredWaitsAndDoesNotStackWhileRunning) {
  BuildFloatingOnTheGround();
  StartRace();
  Step();
  SetBikeVelocity({0, 0});
  controller_->SetBoosterForce();
  EXPECT_TRUE(controller_->Isbooster);
  EXPECT_TRUE(Logged("Booster___"));
  const Vector2 dir = Along();
  Vector2 gained = NextStepImpulse();
  EXPECT_NEAR(gained.x, dir.x * controller_->BoostSpeed * kDt, 1e-2f);
  logLines_.clear();
  controller_->SetBoosterForce();
  EXPECT_FALSE(Logged("Booster___"));
  gained = NextStepImpulse();  // still one push a step, not two
  EXPECT_NEAR(gained.x, dir.x * controller_->BoostSpeed * kDt, 1e-2f);
  Step(200);  // one wait a frame
  EXPECT_FALSE(controller_->Isbooster);
  SetBikeVelocity({0, 0});
  gained = NextStepImpulse();
  EXPECT_NEAR(gained.x, 0.0f, 1e-3f);
}

TEST_F(BikePhysics, ABoostStartedInTheAirPushesNothingAndBlocksNoSecondOne) {
  BuildFloatingInTheAir();
  StartRace();
  Step();
  controller_->SetBoosterForce();
  EXPECT_FALSE(controller_->Isbooster);
  const Vector2 gained = NextStepImpulse();
  EXPECT_NEAR(gained.x, 0.0f, 1e-3f);
  logLines_.clear();
  controller_->SetBoosterForce();
  EXPECT_TRUE(Logged("Booster___"));
}

TEST_F(BikePhysics, TheLeftShiftKeyBoostsThePlayersBike) {
  BuildFloatingOnTheGround();
  StartRace();
  Step();
  engine::Input::InjectKey(KeyCode::LeftShift, true);
  Step();
  EXPECT_TRUE(controller_->Isbooster);
  int boosts = 0;
  for (auto& [type, line] : logLines_) boosts += line == "Booster___";
  EXPECT_EQ(boosts, 1);
}

TEST_F(BikePhysics, AfterTheFinishTheBikeStandsUprightAndStopsInXWithinSevenTenths) {
  Build({0, game::BikeBuilder::RestHeight()}, game::controlType::PLAYER, [this](engine::Scene& s) { FlatTrack(s); });
  StartRace();
  engine::Input::InjectKey(KeyCode::W, true);
  Step(50);
  engine::Input::InjectKey(KeyCode::A, true);  // a wheelie over the line
  Step(25);
  ASSERT_GT(controller_->body->velocity().x, 8.0f);
  ASSERT_GT(std::abs(controller_->transform().eulerAngles().z), 5.0f);
  controller_->enableControlls = false;  // the finish line's part
  controller_->reachedFinish = true;
  Step(30);  // half a second: still rolling
  EXPECT_FALSE(controller_->isFreez);
  EXPECT_GT(controller_->body->velocity().x, 1.0f);
  Step(13);  // 0.72 s
  EXPECT_TRUE(controller_->isFreez);
  float z = controller_->transform().eulerAngles().z;
  if (z > 180) z -= 360;
  EXPECT_NEAR(z, 0.0f, 2.0f);
  EXPECT_TRUE(HasFlag(controller_->body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX));
  // It stays where it is.
  const float x = controller_->body->worldCenterOfMass().x;
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_EQ(controller_->body->velocity().x, 0.0f);
  }
  EXPECT_NEAR(controller_->body->worldCenterOfMass().x, x, 1e-3f);
  EXPECT_FALSE(controller_->body->freezeRotation());
}

// Numbers the routines the engine starts: routine handles are handed out in order, so the gap between two
// marks is how many others started in between.
class RoutineCounter : public engine::Behaviour {
 public:
  std::uint64_t Mark() { return StartRoutine(Nothing()).id; }

 private:
  static engine::Routine Nothing() { co_return; }
};

class FinishFreeze : public BikePhysics, public ::testing::WithParamInterface<game::controlType> {
 protected:
  // A bike of the given kind riding along a flat track when it crosses the line.
  void RideToTheLine() {
    Build({0, game::BikeBuilder::RestHeight()}, GetParam(), [this](engine::Scene& s) { FlatTrack(s); });
    counter_ = engine_->activeScene().CreateObject("RoutineCounter").AddComponent<RoutineCounter>();
    StartRace();
    if (GetParam() == game::controlType::PLAYER) engine::Input::InjectKey(KeyCode::W, true);
    Step(40);
    controller_->enableControlls = false;  // the finish line's part
    controller_->reachedFinish = true;
  }
  // Routines started by anything during `steps` steps.
  std::uint64_t StartedDuring(int steps) {
    const std::uint64_t before = counter_->Mark();
    Step(steps);
    return counter_->Mark() - before - 1;
  }
  RoutineCounter* counter_ = nullptr;
};

TEST_P(FinishFreeze, StartsOnceAndLandsSevenTenthsLaterAndOnceMoreOnlyIfItWasStopped) {
  RideToTheLine();
  EXPECT_EQ(StartedDuring(30), 1u) << "one freeze for the steps before it lands";
  EXPECT_FALSE(controller_->isFreez);
  EXPECT_EQ(StartedDuring(13), 0u);
  EXPECT_TRUE(controller_->isFreez);
  EXPECT_EQ(StartedDuring(60), 0u);

  // Switched off before it landed: its routine stopped with it, so the freeze starts again when it is back.
  RideToTheLine();
  Step(20);
  controller_->gameObject()->SetActive(false);
  Step(5);
  controller_->gameObject()->SetActive(true);
  EXPECT_EQ(StartedDuring(30), 1u);
  EXPECT_FALSE(controller_->isFreez);
  Step(13);
  EXPECT_TRUE(controller_->isFreez);
  EXPECT_TRUE(HasFlag(controller_->body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX));
}

INSTANTIATE_TEST_SUITE_P(BikePhysics, FinishFreeze, ::testing::Values(game::controlType::PLAYER, game::controlType::AI),
                         [](const ::testing::TestParamInfo<game::controlType>& info) {
                           return info.param == game::controlType::PLAYER ? std::string("Player")
                                                                          : std::string("Computer");
                         });

}  // namespace
