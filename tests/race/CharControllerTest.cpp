// The alternative rider pose component: its random pose every three seconds and the pose setters that act
// only when the last started bike asks for character animation.
#include "race/CharController.hpp"

#include <set>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Scene.hpp"
#include "race/BikeController.hpp"
#include "support/EngineFixture.hpp"

namespace {

using game::CharController;

// Puts an animator and the pose component on one rider object, then checks that a pose change
// reaches both currentPose and the animator's integer parameter. The setters depend on the static
// BikeController::instance, which the tests point at an inactive bike or clear. SetUp loads the
// scene and runs one step, so the component has started before a test body begins.
class CharPoses : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine_->RegisterScene("Rider", [this](engine::Scene& s) {
      auto& rider = s.CreateObject("Rider");
      anim_ = rider.AddComponent<engine::Animator>();
      anim_->AddState({.name = "Pose"});
      anim_->AddParameter(CharController::kPoseParameter, engine::AnimatorParameterType::Int);
      chars_ = rider.AddComponent<CharController>();
      // A bike that never runs; only its flag counts.
      bike_ = s.CreateObject("Bike", nullptr, false).AddComponent<game::BikeController>();
    });
    engine_->LoadSceneNow("Rider");
    Step();
  }
  void TearDown() override {
    // The instance is static and outlives the fixture, so it is cleared here to keep this test's
    // bike out of the next test.
    game::BikeController::instance.reset();
    EngineFixture::TearDown();
  }
  int Param() const { return anim_->GetInteger(CharController::kPoseParameter); }

  engine::Animator* anim_ = nullptr;
  CharController* chars_ = nullptr;
  game::BikeController* bike_ = nullptr;
};

TEST_F(CharPoses, StartTakesTheAnimatorAndSetsTheStaticObject) {
  EXPECT_EQ(chars_->anim.get(), anim_);
  EXPECT_EQ(CharController::obj.get(), chars_);
}

TEST_F(CharPoses, ARandomPoseOfTheFirstThreeEveryThreeSeconds) {
  // A fixed seed repeats the same sequence of poses on each run, so the check that all three turn
  // up does not depend on luck.
  engine::Random::Seed(5);
  chars_->Randomanim();
  std::set<int> seen{chars_->currentPose};
  EXPECT_EQ(Param(), chars_->currentPose);
  for (int i = 0; i < 30; ++i) {
    RunSeconds(3.0);
    EXPECT_EQ(Param(), chars_->currentPose);
    seen.insert(chars_->currentPose);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // Still scheduled after 90 seconds, so the pose change repeats rather than running once.
  EXPECT_TRUE(chars_->IsInvoking("Randomanim"));
}

TEST_F(CharPoses, TheSettersActOnlyWhenTheBikeAsksForCharacterAnimation) {
  struct Case {
    void (CharController::*set)();
    int pose;
  };
  const Case cases[] = {{&CharController::ResetAnim, -1},
                        {&CharController::LeanNormal, 0},
                        {&CharController::LeanForward, 1},
                        {&CharController::LeanBackWard, 2},
                        {&CharController::RidePose, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    // 7 is a value no case sets (they run from -1 to 3), so finding it afterwards proves the
    // setter left the pose alone.
    chars_->currentPose = 7;
    anim_->SetInteger(CharController::kPoseParameter, 7);
    game::BikeController::instance.reset();
    (chars_->*c.set)();
    EXPECT_EQ(chars_->currentPose, 7) << "no bike";
    // Second gate: with a bike present but its flag off, neither the field nor the animator
    // parameter may move. Setting the flag below is the sole difference from the call that
    // succeeds.
    game::BikeController::instance = bike_;
    bike_->needCharAnimation = false;
    (chars_->*c.set)();
    EXPECT_EQ(chars_->currentPose, 7) << "a race bike";
    EXPECT_EQ(Param(), 7);
    bike_->needCharAnimation = true;
    (chars_->*c.set)();
    EXPECT_EQ(chars_->currentPose, c.pose);
    EXPECT_EQ(Param(), c.pose);
  }
}

}  // namespace
