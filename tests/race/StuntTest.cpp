// The rider's stunts on a real bike: the stunt button with the level-1 hint, slow motion and its end, voice
// lines, computer riders, the clip's end, the lean-back re-arming the pose flags, and the level-1 hint trigger.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art/RiderAnimation.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/anim/Animator.hpp"
#include "race/BikeTestRig.hpp"
#include "race/TutStunt.hpp"

namespace {

using biketest::BikeRig;
using engine::GameObject;
using engine::Time;
using game::controlType;
using game::GameManager;
using game::StuntController;

// Runs stunts on a built bike with its animator and checks time scale, clip state, voice lines,
// log lines and pose flags. A test builds the bike with BuildAir, which puts the real stunt
// controller in place, then adds a GameManager through StuntManager if it needs one, and triggers
// a stunt through the manager or the controller. Steps are frames of real time while stunts and
// delays run on game time, so the frame counts depend on the time scale: at 0.4 a second of game
// time takes 150 frames, not 60. StuntHint adds the trigger area that opens the hint.
constexpr int kFramesPerSecond = 60;

class Stunts : public BikeRig {
 protected:
  // The rig's counting stand-in gives way to the real stunt controller and the rider's animation.
  void UseRealStunts() {
    GameObject& chassis = *bike_.chassis;
    // Reset because some tests build several bikes in a row, and a pointer to the previous bike's
    // controller must not survive.
    real_ = nullptr;
    // Takes a stunt controller already on the chassis if there is one besides the counting one,
    // and adds one only otherwise. The same goes for the animator below, so neither is doubled.
    for (StuntController* s : chassis.GetComponents<StuntController>())
      if (s != stunts_) real_ = s;
    if (!real_) real_ = chassis.AddComponent<StuntController>();
    anim_ = chassis.GetComponent<engine::Animator>();
    if (!anim_) anim_ = game::RiderAnimation::Attach(chassis);
    ASSERT_NE(anim_, nullptr);
    engine::Destroy(stunts_);
    stunts_ = nullptr;
    // The bike is pointed at the real controller before the next frame runs, since the counting
    // one has just been destroyed.
    controller_->stuntController = real_;
    Step();  // the real one starts
  }
  // Gravity is off before the bike is built, so it stays at height 5 for as long as a test steps.
  void BuildAir(controlType type = controlType::PLAYER) {
    NoGravity();
    Build({0, 5}, type);
    UseRealStunts();
  }
  // An unwoken manager with the stunt hint, three voice lines and the player's bike.
  GameManager& StuntManager(int level) {
    GameManager& gm = Manager();
    gm.levelNumber = level;
    gm.stuntTut = &scene().CreateObject("stuntTut", nullptr, false);
    auto& voice = scene().CreateObject("engagingVoiceClip");
    gm.engagingVoiceClip = voice.AddComponent<engine::AudioSource>();
    gm.engagingVoiceClip->playOnAwake = false;
    for (const char* n : {"voice0", "voice1", "voice2"})
      gm.engagingVoice.push_back(engine::AudioClip::Create(n, std::vector<float>(500, 0.1f), 1, 1000));
    gm.currentPlayerBike = bike_.chassis;
    return gm;
  }
  // A prefix test, so it holds for all the numbered stunt states and not for poses such as
  // LeanBackward.
  bool InStunt() const { return anim_->GetCurrentStateName().rfind("Stunt", 0) == 0; }
  // Voice lines heard so far, in order.
  std::vector<std::string> VoiceLines() const {
    std::vector<engine::AudioEvent> all;
    for (const char* n : {"voice0", "voice1", "voice2"})
      for (auto& e : audio_->EventsOf(n, engine::AudioEventKind::OneShot)) all.push_back(e);
    std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::vector<std::string> out;
    for (auto& e : all) out.push_back(e.clip);
    return out;
  }
  // Counts lines equal to the whole text. The comparison yields 0 or 1 and is added directly.
  int Count(std::string_view line) const {
    int n = 0;
    for (auto& [type, text] : logLines_) n += text == line;
    return n;
  }

