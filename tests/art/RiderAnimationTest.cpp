// The rider's animation controller on a bike as the bike builder makes it: states and triggers, a stunt
// clip easing in, holding with secondary motion and easing back, its end event, blending from the pose on
// screen, and pictures of the eight stunts (ART_SHOTS=dir to keep them).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArtTestSupport.hpp"
#include "art/BikeArt.hpp"
#include "art/BikeLook.hpp"
#include "art/RiderAnimation.hpp"
#include "art/RiderDrawable.hpp"
#include "art/RiderSkeleton.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "race/StuntController.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"

namespace {

using namespace engine;
using namespace game;

// Largest distance any joint of the rider moves between two poses, metres.
float JointMove(const RiderPose& a, const RiderPose& b) {
  const RiderJoints p = RiderSkeleton::Solve(a), q = RiderSkeleton::Solve(b);
  const Vector2 ps[] = {p.hip,     p.shoulder, p.head,      p.nearElbow, p.nearHand, p.farElbow,
                        p.farHand, p.nearKnee, p.nearAnkle, p.farKnee,   p.farAnkle};
  const Vector2 qs[] = {q.hip,     q.shoulder, q.head,      q.nearElbow, q.nearHand, q.farElbow,
                        q.farHand, q.nearKnee, q.nearAnkle, q.farKnee,   q.farAnkle};
  float most = 0;
  for (std::size_t i = 0; i < std::size(ps); ++i) most = std::max(most, (ps[i] - qs[i]).magnitude());
  return most;
}

class RiderAnimationTest : public arttest::ArtFixture {
 protected:
  void SetUp() override {
    ArtFixture::SetUp();
    world_ = std::make_unique<PhysicsWorld>();
    Physics2D::SetGravity({0, 0});
  }
  void TearDown() override {
    engine_->Shutdown();
    world_.reset();
    Physics2D::SetGravity({0, -9.81f});
    Time::timeScale = 1;
    ArtFixture::TearDown();
  }

  struct Rider {
    GameObject* chassis = nullptr;
    RiderDrawable* drawable = nullptr;
    Animator* anim = nullptr;
  };

  // A bike as the builder makes it, at (x, y), with the rider's animation attached.
  Rider MakeBike(Scene& s, const std::string& name, Vector2 at, int look, float z = 0) {
    BikeSpec spec = BikeCatalog::Defaults()
                        .playerBikes[static_cast<std::size_t>(look) % BikeCatalog::Defaults().playerBikes.size()];
    BuiltBike bike = BikeBuilder::Build(s, name, spec, nullptr, true);
    bike.chassis->transform().localPosition = {at.x, at.y, z};
    Rider r;
    r.chassis = bike.chassis;
    r.drawable = bike.chassis->GetComponentInChildren<RiderDrawable>(true);
    r.anim = bike.chassis->GetComponent<Animator>();
    if (!r.anim) r.anim = RiderAnimation::Attach(*bike.chassis);
    return r;
  }

  // One bike with its stunt controller, started.
  Rider OneBike() {
    Rider r;
    engine_->RegisterScene("Rider", [&](Scene& s) {
      r = MakeBike(s, "PlayerBike", {0, 5}, 0);
      if (!r.chassis->GetComponent<StuntController>()) r.chassis->AddComponent<StuntController>();
    });
    engine_->LoadSceneNow("Rider");
    Step();
    return r;
  }

