/*
 * Tests the Animator's state machine, its clip events and the poses it writes to a small rig.
 * States and transitions are added in code, parameters are set, and frames are stepped at 60 per
 * second; the results are read from the state name, the normalised time and the arm's angle. A
 * transition is taken during a frame and the new state starts at time zero, so its length in
 * frames counts from the next one. Some tests call Advance directly to make one exact time jump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/anim/Animator.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using Cond = AnimatorCondition;

// A rider rig: the root carries the animator, "Body/Arm" is a limb the clips turn.
class AnimatorTest : public testsupport::EngineFixture {
 protected:
  // The names matter: clips address the limb by its path below the animator's object, "Body/Arm".
  void SetUp() override {
    EngineFixture::SetUp();
    rider = &scene().CreateObject("Rider");
    GameObject& body = scene().CreateObject("Body", &rider->transform());
    arm = &scene().CreateObject("Arm", &body.transform());
    anim = rider->AddComponent<Animator>();
  }
  void TearDown() override {
    // The time scale is static and outlives a test, so it is put back here for the tests that slow
    // or stop time.
    Time::timeScale = 1;
    EngineFixture::TearDown();
  }
  // A clip that holds the arm at one angle.
  static std::shared_ptr<AnimationClip> Hold(float degrees, float length = 1) {
    auto clip = std::make_shared<AnimationClip>();
    // A constant curve gives the same value at all times, so the length is set explicitly.
    clip->Add("Body/Arm", AnimatedProperty::RotationZ, AnimationCurve::Constant(degrees)).SetLength(length);
    return clip;
  }
  // The rider's controller: idle loops, stunts play once and go back to idle at their end.
  void BuildRider() {
    anim->AddState({.name = "SittingIdle", .length = 1, .loop = true, .clip = Hold(0)});
    anim->AddState({.name = "LeanBackward", .length = 0.5f, .clip = Hold(-30, 0.5f)});
    // Each stunt holds its own angle, ten degrees times its number, so the arm tells which one
    // plays: Stunt3 gives 30.
    for (int n = 1; n <= 8; ++n) {
      std::string stunt = "Stunt" + std::to_string(n);
      anim->AddState({.name = stunt, .length = 1.2f, .clip = Hold(static_cast<float>(10 * n), 1.2f)});
      anim->AddTransition({.from = kAnyState, .to = stunt, .conditions = {Cond::Trigger(stunt)}});
      // Exit time is in normalised units: 1 is the end of the 1.2 s stunt, 72 frames after it was
      // entered. It needs no condition, so the stunt returns to idle by itself.
      anim->AddTransition({.from = stunt, .to = "SittingIdle", .hasExitTime = true, .exitTime = 1});
    }
    anim->AddTransition({.from = kAnyState, .to = "SittingIdle", .conditions = {Cond::Trigger("SittingIdle")}});
    anim->AddTransition({.from = kAnyState, .to = "LeanBackward", .conditions = {Cond::Trigger("LeanBackward")}});
  }
  float ArmAngle() const { return arm->transform().localEulerAngles.z; }

  GameObject* rider = nullptr;
  GameObject* arm = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TheFirstStateIsTheDefaultAndTriggersMoveBetweenStates) {
  BuildRider();
  EXPECT_EQ(anim->GetCurrentStateName(), "SittingIdle");
  Step();
  EXPECT_TRUE(anim->IsInState("SittingIdle"));
  anim->SetTrigger("Stunt3");
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "Stunt3");
  EXPECT_FLOAT_EQ(ArmAngle(), 30);
  // The trigger was consumed: the stunt plays once and returns to idle at its end.
  Step(71);
  // 71 frames are 1.183 s, still short of 1.2 s; the next frame reaches the end.
  EXPECT_EQ(anim->GetCurrentStateName(), "Stunt3");
  Step(1);
  EXPECT_EQ(anim->GetCurrentStateName(), "SittingIdle");
  EXPECT_FLOAT_EQ(ArmAngle(), 0);
  Step(120);
  EXPECT_EQ(anim->GetCurrentStateName(), "SittingIdle");
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionConsumesItOrItIsReset) {
  anim->AddState({.name = "A", .loop = true});
  anim->AddState({.name = "B", .loop = true});
  anim->AddTransition({.from = "A", .to = "B", .conditions = {Cond::Trigger("Go")}});
  anim->AddTransition({.from = "B", .to = "A", .conditions = {Cond::Trigger("Back")}});
  Step();
  anim->SetTrigger("Back");  // no transition from A takes it yet
  Step(10);
  EXPECT_EQ(anim->GetCurrentStateName(), "A");
  anim->SetTrigger("Go");
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "B");
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "A");  // the waiting "Back" fires now

  // The state is A here, so "Go" would lead to B on the next frame if the reset did not take it
  // back.
  anim->SetTrigger("Go");
  anim->ResetTrigger("Go");
  Step(5);
  EXPECT_EQ(anim->GetCurrentStateName(), "A");
}

TEST_F(AnimatorTest, IntegerConditionsChooseThePose) {
  anim->AddState({.name = "Normal", .loop = true, .clip = Hold(0)});
  anim->AddState({.name = "Forward", .loop = true, .clip = Hold(15)});
  anim->AddState({.name = "Back", .loop = true, .clip = Hold(-25)});
  // From any state the condition also matches while the target is already playing. Without
  // canTransitionToSelf = false the pose would restart on every frame and its time would never
  // grow.
  anim->AddTransition({.from = kAnyState,
                       .to = "Normal",
                       .conditions = {Cond::IntEquals("CharPoseNo", 0)},
                       .canTransitionToSelf = false});
  anim->AddTransition({.from = kAnyState,
                       .to = "Forward",
                       .conditions = {Cond::IntEquals("CharPoseNo", 1)},
                       .canTransitionToSelf = false});
  anim->AddTransition({.from = kAnyState,
                       .to = "Back",
                       .conditions = {Cond::IntEquals("CharPoseNo", 2)},
                       .canTransitionToSelf = false});
  // A negative number matches none of the three equality conditions, so this is the only way out
  // of "Back" for -1.
  anim->AddTransition({.from = "Back", .to = "Normal", .conditions = {Cond::IntLess("CharPoseNo", 0)}});
  // No parameter is declared by hand: naming it in a condition is enough for SetInteger to find
  // it.
  anim->SetInteger("CharPoseNo", 2);
  EXPECT_EQ(anim->GetInteger("CharPoseNo"), 2);
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "Back");
  EXPECT_FLOAT_EQ(ArmAngle(), -25);
  // The condition goes on holding, but the state is not restarted every frame.
  Step(30);
  EXPECT_EQ(anim->GetCurrentStateName(), "Back");
  // The state was entered at time zero one frame earlier, so 30 frames of a 1 s clip give 0.5. A
  // restart would show as a smaller value.
  EXPECT_NEAR(anim->normalizedTime(), 30.0f / 60.0f, 1e-4);
  anim->SetInteger("CharPoseNo", 1);
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "Forward");
  anim->SetInteger("CharPoseNo", 2);
  Step();
  anim->SetInteger("CharPoseNo", -1);
  Step();
  EXPECT_EQ(anim->GetCurrentStateName(), "Normal");
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReported) {
  BuildRider();
  // BuildRider makes triggers for Stunt1 to Stunt8 only, so 9 is the first unknown number.
  anim->SetTrigger("Stunt9");
  EXPECT_TRUE(Logged("parameter 'Stunt9' does not exist"));
  anim->SetInteger("Stunt1", 3);  // a trigger, not an int
  EXPECT_TRUE(Logged("int parameter 'Stunt1' does not exist"));
  anim->Play("Wheelie");
  EXPECT_TRUE(Logged("no state named 'Wheelie'"));
  // Refused additions return false, here for a missing target state and then for a state name
  // already in use. None of the failed calls may move the animator out of its default state.
  EXPECT_FALSE(anim->AddTransition({.from = "SittingIdle", .to = "Nowhere"}));
  EXPECT_FALSE(anim->AddState({.name = "SittingIdle"}));
  EXPECT_EQ(anim->GetCurrentStateName(), "SittingIdle");
}

// ---------------------------------------------------------------- events

struct EventCase {
  const char* what;
  // The two speeds multiply: 2 and 2 play a 1 s clip in 0.25 s, which is 15 frames at 60 per
  // second.
  float animatorSpeed;
  float stateSpeed;
  double frameSeconds;  // wall time per frame
  int framesToEnd;      // frames after which the end event must have fired
};

class AnimEndEvent : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimEndEvent, FiresOnceAtTheEndOfAClipThatDoesNotLoop) {
  const EventCase& c = GetParam();
  anim->AddState({.name = "Idle", .loop = true});
  anim->AddState({.name = "Stunt1", .length = 1.0f, .speed = c.stateSpeed});
  int ends = 0, halves = 0;
  anim->AddEndEvent("Stunt1", [&] { ++ends; });
  anim->AddEvent("Stunt1", 0.5f, [&] { ++halves; });
  anim->speed = c.animatorSpeed;
  anim->Play("Stunt1");
  // Moves the clock by hand because the cases need frames of different lengths.
  auto frame = [&] {
    clock_->Advance(c.frameSeconds);
    engine_->Frame();
  };
  // Stops one frame short of the end, so an event that fires too early is caught as well as one
  // that fires late.
  for (int i = 0; i < c.framesToEnd - 1; ++i) frame();
  EXPECT_EQ(ends, 0) << c.what;
  frame();
  EXPECT_EQ(ends, 1) << c.what;
  EXPECT_EQ(halves, 1) << c.what;
  // Normalised time goes on growing past 1 in a clip that does not loop, and neither event may
  // fire again on the way.
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(ends, 1) << c.what;
  EXPECT_EQ(halves, 1) << c.what;
  EXPECT_GT(anim->normalizedTime(), 1.0f);
}

// The frame counts are the first to reach 1 s of animation. With 0.3 s frames, three give 0.9 s
// and four give 1.2 s; at speed 2, one gives 0.6 s and two give 1.2 s. Long frames step over the
// 0.5 mark without landing on it, and the event there must still fire.
INSTANTIATE_TEST_SUITE_P(
    AnimFrames, AnimEndEvent,
    ::testing::Values(EventCase{"60 fps", 1, 1, 1.0 / 60, 60}, EventCase{"speed 2", 2, 1, 1.0 / 60, 30},
                      EventCase{"state speed 2", 1, 2, 1.0 / 60, 30}, EventCase{"both speeds 2", 2, 2, 1.0 / 60, 15},
                      EventCase{"long frames", 1, 1, 0.3, 4}, EventCase{"long frames at speed 2", 2, 1, 0.3, 2}));

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOncePerPassEvenWhenAFrameSkipsPasses) {
  anim->AddState({.name = "Pedal", .length = 0.25f, .loop = true});
  std::vector<std::string> events;
  anim->AddEndEvent("Pedal", [&] { events.push_back("end"); });
  anim->AddEvent("Pedal", 0.0f, [&] { events.push_back("start"); });
  // 0.1 s of a 0.25 s clip is 0.4 of a pass. An event at time zero counts as crossed when the
  // first pass begins.
  anim->Advance(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  events.clear();
  // Landing exactly on the boundary fires both sides of it: the end of the old pass first, then
  // the start of the next.
  anim->Advance(0.15f);  // exactly the end of the first pass
  EXPECT_EQ(events, (std::vector<std::string>{"end", "start"}));
  events.clear();
  anim->Advance(0.8f);  // 3.2 passes in one jump
  // The jump goes from 1.0 to 4.2 passes and crosses the boundaries at 2, 3 and 4, so the pair
  // fires three times.
  EXPECT_EQ(events, (std::vector<std::string>{"end", "start", "end", "start", "end", "start"}));
  EXPECT_NEAR(anim->normalizedTime(), 4.2f, 1e-4);
}

TEST_F(AnimatorTest, AnEndEventThatSetsATriggerHandsOverCleanly) {
  // A stunt's end calls back into the game, which asks for the idle pose: the event fires once.
  BuildRider();
  int stuntEnds = 0;
  for (int n = 1; n <= 8; ++n)
    anim->AddEndEvent("Stunt" + std::to_string(n), [&] {
      ++stuntEnds;
      anim->SetTrigger("SittingIdle");
    });
  Step();
  anim->SetTrigger("Stunt5");
  Step();
  // At 72 frames the stunt can reach idle in two ways, by its exit time and by the trigger its own
  // end event sets. Having both must not run the end event twice.
  Step(72);
  EXPECT_EQ(stuntEnds, 1);
  EXPECT_EQ(anim->GetCurrentStateName(), "SittingIdle");
  Step(200);
  EXPECT_EQ(stuntEnds, 1);
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateStopsTheRestOfTheOldOnesEvents) {
  anim->AddState({.name = "A", .length = 1});
  anim->AddState({.name = "B", .length = 1});
  int late = 0;
  anim->AddEvent("A", 0.2f, [&] { anim->Play("B"); });
  anim->AddEvent("A", 0.4f, [&] { ++late; });
  // The jump covers both the 0.2 and the 0.4 mark of A. The first event switches to B, so the
  // second belongs to a state that is no longer playing and is dropped.
  anim->Advance(0.5f);
  EXPECT_EQ(anim->GetCurrentStateName(), "B");
  EXPECT_EQ(late, 0);
}

// ---------------------------------------------------------------- time

TEST_F(AnimatorTest, SlowMotionSlowsItUnscaledModeIgnoresIt) {
  anim->AddState({.name = "Stunt1", .length = 1});
  int ends = 0;
  anim->AddEndEvent("Stunt1", [&] { ++ends; });
  GameObject& other = scene().CreateObject("Menu rider");
  auto* menu = other.AddComponent<Animator>();
  menu->updateMode = AnimatorUpdateMode::UnscaledTime;
  menu->AddState({.name = "Wave", .length = 1});
  int waves = 0;
  menu->AddEndEvent("Wave", [&] { ++waves; });

  Time::timeScale = 0.4f;
  Step(60);
  EXPECT_EQ(waves, 1);
  EXPECT_EQ(ends, 0);
  // 60 frames are 1 s of wall time, which is 0.4 s at this scale, while the unscaled animator has
  // played its full second.
  EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-3);
  Step(90);  // 2.5 s of play for one second of animation
  EXPECT_EQ(ends, 1);

  Time::timeScale = 0;
  const float frozen = menu->normalizedTime();
  // Play still works while time stands still: it puts the state back to zero, and no frame moves
  // it from there.
  anim->Play("Stunt1");
  Step(30);
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  EXPECT_GT(menu->normalizedTime(), frozen);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  anim->AddState({.name = "Flag", .length = 1, .loop = true});
  anim->SetEnabled(false);
  Step(30);
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  anim->SetEnabled(true);
  // The 30 frames spent disabled are not made up: only these 30 count, which gives 0.5.
  Step(30);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4);
}

// ---------------------------------------------------------------- poses

TEST_F(AnimatorTest, CurvesPoseTheRigAndSamplesSeeTheNormalisedTime) {
  auto swing = std::make_shared<AnimationClip>();
  // Two curves with different targets share the clip; the empty path means the animator's own
  // object.
  swing->Add("Body/Arm", AnimatedProperty::RotationZ, AnimationCurve::Linear({{0, 0}, {2, 90}}))
      .Add("", AnimatedProperty::PositionY, AnimationCurve::Linear({{0, 0}, {2, 1}}));
  std::vector<float> seen;
  // The state gives no length, so it takes the 2 s over which the curves run: 60 frames are half
  // of it, 45 degrees and 0.5 units up.
  anim->AddState({.name = "Swing", .clip = swing, .sample = [&](float n) { seen.push_back(n); }});
  Step(60);
  EXPECT_NEAR(ArmAngle(), 45, 1e-3);
  EXPECT_NEAR(rider->transform().localPosition.y, 0.5f, 1e-4);
  EXPECT_NEAR(seen.back(), 0.5f, 1e-4);
  // 180 frames are 3 s, past the end of the clip. The pose stays on the last key, and the callback
  // gets 1, not 1.5.
  Step(120);
  EXPECT_FLOAT_EQ(ArmAngle(), 90);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(AnimatorTest, ATransitionBlendsFromThePoseItLeft) {
  anim->AddState({.name = "Sit", .loop = true, .clip = Hold(0)});
  anim->AddState({.name = "Lean", .loop = true, .clip = Hold(-40)});
  anim->AddTransition({.from = "Sit", .to = "Lean", .conditions = {Cond::Bool("leaning", true)}, .duration = 0.5f});
  anim->AddTransition({.from = "Lean", .to = "Sit", .conditions = {Cond::Bool("leaning", false)}, .duration = 0.5f});
  Step();
  anim->SetBool("leaning", true);
  // The target counts as the current state from the first frame of the blend.
  Step();
  EXPECT_TRUE(anim->IsInTransition());
  EXPECT_EQ(anim->GetCurrentStateName(), "Lean");
  // The blend lasts 0.5 s, or 30 frames, so 15 frames lie halfway between 0 and -40 degrees.
  Step(15);
  EXPECT_NEAR(ArmAngle(), -20, 0.1);
  Step(15);
  EXPECT_FLOAT_EQ(ArmAngle(), -40);
  EXPECT_FALSE(anim->IsInTransition());
  // No transition is tried during a blend: the bool going back waits for it to end.
  anim->SetBool("leaning", false);
  Step();
  anim->SetBool("leaning", true);
  Step(10);
  EXPECT_EQ(anim->GetCurrentStateName(), "Sit");
  // 35 frames after the way back began, its 30 frame blend is over and the bool, true again, has
  // been acted on.
  Step(25);
  EXPECT_EQ(anim->GetCurrentStateName(), "Lean");
}

TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForTheNextPassPoint) {
  anim->AddState({.name = "Idle", .length = 1, .loop = true});
  anim->AddState({.name = "Wave", .length = 1});
  anim->AddTransition(
      {.from = "Idle", .to = "Wave", .conditions = {Cond::Trigger("wave")}, .hasExitTime = true, .exitTime = 0.5f});
  Step(36);  // 0.6 s: just past this pass's exit point
  anim->SetTrigger("wave");
  // 36 and 53 frames make 89, or 1.483 s. The trigger came after this pass's point at 0.5 s, so it
  // waits for the one at 1.5 s.
  Step(53);  // 1.48 s
  EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
  Step(2);  // 1.5 s
  EXPECT_EQ(anim->GetCurrentStateName(), "Wave");
}

TEST_F(AnimatorTest, PlayJumpsAndCrossFadeBlends) {
  BuildRider();
  anim->Play("LeanBackward");
  EXPECT_EQ(anim->GetCurrentStateName(), "LeanBackward");
  // The angle is read without stepping a frame: Play applies the new pose at once.
  EXPECT_FLOAT_EQ(ArmAngle(), -30);
  // The second argument is a normalised start time, so this enters Stunt2 halfway through.
  anim->Play("Stunt2", 0.5f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
  // Here the second argument is the blend time in seconds: 0.2 s are 12 frames, and after 6 the
  // arm is midway between 20 and 0 degrees.
  anim->CrossFade("SittingIdle", 0.2f);
  Step(6);
  EXPECT_NEAR(ArmAngle(), 10, 0.1);
  Step(6);
  EXPECT_FLOAT_EQ(ArmAngle(), 0);
}

}  // namespace
