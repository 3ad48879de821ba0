/*
 * Runs tweens on a real engine with a hand-driven clock and checks where objects stand, and which
 * callbacks have fired, after an exact number of frames. A tween is started through the static
 * Tween calls, which need a live TweenModule; the fixture supplies it, and stepping the engine's
 * frames then moves the tween. Sixty steps make one second, so a duration of 0.5 is 30 steps, and
 * many tests look one step before the end as well as on it. Final values are mostly compared
 * exactly, in-between values with a tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// A tinted thing as images and texts are.
class Tint : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  // Four different channel values, so that a fade which disturbs red, green or blue shows up in a
  // comparison of the whole colour.
  Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

// Owns the module for the length of one test. A test may drop it early, since resetting an empty
// pointer again in TearDown does nothing.
class TweenTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    // Has to come first: the base fixture's engine_ is dereferenced on the next line.
    EngineFixture::SetUp();
    tweens_ = std::make_unique<TweenModule>(*engine_);
  }
  void TearDown() override {
    // The module was built on *engine_, so it goes before the base fixture is torn down.
    tweens_.reset();
    // The time scale is static and outlives the test; a value of 0 or 0.5 left behind would slow
    // or freeze the tweens of later tests.
    Time::timeScale = 1;
    EngineFixture::TearDown();
  }
  // Without a parent the object is created at the top level of the scene.
  GameObject& Make(const char* name, GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // One frame of `seconds` (the engine caps a frame at a third of a second).
  void LongFrame(double seconds) {
    // The clock must move before the frame runs, or the frame would see no time pass.
    clock_->Advance(seconds);
    engine_->Frame();
  }
  std::unique_ptr<TweenModule> tweens_;
};

// ---------------------------------------------------------------- reaching the end

TEST_F(TweenTest, MoveLandsExactlyOnTheTargetAtTheEndAndCompletesOnce) {
  GameObject& box = Make("Box");
  box.transform().localPosition = {1, 1, 0};
  int completed = 0;
  Tween::MoveTo(box, Vector3{3.3f, -4.7f, 2.1f},
                TweenParams{.duration = 1, .ease = EaseType::easeOutBounce, .onComplete = [&] { ++completed; }});
  Step(30);
  // Half a second into a one-second tween, so the expected x is the curve at 0.5 between the
  // starting 1 and 3.3.
  EXPECT_NEAR(box.transform().position().x, Ease(EaseType::easeOutBounce, 1, 3.3f, 0.5f), 1e-4);
  Step(29);
  // Frame 59 of 60: neither the target nor the callback may come early.
  EXPECT_NE(box.transform().position(), (Vector3{3.3f, -4.7f, 2.1f}));
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(Tween::IsTweening(box));
  Step(1);
  // Exact on purpose: a value computed as start plus change can miss 3.3 by a rounding step, which
  // the last frame must not leave behind.
  EXPECT_EQ(box.transform().position(), (Vector3{3.3f, -4.7f, 2.1f}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::IsTweening(box));
  // Another second of frames would expose a completion that fires again.
  Step(60);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EveryKindLandsExactlyWhateverTheCurve) {
  // One kind of tween: start launches it with the given parameters, and atTarget tells whether the
  // object is exactly at the end value.
  struct Case {
    const char* what;
    std::function<TweenHandle(GameObject&, TweenParams)> start;
    std::function<bool(GameObject&)> atTarget;
  };
  const std::vector<Case> cases = {
      {"move",
       [](GameObject& g, TweenParams p) {
         return Tween::MoveTo(g, Vector3{0.7f, 1.3f, 0}, p);
       },
       [](GameObject& g) {
         return g.transform().position() == Vector3{0.7f, 1.3f, 0};
       }},
      {"scale",
       [](GameObject& g, TweenParams p) {
         return Tween::ScaleTo(g, {0.3f, 1.7f}, p);
       },
       [](GameObject& g) {
         // The scale target names x and y only, so z has to stay 1.
         return g.transform().localScale == Vector3{0.3f, 1.7f, 1};
       }},
      {"rotate", [](GameObject& g, TweenParams p) { return Tween::RotateTo(g, Axes::Z(33.3f), p.Local()); },
       [](GameObject& g) { return g.transform().localEulerAngles.z == 33.3f; }},
      {"fade", [](GameObject& g, TweenParams p) { return Tween::FadeTo(g, 0.35f, p); },
       [](GameObject& g) { return g.GetComponent<Tint>()->color.a == 0.35f; }},
      {"colour",
       [](GameObject& g, TweenParams p) {
         return Tween::ColorTo(g, Color{0.9f, 0.1f, 0.3f, 0.5f}, p);
       },
       [](GameObject& g) {
         return g.GetComponent<Tint>()->color == Color{0.9f, 0.1f, 0.3f, 0.5f};
       }},
      {"move by", [](GameObject& g, TweenParams p) { return Tween::MoveBy(g, Axes::Y(0.9f), p); },
       [](GameObject& g) {
         return g.transform().position() == Vector3{0, 0.9f, 0};
       }},
      {"scale from",
       [](GameObject& g, TweenParams p) {
         // A "from" tween ends on the scale the object had before the call, which is one for a new
         // object.
         return Tween::ScaleFrom(g, {0, 0}, p);
       },
       [](GameObject& g) { return g.transform().localScale == Vector3::one(); }},
  };
  // Includes curves that overshoot, bounce or swing, where a last value taken from the curve
  // instead of the target would be most likely to miss.
  const EaseType eases[] = {EaseType::linear,           EaseType::spring,        EaseType::easeOutBounce,
                            EaseType::easeInOutElastic, EaseType::easeInOutBack, EaseType::easeOutExpo};
  for (const Case& c : cases)
    for (EaseType ease : eases) {
      // A new object for each pair of kind and curve, so that no case inherits the end state of
      // the one before.
      GameObject& g = Make("Thing");
      g.AddComponent<Tint>();
      int completed = 0;
      c.start(g, TweenParams{.duration = 0.5f, .ease = ease, .onComplete = [&] { ++completed; }});
      // The tween lasts 30 frames; completion must not come on the 29th.
      Step(29);
      EXPECT_EQ(completed, 0) << c.what << " ease " << static_cast<int>(ease);
      Step(1);
      EXPECT_TRUE(c.atTarget(g)) << c.what << " ease " << static_cast<int>(ease);
      EXPECT_EQ(completed, 1) << c.what << " ease " << static_cast<int>(ease);
      Destroy(&g);
    }
}

TEST_F(TweenTest, AxesLeftOutKeepTheirValuesEvenWhenSomethingElseMovesThem) {
  GameObject& g = Make("Row");
  g.transform().localPosition = {4, 5, 6};
  g.transform().localScale = {1, 1, 3};
  // Only x is given. The tween must leave y and z unwritten, not write back the values it saw at
  // the start, or the y set halfway through would be lost.
  Tween::MoveTo(g, Axes::X(0), TweenParams{.duration = 1, .ease = EaseType::linear, .isLocal = true});
  Tween::ScaleTo(g, {2, 2}, TweenParams{.duration = 1});
  Step(30);
  g.transform().localPosition.y = 50;  // someone else drives y meanwhile
  Step(30);
  // x reached its target, y is the outside value and z was never touched.
  EXPECT_EQ(g.transform().localPosition, (Vector3{0, 50, 6}));
  EXPECT_EQ(g.transform().localScale, (Vector3{2, 2, 3}));
}

TEST_F(TweenTest, FromPutsTheObjectThereAtOnceAndReturnsItToWhereItWas) {
  GameObject& popUp = Make("PopUp");
  popUp.transform().localPosition = {0, 0, 0};
  Tween::MoveFrom(popUp, Axes::Y(1000), TweenParams{.duration = 0.4f, .ease = EaseType::spring, .isLocal = true});
  // No frame has run yet: the call itself moves the object, so it is not seen at its old place
  // first.
  EXPECT_EQ(popUp.transform().localPosition, (Vector3{0, 1000, 0}));
  Step(24);
  EXPECT_EQ(popUp.transform().localPosition, (Vector3{0, 0, 0}));

  // A delayed grow-from-nothing sits at zero size until its delay is over.
  GameObject& button = Make("Button");
  button.transform().localScale = {1.5f, 1.5f, 1};
  Tween::ScaleFrom(button, {0, 0}, TweenParams{.duration = 0.5f, .delay = 0.2f, .ease = EaseType::easeOutBack});
  // The starting value is applied at the call although the delay is still to run; otherwise the
  // button would show at full size for 0.2 s.
  EXPECT_EQ(button.transform().localScale, (Vector3{0, 0, 1}));
  Step(11);
  EXPECT_EQ(button.transform().localScale, (Vector3{0, 0, 1}));
  Step(1);  // 0.2 s: it begins
  EXPECT_NEAR(button.transform().localScale.x, 0, 1e-4);
  Step(1);
  EXPECT_GT(button.transform().localScale.x, 0.01f);
  // 11 + 1 + 1 + 29 = 42 frames, the 0.2 s delay plus the 0.5 s duration.
  Step(29);
  EXPECT_EQ(button.transform().localScale, (Vector3{1.5f, 1.5f, 1}));
}

TEST_F(TweenTest, ByTweensStartFromWhereTheObjectIsWhenTheyBegin) {
  GameObject& g = Make("Hand");
  g.transform().localScale = {2, 2, 1};
  g.transform().localPosition = {1, 1, 0};
  // ScaleBy multiplies and MoveBy adds, both to what the object has once the delay is over.
  Tween::ScaleBy(g, {0.5f, 3}, TweenParams{.duration = 0.5f, .delay = 0.5f});
  Tween::MoveBy(g, Axes::Y(3), TweenParams{.duration = 0.5f, .delay = 0.5f, .isLocal = true});
  Step(10);
  g.transform().localScale = {4, 4, 1};  // changed during the delay: the tween starts from here
  g.transform().localPosition = {1, 10, 0};
  Step(50);
  // From the changed values: 4 * 0.5 = 2, 4 * 3 = 12, and y 10 + 3 = 13. Had the values been read
  // at the call, the scale would end at {1, 6} and y at 4.
  EXPECT_EQ(g.transform().localScale, (Vector3{2, 12, 1}));
  EXPECT_EQ(g.transform().localPosition, (Vector3{1, 13, 0}));
}

TEST_F(TweenTest, RotateToTakesTheShortWayRound) {
  GameObject& g = Make("Wheel");
  g.transform().localEulerAngles = {0, 0, 350};
  Tween::RotateTo(g, Axes::Z(10), TweenParams{.duration = 1, .ease = EaseType::linear, .isLocal = true});
  Step(30);
  // The short way from 350 to 10 is +20 degrees, so halfway is 360; the long way would pass
  // through 180.
  EXPECT_NEAR(g.transform().localEulerAngles.z, 360, 1e-3);
  Step(30);
  // Taken modulo 360, so that both 370 and 10 count as the same final angle.
  EXPECT_NEAR(std::fmod(g.transform().localEulerAngles.z, 360.0f), 10, 1e-3);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, PingPongGoesThereAndBackForTheGivenRoundTrips) {
  GameObject& g = Make("Pulse");
  int completed = 0;
  // One loop is a round trip, so 2 loops of 0.5 s legs are four legs, 120 frames in all.
  Tween::ScaleBy(
      g, {1.1f, 1.1f},
      TweenParams{
          .duration = 0.5f, .ease = EaseType::easeOutSine, .loop = LoopType::pingPong, .loops = 2, .onComplete = [&] {
            ++completed;
          }});
  Step(30);
  EXPECT_NEAR(g.transform().localScale.x, 1.1f, 1e-5);
  Step(15);
  // The way back replays the curve in reverse: halfway it stands at 1 + 0.1 * 0.707 = 1.0707.
  // Easing afresh from 1.1 down to 1 would give 1.0293 instead.
  EXPECT_NEAR(g.transform().localScale.x, Ease(EaseType::easeOutSine, 1, 1.1f, 0.5f), 1e-4);  // on the way back
  Step(15);
  EXPECT_NEAR(g.transform().localScale.x, 1.0f, 1e-5);
  Step(30);
  EXPECT_NEAR(g.transform().localScale.x, 1.1f, 1e-5);
  EXPECT_EQ(completed, 0);
  Step(30);
  // An even number of legs ends on the starting value, and it must be exact after all the
  // multiplying.
  EXPECT_EQ(g.transform().localScale, Vector3::one());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::IsTweening(g));
}

TEST_F(TweenTest, LoopRestartsFromTheStartAndEndsOnTheTargetAfterItsCount) {
  std::vector<float> seen;
  int completed = 0;
  Tween::ValueTo(0, 10,
                 TweenParams{.duration = 0.5f,
                             .ease = EaseType::linear,
                             .loop = LoopType::loop,
                             .loops = 3,
                             .onComplete = [&] { ++completed; }},
                 [&](float v) { seen.push_back(v); });
  Step(33);  // 0.55 s: into the second pass
  // 0.05 s into a 0.5 s pass is a tenth of the way from 0 to 10.
  EXPECT_NEAR(seen.back(), 1.0f, 1e-3);
  Step(57);  // 1.5 s
  // The last pass stays on the target and does not jump back to 0 as the earlier ones do.
  EXPECT_EQ(seen.back(), 10.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndALongFrameCrossesSeveralPasses) {
  float value = -1;
  int completed = 0;
  // Legs of 0.1 s: there, back, there, back...; a third of a second ends a third into the fourth leg (back).
  Tween::ValueTo(
      0, 1,
      TweenParams{
          .duration = 0.1f, .ease = EaseType::linear, .loop = LoopType::pingPong, .onComplete = [&] { ++completed; }},
      [&](float v) { value = v; });
  LongFrame(1.0 / 3.0);
  // Three legs use up 0.3 s; the remaining 0.033 s is a third of the way back from 1, giving about
  // 0.667.
  EXPECT_NEAR(value, 1.0f - (1.0f / 3.0f - 0.3f) / 0.1f, 1e-3);
  // With no loop count given the tween has to go on for good, here through ten more seconds of
  // long frames.
  for (int i = 0; i < 30; ++i) LongFrame(1.0 / 3.0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens_->runningCount(), 1u);
}

// ---------------------------------------------------------------- clocks and delays

TEST_F(TweenTest, IgnoringTheTimeScaleRunsWhilePausedOthersFreeze) {
  GameObject& realTime = Make("ScaleUI");
  GameObject& scaled = Make("ScaleMe");
  // Set before the tweens begin, so the delay of the scaled one is frozen as well as its motion.
  Time::timeScale = 0;
  Tween::ScaleTo(realTime, {2, 2}, TweenParams{.duration = 0.5f, .delay = 0.2f, .ignoreTimeScale = true});
  Tween::ScaleTo(scaled, {2, 2}, TweenParams{.duration = 0.5f, .delay = 0.2f});
  // 42 frames are 0.7 s, the delay plus the duration on the real clock.
  Step(42);
  EXPECT_EQ(realTime.transform().localScale, (Vector3{2, 2, 1}));
  EXPECT_EQ(scaled.transform().localScale, Vector3::one());
  EXPECT_TRUE(Tween::IsTweening(scaled));

  // Half speed: the frozen one resumes and takes twice as long.
  Time::timeScale = 0.5f;
  // At half speed 0.7 s of scaled time takes 1.4 s, or 84 frames. One frame short of that the
  // tween must still be under way, which also shows that nothing elapsed during the pause.
  Step(83);
  EXPECT_NE(scaled.transform().localScale, (Vector3{2, 2, 1}));
  Step(1);
  EXPECT_EQ(scaled.transform().localScale, (Vector3{2, 2, 1}));
}

TEST_F(TweenTest, DelaysStartEachTweenOnTime) {
  std::vector<int> startedAt;
  for (int i = 0; i < 4; ++i) {
    GameObject& button = Make("Button");
    Tween::ScaleFrom(
        button, {0, 0},
        TweenParams{
            .duration = 0.5f, .delay = (1 + i) * 0.2f, .ease = EaseType::easeOutBack, .isLocal = true, .onStart = [&] {
              startedAt.push_back(Time::frameCount);
            }});
  }
  Step(60);
  // At 60 frames a second the delays end on frames 12, 24, 36 and 48. In float, 3 * 0.2f lies a
  // hair above 0.6, and the third tween must still not slip to frame 37.
  EXPECT_EQ(startedAt, (std::vector<int>{12, 24, 36, 48}));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameCountsFromThatFrame) {
  // Made in an Update, a 1 s tween ends 60 frames later, in step with a routine's one-second wait.
  struct Starter : Behaviour {
    void Update() override {
      if (made) return;
      made = true;
      madeAt = Time::frameCount;
      Tween::ScaleTo(*gameObject(), {2, 2},
                     TweenParams{.duration = 1, .onComplete = [this] { endedAt = Time::frameCount; }});
    }
    bool made = false;
    int madeAt = 0, endedAt = 0;
  };
  auto* starter = Make("Starter").AddComponent<Starter>();
  Step(70);
  // The frame in which the tween is made adds no time to it. If it did, the difference would be
  // 59.
  EXPECT_EQ(starter->endedAt - starter->madeAt, 60);
}

TEST_F(TweenTest, ASnapOfNoTimeTakesEffectAtOnceAndADelayedTweenReplacesOnlyWhenItStarts) {
  GameObject& caption = Make("raceCountDownTxt");
  int firstCompleted = 0, snapCompleted = 0;
  Tween::ScaleTo(caption, {5, 5},
                 TweenParams{.duration = 1, .ease = EaseType::linear, .onComplete = [&] { ++firstCompleted; }});
  Step(6);
  // Takes over from the scale tween above, which is 0.1 s into its run and will not resume.
  Tween::ScaleTo(caption, {1, 1},
                 TweenParams{.duration = 0, .ease = EaseType::linear, .onComplete = [&] { ++snapCompleted; }});
  // No frame has passed since the call: with neither duration nor delay, both the value and the
  // completion callback come before the call returns.
  EXPECT_EQ(caption.transform().localScale, (Vector3{1, 1, 1}));
  EXPECT_EQ(snapCompleted, 1);
  Tween::ScaleTo(caption, {5, 5}, TweenParams{.duration = 1, .delay = 0.1f, .ease = EaseType::linear});
  Step(6);
  // The 6 frames of delay are just over, so the new tween is at its start. The first tween, had it
  // survived, would have reached 1.8 by now.
  EXPECT_NEAR(caption.transform().localScale.x, 1.0f, 1e-4);
  Step(30);
  // Halfway from 1 to 5.
  EXPECT_NEAR(caption.transform().localScale.x, 3.0f, 1e-3);
  Step(30);
  EXPECT_EQ(caption.transform().localScale, (Vector3{5, 5, 1}));
  EXPECT_EQ(firstCompleted, 0);  // replaced by the snap, never finished
}

TEST_F(TweenTest, TheTweenThatStartsLastWinsAndOtherKindsAreLeftAlone) {
  GameObject& g = Make("Btn");
  int oldDone = 0, newDone = 0, moveDone = 0;
  Tween::ScaleTo(g, {0.6f, 0.6f},
                 TweenParams{.duration = 0.1f, .ease = EaseType::spring, .onComplete = [&] { ++oldDone; }});
  Tween::MoveTo(g, Vector3{3, 0, 0}, TweenParams{.duration = 0.2f, .onComplete = [&] { ++moveDone; }});
  Step(3);
  // Made 3 frames into the first scale tween's 6, so the first can no longer complete.
  Tween::ScaleTo(g, {0.8f, 0.8f},
                 TweenParams{.duration = 0.1f, .ease = EaseType::spring, .onComplete = [&] { ++newDone; }});
  // 3 + 12 frames cover both the new scale tween and the 0.2 s move, which must survive the
  // replacement because it is of another kind.
  Step(12);
  EXPECT_EQ(g.transform().localScale, (Vector3{0.8f, 0.8f, 1}));
  EXPECT_EQ(oldDone, 0);
  EXPECT_EQ(newDone, 1);
  EXPECT_EQ(moveDone, 1);
  EXPECT_EQ(g.transform().position(), (Vector3{3, 0, 0}));
}

// ---------------------------------------------------------------- spaces

TEST_F(TweenTest, LocalAndWorldMovesUnderAParentThatMoves) {
  GameObject& parent = Make("Parent");
  parent.transform().localPosition = {10, 0, 0};
  GameObject& local = Make("Local", &parent);
  GameObject& world = Make("World", &parent);
  Tween::MoveTo(local, Vector3{5, 1, 0}, TweenParams{.duration = 1, .isLocal = true});
  Tween::MoveTo(world, Vector3{5, 1, 0}, TweenParams{.duration = 1});
  Step(30);
  // Moved halfway through, to separate a target held in the parent's space from one held in the
  // world.
  parent.transform().localPosition = {20, -2, 0};
  Step(30);
  EXPECT_EQ(local.transform().localPosition, (Vector3{5, 1, 0}));
  // The local target rides along with the parent: 20 + 5 and -2 + 1.
  EXPECT_EQ(local.transform().position(), (Vector3{25, -1, 0}));
  EXPECT_NEAR(world.transform().position().x, 5, 1e-5);
  EXPECT_NEAR(world.transform().position().y, 1, 1e-5);
  // To stay at world x 5 under a parent at 20, the child needs a local x of -15. The checks on
  // this object allow a small error because the position passes through the parent's transform.
  EXPECT_NEAR(world.transform().localPosition.x, -15, 1e-5);
}

// ---------------------------------------------------------------- fades

TEST_F(TweenTest, FadeDrivesTheAlphaOfEveryGraphicOfTheObjectAndItsChildren) {
  GameObject& panel = Make("Panel");
  auto* own = panel.AddComponent<Tint>();
  GameObject& child = Make("Label", &panel);
  auto* childTint = child.AddComponent<Tint>();
  GameObject& other = Make("Other");
  auto* otherTint = other.AddComponent<Tint>();
  Tween::FadeTo(panel, 0, TweenParams{.duration = 1, .ignoreTimeScale = true});
  Step(60);
  // The whole colour is compared, as a fade may change alpha only.
  EXPECT_EQ(own->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(childTint->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(otherTint->color.a, 1);

  Tween::FadeTo(panel, 1, TweenParams{.duration = 0.5f, .includeChildren = false});
  Step(30);
  EXPECT_EQ(own->color.a, 1);
  // Left at 0 by the first fade, which shows that the second stayed on the panel itself.
  EXPECT_EQ(childTint->color.a, 0);
}

TEST_F(TweenTest, AComponentFadeDrivesOnlyThatGraphic) {
  GameObject& g = Make("MenuAdImg");
  auto* text = g.AddComponent<Tint>();
  auto* image = g.AddComponent<Tint>();
  text->color.a = 0;
  image->color.a = 0;
  // Passing the component instead of its object narrows the fade to it, even though a second
  // graphic sits on the same object.
  Tween::FadeTo(*text, 1, TweenParams{.duration = 1, .ignoreTimeScale = true});
  Step(60);
  EXPECT_EQ(text->color.a, 1);
  EXPECT_EQ(image->color.a, 0);
}

// ---------------------------------------------------------------- stopping and ending

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWhereItIsWithoutCompleting) {
  GameObject& popUp = Make("PopUp");
  popUp.AddComponent<Tint>();
  GameObject& child = Make("YesBtn", &popUp);
  GameObject& bystander = Make("NoBtn");
  int completed = 0;
  auto done = [&] { ++completed; };
  Tween::MoveTo(popUp, Vector3{1, 1, 0}, TweenParams{.duration = 1, .onComplete = done});
  // Still waiting out its delay when Stop is called; a stop has to drop waiting tweens too.
  Tween::ScaleTo(popUp, {2, 2}, TweenParams{.duration = 1, .delay = 2, .onComplete = done});
  Tween::FadeTo(popUp, 0, TweenParams{.duration = 1, .onComplete = done});
  // Writes nothing to the object but is tied to it, and so counts among the tweens that Stop ends.
  Tween::ValueTo(popUp, 0, 1, TweenParams{.duration = 1, .onComplete = done}, [](float) {});
  Tween::ScaleTo(child, {2, 2}, TweenParams{.duration = 1, .onComplete = done});
  Tween::ScaleTo(bystander, {2, 2}, TweenParams{.duration = 1, .onComplete = done});
  Step(30);
  const Vector3 stoppedAt = popUp.transform().position();
  // Without the second argument only the object's own tweens end; the child's goes on.
  Tween::Stop(popUp);
  EXPECT_FALSE(Tween::IsTweening(popUp));
  EXPECT_TRUE(Tween::IsTweening(child));
  // Brings the total to 2.5 s, past the delay of 2 s, so a scale tween that had survived would
  // show in the scale below.
  Step(120);
  EXPECT_EQ(popUp.transform().position(), stoppedAt);
  EXPECT_EQ(popUp.transform().localScale, Vector3::one());
  EXPECT_EQ(completed, 2);  // the child's and the bystander's

  Tween::ScaleTo(popUp, {3, 3}, TweenParams{.duration = 1});
  Tween::ScaleTo(child, {3, 3}, TweenParams{.duration = 1});
  // With true the stop reaches down to the children.
  Tween::Stop(popUp, true);
  EXPECT_FALSE(Tween::IsTweening(child));
}

TEST_F(TweenTest, StopByHandleEndsJustThatTween) {
  GameObject& g = Make("G");
  TweenHandle move = Tween::MoveTo(g, Vector3{1, 0, 0}, TweenParams{.duration = 1});
  TweenHandle scale = Tween::ScaleTo(g, {2, 2}, TweenParams{.duration = 1});
  EXPECT_TRUE(Tween::IsRunning(move));
  Tween::Stop(move);
  EXPECT_FALSE(Tween::IsRunning(move));
  EXPECT_TRUE(Tween::IsRunning(scale));
  Step(60);
  // Stopped before any frame ran, so the move never left the origin.
  EXPECT_EQ(g.transform().position(), Vector3::zero());
  EXPECT_EQ(g.transform().localScale, (Vector3{2, 2, 1}));
  // A handle kept after its tween has finished reports false, as one that was stopped does.
  EXPECT_FALSE(Tween::IsRunning(scale));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  GameObject& g = Make("Doomed");
  auto* tint = g.AddComponent<Tint>();
  GameObject& keeper = Make("Keeper");
  auto* lone = keeper.AddComponent<Tint>();
  int calls = 0;
  Tween::MoveTo(g, Vector3{1, 0, 0}, TweenParams{.duration = 1, .onComplete = [&] { ++calls; }});
  Tween::FadeTo(*tint, 0, TweenParams{.duration = 1, .onComplete = [&] { ++calls; }});
  Tween::ValueTo(g, 0, 1, TweenParams{.duration = 1, .onComplete = [&] { ++calls; }}, [&](float) { ++calls; });
  // Tied to the component alone: its object keeper lives on, yet the tween must end once the
  // component is gone.
  Tween::FadeTo(*lone, 0, TweenParams{.duration = 1, .onComplete = [&] { ++calls; }});
  Step(10);
  calls = 0;
  Destroy(&g);
  Destroy(lone);
  Step(1);  // destruction takes effect at the end of this frame
  // The value tween's update may still be called in the frame where the destruction takes effect,
  // so counting starts after that frame.
  calls = 0;
  Step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens_->runningCount(), 0u);
}

TEST_F(TweenTest, ATweenStandsStillWhileItsObjectIsInactive) {
  GameObject& page = Make("Page");
  GameObject& button = Make("Button", &page);
  Tween::ScaleTo(button, {2, 2}, TweenParams{.duration = 1, .ease = EaseType::linear});
  Step(30);
  // Switches off the parent, not the button, so being inactive through an ancestor has to count as
  // well.
  page.SetActive(false);
  Step(120);
  EXPECT_NEAR(button.transform().localScale.x, 1.5f, 1e-3);
  page.SetActive(true);
  // Only the missing half second is left to run; the two seconds spent inactive are not caught up.
  Step(30);
  EXPECT_EQ(button.transform().localScale, (Vector3{2, 2, 1}));
}

TEST_F(TweenTest, AValueTweenWithoutAnObjectEndsWithItsScene) {
  engine_->RegisterScene("Menu", [](Scene&) {});
  engine_->RegisterScene("Race", [](Scene&) {});
  engine_->LoadSceneNow("Menu");
  int updates = 0;
  TweenHandle h = Tween::ValueTo(0, 1, TweenParams{.duration = 5}, [&](float) { ++updates; });
  Step(10);
  // One update for each frame, and none from the call that made the tween.
  EXPECT_EQ(updates, 10);
  engine_->LoadSceneNow("Race");
  // Ended by the scene change itself, before another frame has run.
  EXPECT_FALSE(Tween::IsRunning(h));
  Step(10);
  EXPECT_EQ(updates, 10);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  GameObject& g = Make("Thrower");
  int completed = 0;
  Tween::ScaleTo(g, {2, 2},
                 TweenParams{.duration = 0.5f,
                             .onComplete = [&] { ++completed; },
                             .onUpdate =
                                 [](float t) {
                                   // Thrown with the tween already under way; neither the end
                                   // value nor the completion callback may be lost through it.
                                   if (t > 0.5f) throw std::runtime_error("bad update");
                                 }});
  Step(30);
  EXPECT_TRUE(Logged("bad update"));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(g.transform().localScale, (Vector3{2, 2, 1}));
}

TEST_F(TweenTest, CallbacksMayStartTheNextTween) {
  // The icon pops down and up by chaining, as delayed calls do in the race.
  GameObject& icon = Make("iconHolder");
  int pops = 0;
  // Declared together because each refers to the other. Every call to down copies up into the
  // parameters, so up must be assigned before down() first runs; an empty function copied there
  // would break the chain.
  std::function<void()> down, up;
  down = [&] {
    Tween::ScaleTo(icon, {0, 0}, TweenParams{.duration = 0.2f, .ease = EaseType::linear, .onComplete = up});
  };
  up = [&] {
    ++pops;
    // The third pop starts nothing, which ends the chain after 60 frames: three shrinks and two
    // growths of 12 frames each.
    if (pops < 3)
      Tween::ScaleTo(icon, {0.3f, 0.3f}, TweenParams{.duration = 0.2f, .ease = EaseType::linear, .onComplete = down});
  };
  down();
  Step(12);
  EXPECT_EQ(icon.transform().localScale, (Vector3{0, 0, 1}));
  Step(12);
  // The growth began inside the callback on frame 12 and is done on frame 24, so chaining loses no
  // frame.
  EXPECT_EQ(icon.transform().localScale, (Vector3{0.3f, 0.3f, 1}));
  Step(100);
  EXPECT_EQ(pops, 3);
  EXPECT_FALSE(Tween::IsTweening(icon));
}

TEST_F(TweenTest, WithoutAModuleTweensLogAnErrorAndDoNothing) {
  // From here on the Tween calls have no module to work with.
  tweens_.reset();
  GameObject& g = Make("Lonely");
  // With a module, a duration of 0 would move the object at once, so the unchanged position below
  // shows that the request was dropped.
  TweenHandle h = Tween::MoveTo(g, Vector3{1, 1, 0}, TweenParams{.duration = 0});
  EXPECT_FALSE(h);
  EXPECT_TRUE(Logged("without a TweenModule"));
  EXPECT_EQ(g.transform().position(), Vector3::zero());
  EXPECT_FALSE(Tween::IsTweening(g));
  // The engine must still get through a frame after the module has been destroyed.
  Step(1);
}

}  // namespace