  std::unique_ptr<PhysicsWorld> world_;
};

TEST_F(RiderAnimationTest, AttachNeedsARiderAndGivesEveryStateItsTrigger) {
  engine_->RegisterScene("Bare", [&](Scene& s) {
    auto& bare = s.CreateObject("NoRider");
    EXPECT_EQ(RiderAnimation::Attach(bare), nullptr);
    EXPECT_EQ(bare.GetComponent<Animator>(), nullptr);
    Rider r = MakeBike(s, "PlayerBike", {0, 0}, 0);
    ASSERT_NE(r.anim, nullptr);
    std::vector<std::string> states{"SittingIdle", "LeanBackward", "LeanForward", "HalfIdle"};
    for (int i = 1; i <= 8; ++i) states.push_back("Stunt" + std::to_string(i));
    for (const std::string& name : states) {
      EXPECT_TRUE(r.anim->HasState(name)) << name;
      EXPECT_TRUE(r.anim->HasParameter(name)) << name;
    }
    EXPECT_EQ(r.anim->GetCurrentStateName(), "SittingIdle");
    // The race's stunt controller fires the pose triggers by its own names.
    for (const char* trigger : {StuntController::kSittingIdle, StuntController::kLeanBackward,
                                StuntController::kLeanForward, StuntController::kHalfIdle})
      EXPECT_TRUE(r.anim->HasParameter(trigger)) << trigger;
  });
  engine_->LoadSceneNow("Bare");
}

TEST_F(RiderAnimationTest, EachStuntEasesInHoldsItsPoseAndEndsSeatedCallingStuntEndOnce) {
  Rider r = OneBike();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    logLines_.clear();
    r.anim->SetTrigger("Stunt" + std::to_string(n));
    Step();
    ASSERT_EQ(r.anim->GetCurrentStateName(), "Stunt" + std::to_string(n));
    int checkedMid = 0;
    int ends = 0;
    RiderPose before = r.drawable->pose;
    std::vector<float> moves;
    for (int f = 0; f < 75; ++f) {
      Step();
      moves.push_back(JointMove(before, r.drawable->pose));
      before = r.drawable->pose;
      const float t = r.anim->normalizedTime();
      if (r.anim->GetCurrentStateName() == "Stunt" + std::to_string(n) && t > 0.4f && t < 0.6f) {
        // The rider shows this stunt's clip, not another's.
        ++checkedMid;
        for (int k = 1; k <= 8; ++k)
          if (k == n)
            EXPECT_LT(JointMove(r.drawable->pose, RiderAnimation::StuntAt(k, t)), 1e-3f);
          else
            EXPECT_GT(JointMove(r.drawable->pose, RiderAnimation::StuntAt(k, t)), 0.2f) << k;
      }
    }
    EXPECT_GT(checkedMid, 5);
    for (auto& [type, line] : logLines_) ends += line == "stunt Endddd";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(r.anim->GetCurrentStateName(), "SittingIdle");
    EXPECT_LT(JointMove(r.drawable->pose, RiderPose::Seated()), 0.05f);
    // Fast, but never a jump: no frame moves far more than the frames around it.
    for (std::size_t f = 1; f + 1 < moves.size(); ++f) {
      EXPECT_LT(moves[f], 0.4f) << f;
      EXPECT_LT(moves[f], 1.6f * std::max(moves[f - 1], moves[f + 1]) + 0.03f) << f;
    }
  }
}

TEST_F(RiderAnimationTest, EveryStateStartsFromThePoseOnScreen) {
  // The Animator does not blend function samples, the rig does: no change of state may jump.
  Rider r = OneBike();
  struct Cue {
    const char* trigger;
    int frames;  // played after it
  };
  const Cue cues[] = {{"LeanBackward", 20}, {"Stunt1", 20},      {"Stunt7", 30},     {"Stunt8", 30},
                      {"Stunt8", 70},       {"LeanForward", 30}, {"Stunt2", 10},     {"HalfIdle", 80},
                      {"Stunt4", 30},       {"Stunt6", 70},      {"SittingIdle", 20}};
  std::vector<float> moves;
  std::vector<std::string> states;
  for (const Cue& cue : cues) {
    r.anim->SetTrigger(cue.trigger);
    for (int f = 0; f < cue.frames; ++f) {
      const RiderPose before = r.drawable->pose;
      Step();
      moves.push_back(JointMove(before, r.drawable->pose));
      states.push_back(r.anim->GetCurrentStateName());
    }
  }
  for (std::size_t f = 1; f + 1 < moves.size(); ++f)
    EXPECT_LT(moves[f], 1.6f * std::max(moves[f - 1], moves[f + 1]) + 0.03f) << "frame " << f << " in " << states[f];
  EXPECT_EQ(states.back(), "SittingIdle");
}

TEST_F(RiderAnimationTest, APoseHoldsStillSoTheRiderIsNotRebuiltEveryFrame) {
  Rider r = OneBike();
  for (const char* pose : {"LeanBackward", "HalfIdle", "LeanForward", "SittingIdle"}) {
    SCOPED_TRACE(pose);
    r.anim->SetTrigger(pose);
    Step(20);  // past the blend
    const RiderPose held = r.drawable->pose;
    Step(30);
    EXPECT_EQ(r.drawable->pose, held);
    EXPECT_EQ(held, RiderAnimation::PoseOf(pose));
  }
}

TEST_F(RiderAnimationTest, APoseWaitsForTheStuntToEndButAStuntCutsIn) {
  Rider r = OneBike();
  r.anim->SetTrigger("Stunt2");
  Step(10);
  r.anim->SetTrigger("LeanBackward");  // the bike tilted mid-air
  Step(10);
  EXPECT_EQ(r.anim->GetCurrentStateName(), "Stunt2");
  r.anim->SetTrigger("Stunt5");
  Step(2);
  EXPECT_EQ(r.anim->GetCurrentStateName(), "Stunt5");
  logLines_.clear();
  Step(90);
  EXPECT_TRUE(Logged("stunt Endddd"));
  // After the stunt, the pose asked for during it.
  EXPECT_EQ(r.anim->GetCurrentStateName(), "LeanBackward");
}

TEST_F(RiderAnimationTest, AStuntCutOffByAnotherDoesNotEndTheNewOne) {
  Rider r = OneBike();
  r.anim->SetTrigger("Stunt3");
  Step(57);  // the first clip is nearly over: its end falls inside the blend into the next one
  r.anim->SetTrigger("Stunt4");
  logLines_.clear();
  Step(10);
  EXPECT_FALSE(Logged("stunt Endddd"));
  EXPECT_EQ(r.anim->GetCurrentStateName(), "Stunt4");
}