  StuntController* real_ = nullptr;
  engine::Animator* anim_ = nullptr;
};

TEST_F(Stunts, TheStuntButtonOnLevelOneHidesTheHintRestoresSpeedAndThenSlowsForTheStunt) {
  BuildAir();
  GameManager& gm = StuntManager(1);
  gm.ShowStuntTut();
  // Half a second of frames at time scale 0: neither the game nor the clip may advance.
  Step(30);
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(InStunt()) << "frozen while the hint shows";
  gm.PerformStunts();
  EXPECT_FALSE(gm.stuntTut->activeSelf());
  // The button first lifts the pause and then starts the stunt, so what remains is the slow scale.
  // In the other order the stunt would end up at normal speed.
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale);
  EXPECT_TRUE(real_->isdoingStunt);
  EXPECT_TRUE(Logged("performing stunt__True"));
  Step();
  EXPECT_TRUE(InStunt()) << "the race runs again, slowly";
  // One second of game time is two and a half of real time.
  Step(145);
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale);
  Step(10);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(Stunts, OnOtherLevelsTheStuntButtonLeavesThePauseAlone) {
  BuildAir();
  GameManager& gm = StuntManager(2);
  // The hint is switched on by hand, as if left over, to show that only level one's button hides
  // it.
  gm.stuntTut->SetActive(true);
  gm.PerformStunts();
  EXPECT_TRUE(gm.stuntTut->activeSelf());
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale);
}

TEST_F(Stunts, TwoQuickStuntsGiveTwoVoiceLinesInOrder) {
  BuildAir();
  GameManager& gm = StuntManager(2);
  // Starts at the last of the three lines, so the second stunt has to wrap round to voice0.
  gm.engaingVoiceNo = 2;
  gm.PerformStunts();
  // The second stunt comes while the first one's voice line is still waiting. Both lines must
  // sound, so a new stunt may not cancel the pending one.
  Step(6);
  gm.PerformStunts();
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale) << "the second stunt slows the game again";
  EXPECT_TRUE(VoiceLines().empty()) << "half a second of game time later";
  Step(4 * kFramesPerSecond);
  EXPECT_EQ(VoiceLines(), (std::vector<std::string>{"voice2", "voice0"}));
  EXPECT_EQ(Count("performing stunt__True"), 2);
}

TEST_F(Stunts, AComputerRidersStuntNeverChangesTheTimeScale) {
  // 0.4 is the slow-motion scale itself. It shows that the end of a rider's stunt does not reset a
  // slow scale that the player's stunt may have set.
  for (float scale : {1.0f, 0.4f, 0.7f}) {
    SCOPED_TRACE(scale);
    BuildAir(controlType::AI);
    StuntManager(1);
    // The bike is built anew in each round, and the log is cleared so that lines from the round
    // before cannot satisfy or break the checks.
    logLines_.clear();
    Time::timeScale = scale;
    real_->PerformRandomStunt();
    EXPECT_FALSE(real_->isdoingStunt);
    EXPECT_EQ(Time::timeScale, scale);
    Step();
    EXPECT_TRUE(InStunt());
    Step(4 * kFramesPerSecond);
    EXPECT_EQ(Time::timeScale, scale);
    EXPECT_TRUE(VoiceLines().empty());
    EXPECT_FALSE(Logged("performing stunt__True"));
    EXPECT_TRUE(Logged("stunt Endddd")) << "its clip still ends";
    // The next round must build its bike at normal speed.
    Time::timeScale = 1;
  }
}

TEST_F(Stunts, TheClipEndsThePlayersStuntAndThePoseRuleResumes) {
  BuildAir();
  StartRace();
  Step();
  real_->PerformRandomStunt();
  Step();
  ASSERT_TRUE(InStunt());
  // Tilted nose-up in the air: the pose rule rests while the stunt runs.
  controller_->body->SetRotation(40);
  // Both flags are cleared so that stuntonetime can serve as a marker: it becomes true again only
  // when the pose rule acts on the tilted bike.
  controller_->idleOneTime = controller_->stuntonetime = false;
  // 60 frames at 0.4 are 0.4 s of game time, so the clip is still playing.
  Step(kFramesPerSecond);
  EXPECT_TRUE(real_->isdoingStunt);
  EXPECT_FALSE(controller_->stuntonetime);
  // The slow motion ends after 150 frames and the rest run at full speed, so about 1.5 s of game
  // time has passed by the end of this call, enough for the clip to finish.
  Step(2 * kFramesPerSecond);
  EXPECT_EQ(Count("stunt Endddd"), 1);
  EXPECT_FALSE(real_->isdoingStunt);
  EXPECT_TRUE(controller_->stuntonetime) << "the pose rule runs again";
  EXPECT_EQ(anim_->GetCurrentStateName(), "LeanBackward");
}