TEST_F(RiderAnimationTest, SlowMotionSlowsTheClip) {
  Rider r = OneBike();
  Time::timeScale = 0.4f;
  r.anim->SetTrigger("Stunt6");
  Step();
  RunSeconds(1.0);
  EXPECT_NEAR(r.anim->normalizedTime(), 0.4f, 0.03f);
  EXPECT_EQ(r.anim->GetCurrentStateName(), "Stunt6");
}

TEST(RiderAnimationClips, TheClipStartsAtItsEntryPoseAndEndsSeated) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const RiderPose from = RiderPose::LeanBack();
    EXPECT_LT(JointMove(RiderAnimation::StuntAt(n, 0, from), from), 1e-4f);
    EXPECT_LT(JointMove(RiderAnimation::StuntAt(n, 1, from), RiderPose::Seated()), 1e-4f);
    // The hold moves: legs or arms swing while the stunt shows.
    float moved = 0;
    for (float t = 0.3f; t < 0.7f; t += 0.05f)
      moved = std::max(moved, JointMove(RiderAnimation::StuntAt(n, t), RiderAnimation::StuntAt(n, 0.3f)));
    EXPECT_GT(moved, 0.08f);
  }
}

// ---------------------------------------------------------------- pictures

// The eight stunts at mid-clip as the race camera sees them, and a close-up sheet.
TEST_F(RiderAnimationTest, StuntSheetAtRaceScale) {
  std::vector<Rider> riders;
  engine_->RegisterScene("Sheet", [&](Scene& s) {
    auto& cam = MakeCamera(s, 5.2f, 1.0f, 6.2f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    for (int i = 0; i < 8; ++i) {
      const float x = static_cast<float>(i % 4) * 3.6f, y = i < 4 ? 3.4f : -1.6f;
      riders.push_back(MakeBike(s, "Bike" + std::to_string(i), {x, y}, i, -0.1f * static_cast<float>(i)));
    }
  });
  engine_->LoadSceneNow("Sheet");
  for (int i = 0; i < 8; ++i) riders[static_cast<std::size_t>(i)].anim->Play(RiderAnimation::StuntState(i + 1), 0.45f);
  renderer_->RenderNow();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "stunts_race_scale.png").string()));
}

// The eight stunts mid-air on real bikes thrown up by the physics, at race scale: the clips play on a chassis
// that turns and on wheels that hang from their springs.
TEST_F(RiderAnimationTest, StuntsInFlight) {
  Physics2D::SetGravity({0, -9.81f});
  std::vector<Rider> riders;
  engine_->RegisterScene("Flight", [&](Scene& s) {
    auto& cam = MakeCamera(s, 9.0f, 3.0f, 6.2f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    for (int i = 0; i < 8; ++i)
      riders.push_back(MakeBike(s, "Bike" + std::to_string(i),
                                {static_cast<float>(i % 4) * 4.0f + 3.0f, i < 4 ? 3.0f : -1.5f}, i,
                                -0.1f * static_cast<float>(i)));
  });
  engine_->LoadSceneNow("Flight");
  Step();
  for (int i = 0; i < 8; ++i) {
    std::vector<Rigidbody2D*> bodies;
    riders[static_cast<std::size_t>(i)].chassis->GetComponentsInChildren<Rigidbody2D>(bodies);
    for (Rigidbody2D* body : bodies) {
      body->SetVelocity({1.0f, 5.0f});
      body->SetAngularVelocity(12.0f * static_cast<float>(i % 3 - 1));
    }
    riders[static_cast<std::size_t>(i)].anim->SetTrigger(RiderAnimation::StuntState(i + 1));
  }
  Step(30);
  for (const Rider& r : riders) EXPECT_EQ(r.anim->GetCurrentStateName().rfind("Stunt", 0), 0u);
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "stunts_in_flight.png").string()));
}

// Each stunt's clip over time: a row per stunt, a column per moment.
class RiderFilmstrip : public RiderAnimationTest {
 protected:
  RiderFilmstrip() { width_ = 2400, height_ = 2400; }
};

TEST_F(RiderFilmstrip, EveryStuntOverItsClip) {
  const float moments[] = {0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 0.9f};
  std::vector<std::vector<Rider>> rows(8);
  engine_->RegisterScene("Strip", [&](Scene& s) {
    auto& cam = MakeCamera(s, 3.2f * 2.5f, -3.0f * 3.5f + 0.1f, 12.0f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 6; ++col)
        rows[static_cast<std::size_t>(row)].push_back(
            MakeBike(s, "Bike" + std::to_string(row * 6 + col),
                     {3.2f * static_cast<float>(col), -3.0f * static_cast<float>(row)}, row,
                     -0.1f * static_cast<float>(row * 6 + col)));
  });
  engine_->LoadSceneNow("Strip");
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 6; ++col)
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].anim->Play(RiderAnimation::StuntState(row + 1),
                                                                                    moments[col]);
  renderer_->RenderNow();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "stunt_filmstrip.png").string()));
}

}  // namespace