TEST_F(Stunts, LandingEndsTheSlowMotionButNotTheStunt) {
  NoGravity();
  // The ground trigger reaches up to 4 + 0.7 = 4.7, close under the bike at height 5, so the bike
  // counts as landed without falling.
  Build({0, 5}, controlType::PLAYER, [this](engine::Scene& s) { GroundTrigger(s, {0, 4.0f}, {400, 1.4f}); });
  UseRealStunts();
  StartRace();
  Step();
  real_->PerformRandomStunt();
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale);
  // At the slow scale one frame does not always bring a physics step, so several are run to be
  // sure of one.
  Step(3);  // the first physics step in slow motion
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_TRUE(real_->isdoingStunt);
  EXPECT_TRUE(InStunt());
}

TEST_F(Stunts, WhatIsMissingIsWarnedAbout) {
  BuildAir();
  // Which pieces are present, the warning expected, and whether the stunt still goes ahead. The
  // bike and the animator are required. Without the manager there is a warning, but the game slows
  // and the stunt runs.
  struct Case {
    bool bike, animator, manager;
    const char* warning;
    bool slows;
  };
  for (Case c : {Case{false, true, true, "bikeController is NULL!", false},
                 Case{true, false, true, "Animator is NULL!", false},
                 Case{false, false, true, "bikeController is NULL!", false},
                 Case{true, true, false, "GameManager._instance is NULL!", true}}) {
    SCOPED_TRACE(c.warning);
    GameManager::_instance.reset();
    if (c.manager) StuntManager(2);
    logLines_.clear();
    Time::timeScale = 1;
    // A fresh controller on an object of its own, with both references set by hand and used before
    // any frame runs.
    auto* stunts = scene().CreateObject("Loose").AddComponent<StuntController>();
    stunts->bikeController = c.bike ? controller_ : nullptr;
    stunts->anim = c.animator ? anim_ : nullptr;
    stunts->PerformRandomStunt();
    EXPECT_TRUE(Logged(c.warning));
    EXPECT_EQ(Time::timeScale, c.slows ? StuntController::kSlowMotionScale : 1.0f);
    EXPECT_EQ(stunts->isdoingStunt, c.slows);
  }
}

TEST_F(Stunts, EveryOneOfTheEightStuntsComesUp) {
  BuildAir(controlType::AI);
  // A fixed seed makes the draws the same on each run. With 200 draws from eight stunts, missing
  // one by chance is practically impossible.
  engine::Random::Seed(11);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    real_->PerformRandomStunt();
    Step(6);  // past the blend into it
    seen.insert(anim_->GetCurrentStateName());
  }
  // Eight distinct states and the eight names below together show that no other state was seen in
  // between.
  EXPECT_EQ(seen.size(), 8u);
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(seen.count("Stunt" + std::to_string(n))) << n;
}

TEST_F(Stunts, ALeanBackRearmsThePlayersAndItsOwnPoseFlagsOneSecondLater) {
  BuildAir(controlType::AI);
  GameManager& gm = StuntManager(2);
  // The player's bike elsewhere; hidden, so only its flags count.
  auto& player = scene().CreateObject("PlayerBike", nullptr, false);
  auto* playerBike = player.AddComponent<game::BikeController>();
  gm.currentPlayerBike = &player;
  // At half speed one second of game time takes 120 frames. The flags must still be set after 116
  // and cleared after 126, which shows that the delay follows game time.
  Time::timeScale = 0.5f;
  for (game::BikeController* b : {controller_, playerBike}) b->idleOneTime = b->stuntonetime = true;
  real_->LeanBackwardStunt();
  Step();
  EXPECT_EQ(anim_->GetCurrentStateName(), "LeanBackward");
  Step(115);  // just under one second of game time
  EXPECT_TRUE(controller_->idleOneTime && controller_->stuntonetime && playerBike->idleOneTime);
  Step(10);
  for (game::BikeController* b : {controller_, playerBike}) {
    EXPECT_FALSE(b->idleOneTime);
    EXPECT_FALSE(b->stuntonetime);
  }
  // Without a manager only its own bike's flags clear.
  GameManager::_instance.reset();
  controller_->stuntonetime = true;
  real_->LeanBackwardStunt();
  // 130 frames at the same half speed, again just past the 120 the delay needs.
  Step(2 * kFramesPerSecond + 10);
  EXPECT_FALSE(controller_->stuntonetime);
}

// ---------------------------------------------------------------- the level-1 hint trigger

class StuntHint : public Stunts {
 protected:
  // The bike floats in the air; the hint's trigger area is put around it.
  game::TutStunt& HintAroundTheBike() {
    auto& area = scene().CreateObject("TutStunt");
    area.transform().localPosition = {0, 5, 0};
    trigger_ = area.AddComponent<engine::BoxCollider2D>();
    trigger_->SetSize({4, 3});
    trigger_->SetIsTrigger(true);
    return *area.AddComponent<game::TutStunt>();
  }
  // Leaves the area and rides into it again.
  void ReEnter() {
    trigger_->SetEnabled(false);
    Step(2);
    trigger_->SetEnabled(true);
    Step(2);
  }
  engine::BoxCollider2D* trigger_ = nullptr;
};

TEST_F(StuntHint, ShowsOnlyForThePlayerOnLevelOne) {
  struct Case {
    const char* tag;
    const char* name;
    int level;
    bool shows;
  };
  // The first case meets all three conditions: the tag, the name and level one. The others change
  // one of them each, so a dropped condition fails its own case.
  for (Case c : {Case{"Player", "PlayerBike0", 1, true}, Case{"Untagged", "PlayerBike0", 1, false},
                 Case{"Player", "AIBike", 1, false}, Case{"Player", "PlayerBike0", 2, false},
                 Case{"Player", "PlayerBike0", 3, false}}) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.name + " " + std::to_string(c.level));
    BuildAir();
    GameManager& gm = StuntManager(c.level);
    // Tag and name are set before the area exists, since the trigger reads them when the bike
    // enters.
    bike_.chassis->tag = c.tag;
    bike_.chassis->name = c.name;
    game::TutStunt& hint = HintAroundTheBike();
    Step(2);
    EXPECT_EQ(gm.stuntTut->activeSelf(), c.shows);
    EXPECT_EQ(gm.stuntBtn->activeSelf(), c.shows) << "the button that resumes the race comes with the hint";
    EXPECT_EQ(hint.stuntPerformed, c.shows);
    EXPECT_EQ(Time::timeScale, c.shows ? 0.0f : 1.0f);
    // The first case leaves the game frozen, and the following rounds need physics steps for the
    // trigger to fire.
    Time::timeScale = 1;
  }
}

TEST_F(StuntHint, ShowsOncePerRace) {
  BuildAir();
  GameManager& gm = StuntManager(1);
  bike_.chassis->tag = "Player";
  HintAroundTheBike();
  Step(2);
  ASSERT_TRUE(gm.stuntTut->activeSelf());
  // Besides hiding the hint this takes the time scale off 0, without which ReEnter would run no
  // physics and the check would prove nothing.
  gm.PerformStunts();  // the button hides it and the race goes on
  EXPECT_EQ(Time::timeScale, StuntController::kSlowMotionScale);
  ReEnter();
  EXPECT_FALSE(gm.stuntTut->activeSelf());
  EXPECT_GT(Time::timeScale, 0.0f);
}

TEST_F(StuntHint, WithoutAManagerNothingHappens) {
  BuildAir();
  bike_.chassis->tag = "Player";
  // Removed before the area is added, so the bike enters with no manager to ask for the level.
  GameManager::_instance.reset();
  game::TutStunt& hint = HintAroundTheBike();
  Step(2);
  EXPECT_FALSE(hint.stuntPerformed);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
