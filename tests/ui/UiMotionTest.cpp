/*
 * Steps the UI animation components at sixty frames a second and checks scale, position, alpha and
 * label text against the time passed. A test usually builds an inactive page, wires the
 * component's fields and then activates the page, because the animations start from those fields
 * as they are enabled. Many tests close a page part-way and reopen it: closing must restore the
 * resting look and cancel delayed work, so that the next opening starts afresh. A time scale of 0
 * separates animations that run on game time from those on real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"
#include "ui/CrossFade.hpp"
#include "ui/LoadingDotsAnim.hpp"
#include "ui/MoveFromScript.hpp"
#include "ui/MoveMe.hpp"
#include "ui/PingPong.hpp"
#include "ui/RandomButtonsTween.hpp"
#include "ui/ScaleMe.hpp"
#include "ui/ScaleUI.hpp"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A frame either way: a tween made in one frame first moves in the next.
constexpr double kSlack = 1.5 * kFrame;

// Holds the tween module the animations depend on. It is created from the running engine, and is
// released after the engine's shutdown but before the base fixture is torn down, so objects going
// away can still reach their tweens.
class UiMotion : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
  }
  void TearDown() override {
    engine_->Shutdown();
    tweens_.reset();
    engine::Time::timeScale = 1.0f;
    EngineFixture::TearDown();
  }

  // An inactive page, so components can be wired before their OnEnable runs.
  GameObject& Page() { return scene().CreateObject("Page", nullptr, false); }
  // The child is created active, but it stays inactive in effect until its page is opened.
  GameObject& Child(GameObject& page, const std::string& name) { return scene().CreateObject(name, &page.transform()); }
  // The buttons keep the default scale of one, which the tests take as their resting size.
  std::vector<engine::Ref<GameObject>> Buttons(GameObject& page, int count) {
    std::vector<engine::Ref<GameObject>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(&Child(page, "Button" + std::to_string(i)));
    return out;
  }
  // Exceptions and errors logged so far (thrown from a callback, a missing tween module, ...).
  int Failures() const {
    return static_cast<int>(std::count_if(logLines_.begin(), logLines_.end(), [](const auto& line) {
      return line.first == engine::LogType::Exception || line.first == engine::LogType::Error;
    }));
  }
  // Seconds since frame 0, on the assumption that each frame lasts kFrame. Taking time from the
  // frame count avoids adding up rounding errors.
  double Now() const { return static_cast<double>(engine::Time::frameCount) * kFrame; }

  // Seconds after `from` (frame count) at which `grown` first holds.
  template <typename Pred>
  double FirstTime(int maxFrames, Pred grown) {
    // Steps before it tests, so the shortest answer is one frame. It stops on the frame where the
    // condition holds, so a second call measures from there; -1 means it did not happen in time
    // and fails the callers' checks.
    const int from = engine::Time::frameCount;
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (grown()) return static_cast<double>(engine::Time::frameCount - from) * kFrame;
    }
    return -1;
  }

  std::unique_ptr<engine::TweenModule> tweens_;
};

// ------------------------------------------------------------------ pop-in

TEST_F(UiMotion, ScaleMeStaggersFourButtonsAtFifthsOfASecondAndEachGrowsForHalfASecond) {
  // Button i starts at 0.2 × (i + 1) s, so the fourth starts at 0.8 s and is done at 1.3 s, within
  // the 90 frames (1.5 s) watched below.
  GameObject& page = Page();
  auto buttons = Buttons(page, 4);
  auto* pop = page.AddComponent<ScaleMe>();
  pop->buttons = buttons;
  page.SetActive(true);
  for (auto& b : buttons) EXPECT_EQ(b->transform().localScale.x, 0.0f) << "hidden at once";

  // -1 means not seen yet, so the first frame that meets the condition is the one kept.
  std::vector<double> started(4, -1), finished(4, -1);
  for (int frame = 1; frame <= 90; ++frame) {
    Step();
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector3 s = buttons[i]->transform().localScale;
      if (started[i] < 0 && s.x > 0) started[i] = frame * kFrame;
      // The comparison is exact on purpose: the tween must land on 1 and not merely come close,
      // and both axes must arrive together.
      if (started[i] >= 0 && finished[i] < 0 && s.x == 1.0f && s.y == 1.0f) finished[i] = frame * kFrame;
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(started[i], 0.2 * static_cast<double>(i + 1), kSlack) << "button " << i;
    EXPECT_NEAR(finished[i] - started[i], 0.5, kSlack) << "button " << i;
    EXPECT_EQ(buttons[i]->transform().localScale.z, 1.0f) << "z is not part of the pop-in";
  }
}

TEST_F(UiMotion, ScaleMePopInOvershootsWithItsBackEasing) {
  GameObject& page = Page();
  auto buttons = Buttons(page, 1);
  page.AddComponent<ScaleMe>()->buttons = buttons;
  page.SetActive(true);
  float peak = 0;
  // One second covers the 0.2 s wait and the 0.5 s growth. The peak is collected along the way
  // because the overshoot is gone by the end.
  for (int i = 0; i < 60; ++i) {
    Step();
    peak = std::max(peak, buttons[0]->transform().localScale.x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_EQ(buttons[0]->transform().localScale.x, 1.0f);
}

TEST_F(UiMotion, ScaleUiAnimatesWhileTheGameIsPausedAndScaleMeDoesNot) {
  GameObject& realPage = Page();
  auto realButtons = Buttons(realPage, 2);
  realPage.AddComponent<ScaleUI>()->buttons = realButtons;
  GameObject& gamePage = Page();
  auto gameButtons = Buttons(gamePage, 2);
  gamePage.AddComponent<ScaleMe>()->buttons = gameButtons;

  // Time is stopped before either page opens, so the delays as well as the growth are put to the
  // test.
  engine::Time::timeScale = 0;
  realPage.SetActive(true);
  gamePage.SetActive(true);
  // Longer than the pop-in needs: the second button starts at 0.4 s and is done at 0.9 s.
  RunSeconds(1.5);
  for (auto& b : realButtons) EXPECT_EQ(b->transform().localScale, Vector3::one());
  for (auto& b : gameButtons) EXPECT_EQ(b->transform().localScale.x, 0.0f);

  engine::Time::timeScale = 1;
  // The paused pop-in was held and not lost: once time runs again it plays through to full size.
  RunSeconds(1.5);
  for (auto& b : gameButtons) EXPECT_EQ(b->transform().localScale, Vector3::one());
}

TEST_F(UiMotion, ScaleUiGrowsButtonsToTheSizeTheyHadWhenThePageOpened) {
  GameObject& page = Page();
  auto buttons = Buttons(page, 1);
  // An uneven size tells growing back to the button's own scale from growing to one.
  buttons[0]->transform().localScale = {0.8f, 1.5f, 1.0f};
  page.AddComponent<ScaleUI>()->buttons = buttons;
  page.SetActive(true);
  RunSeconds(1.0);
  EXPECT_EQ(buttons[0]->transform().localScale, (Vector3{0.8f, 1.5f, 1.0f}));
}

// Closing a page half-way through its pop-in and reopening it must still end with full-size buttons.
TEST_F(UiMotion, PopInsClosedMidWayEndAtFullSizeWhenThePageReopens) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "ScaleUI" : "ScaleMe");
    GameObject& page = Page();
    auto buttons = Buttons(page, 3);
    if (realTime)
      page.AddComponent<ScaleUI>()->buttons = buttons;
    else
      page.AddComponent<ScaleMe>()->buttons = buttons;
    page.SetActive(true);
    RunSeconds(0.3);  // first button growing, the others still waiting at zero
    page.SetActive(false);
    for (auto& b : buttons) EXPECT_EQ(b->transform().localScale, Vector3::one()) << "at rest while closed";

    page.SetActive(true);
    for (auto& b : buttons) EXPECT_EQ(b->transform().localScale.x, 0.0f) << "the pop-in starts over";
    // Counted from the reopening. A tween left from the first opening, already 0.3 s old, would
    // show the third button after about 0.3 s instead of 0.6.
    const double third = FirstTime(120, [&] { return buttons[2]->transform().localScale.x > 0; });
    EXPECT_NEAR(third, 0.6, kSlack) << "no leftover tween starts early";
    RunSeconds(1.0);
    for (auto& b : buttons) EXPECT_EQ(b->transform().localScale, Vector3::one());
  }
}

// ------------------------------------------------------------------ staggered entrance

struct EntranceCase {
  // Shown in the failure trace, as all the cases share one test body.
  const char* name;
  TweenType type;
  MoveAxis axis;
};

TEST_F(UiMotion, MoveMeBringsElementsInOneAfterAnotherFromTheOffsetOrFromNothing) {
  const EntranceCase cases[] = {
      {"slide x", TweenType::movable, MoveAxis::X},
      {"slide y", TweenType::movable, MoveAxis::Y},
      {"grow", TweenType::scalable, MoveAxis::X},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& page = Page();
    auto elements = Buttons(page, 2);
    elements[0]->transform().localPosition = {10, 20, 0};
    elements[1]->transform().localPosition = {30, 40, 0};
    auto* move = page.AddComponent<MoveMe>();
    move->tweenTypee = c.type;
    move->axis = c.axis;
    // These are positions to start from, not distances: the element at (10, 20) starts at (-300,
    // 20), not (-290, 20). Both are set in every case, so using the wrong axis would show.
    move->x = -300;
    move->y = 500;
    move->time = 0.5f;
    move->button = elements;
    page.SetActive(true);

    const Vector3 p0 = elements[0]->transform().localPosition;
    const Vector3 s0 = elements[0]->transform().localScale;
    if (c.type == TweenType::scalable) {
      EXPECT_EQ(s0.x, 0.0f);
      EXPECT_EQ(s0.y, 0.0f);
      EXPECT_EQ(p0, (Vector3{10, 20, 0}));
    } else if (c.axis == MoveAxis::X) {
      EXPECT_EQ(p0, (Vector3{-300, 20, 0}));
    } else {
      EXPECT_EQ(p0, (Vector3{10, 500, 0}));
    }
    // Tells whether an element has left its starting state. A growing element does not change
    // position, so its scale is checked instead.
    auto away = [&](GameObject& e, Vector3 start) {
      if (c.type == TweenType::scalable) return e.transform().localScale.x > 0.0f;
      return !(e.transform().localPosition == start);
    };
    // Read before any frame runs, while the second element still waits at its start.
    const Vector3 start1 = elements[1]->transform().localPosition;
    const double first = FirstTime(60, [&] { return away(*elements[0], p0); });
    EXPECT_NEAR(first, 0.2, kSlack);
    const double second = FirstTime(60, [&] { return away(*elements[1], start1); });
    // The second search began where the first ended, so the two are added to give the time since
    // the page opened: 0.2 + 0.2 = 0.4 s.
    EXPECT_NEAR(first + second, 0.4, kSlack);
    RunSeconds(0.6);
    EXPECT_EQ(elements[0]->transform().localPosition, (Vector3{10, 20, 0}));
    EXPECT_EQ(elements[1]->transform().localPosition, (Vector3{30, 40, 0}));
    EXPECT_EQ(elements[1]->transform().localScale, Vector3::one());
  }
}

TEST_F(UiMotion, MoveMeLogsOnDisableAndTheXAxisAndPutsTheFirstElementBackWhereItStood) {
  GameObject& page = Page();
  auto elements = Buttons(page, 2);
  elements[0]->transform().localPosition = {10, 20, 0};
  auto* move = page.AddComponent<MoveMe>();
  move->tweenTypee = TweenType::movable;
  move->axis = MoveAxis::X;
  move->x = -300;
  move->y = 77;
  move->time = 0.5f;
  move->button = elements;
  page.SetActive(true);
  // At 0.3 s the first element has been moving for 0.1 s, while the second, due at 0.4 s, still
  // waits at the offset. Closing has to put both back.
  RunSeconds(0.3);  // first element on its way
  page.SetActive(false);
  EXPECT_TRUE(Logged("OnDisable"));
  EXPECT_TRUE(Logged("axisIsX"));
  EXPECT_EQ(elements[0]->transform().localPosition, (Vector3{10, 20, 0}));
  EXPECT_EQ(elements[1]->transform().localPosition, Vector3{}) << "the second element is back at its place too";

  // Reopened, it slides in from the offset again and settles where it belongs.
  page.SetActive(true);
  // Closing restored the resting place, so the slide can read it again. Had it been read
  // mid-slide, the element would settle short of (10, 20).
  EXPECT_EQ(elements[0]->transform().localPosition, (Vector3{-300, 20, 0}));
  RunSeconds(1.0);
  EXPECT_EQ(elements[0]->transform().localPosition, (Vector3{10, 20, 0}));
}

TEST_F(UiMotion, MoveMeLogsOnlyOnDisableForOtherModesAndCopesWithNoElements) {
  GameObject& page = Page();
  auto* move = page.AddComponent<MoveMe>();
  move->tweenTypee = TweenType::movable;
  move->axis = MoveAxis::Y;
  page.SetActive(true);
  page.SetActive(false);
  EXPECT_TRUE(Logged("OnDisable"));
  // The prefix matches a message for any axis. The log keeps its lines for the whole test, so this
  // has to come before the X run below.
  EXPECT_FALSE(Logged("axisIs"));

  move->axis = MoveAxis::X;
  page.SetActive(true);
  page.SetActive(false);
  EXPECT_TRUE(Logged("axisIsX")) << "logged even without a first element";
}

// ------------------------------------------------------------------ slide-in

TEST_F(UiMotion, MoveFromScriptSlidesAlongXFromMinusThousandToTheTargetAfterADelay) {
  GameObject& panel = Page();
  panel.transform().localPosition = {5, 42, 3};
  auto* slide = panel.AddComponent<MoveFromScript>();
  slide->moveAxis = moveFromAxis::X;
  slide->moveTo = 0;
  panel.SetActive(true);
  // The moving axis jumps to -1000 at once and y is kept, but z goes from 3 to 0 although it is
  // not the axis chosen.
  EXPECT_EQ(panel.transform().localPosition, (Vector3{-1000, 42, 0}));

  // Stops one frame short of the 0.1 s delay.
  RunSeconds(0.1 - kFrame);
  EXPECT_EQ(panel.transform().localPosition.x, -1000.0f) << "still waiting";
  RunSeconds(0.1);
  EXPECT_LT(panel.transform().localPosition.x, -1000.0f) << "the back easing first pulls away";
  // By now about 0.68 s have passed, enough for the delay and the whole slide, so the end position
  // can be compared exactly.
  RunSeconds(0.5);
  EXPECT_EQ(panel.transform().localPosition, (Vector3{0, 42, 0}));
}

TEST_F(UiMotion, MoveFromScriptSlidesAlongYOrZTheSameWay) {
  struct Case {
    moveFromAxis axis;
    Vector3 placed;
    Vector3 ends;
  };
  // Z is cleared when Y moves, as it is for X. When Z itself is the axis it starts at -1000 like
  // the others and ends at moveTo.
  const Case cases[] = {
      {moveFromAxis::Y, {5, -1000, 0}, {5, 12, 0}},
      {moveFromAxis::Z, {5, 42, -1000}, {5, 42, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    GameObject& panel = Page();
    panel.transform().localPosition = {5, 42, 3};
    auto* slide = panel.AddComponent<MoveFromScript>();
    slide->moveAxis = c.axis;
    slide->moveTo = 12;
    panel.SetActive(true);
    EXPECT_EQ(panel.transform().localPosition, c.placed);
    RunSeconds(0.7);
    EXPECT_EQ(panel.transform().localPosition, c.ends);
  }
}

TEST_F(UiMotion, MoveFromScriptReshownMidSlideStartsAgainFromMinusThousand) {
  GameObject& panel = Page();
  // The axis is left at its default, which the checks on x below show to be X.
  panel.AddComponent<MoveFromScript>()->moveTo = 250;
  panel.SetActive(true);
  RunSeconds(0.45);
  panel.SetActive(false);
  panel.SetActive(true);
  // Three frames are 0.05 s, inside the new 0.1 s delay, so any movement here could only come from
  // the old slide.
  Step(3);
  EXPECT_EQ(panel.transform().localPosition.x, -1000.0f) << "the old slide does not resume";
  RunSeconds(0.7);
  EXPECT_EQ(panel.transform().localPosition.x, 250.0f);
}

// ------------------------------------------------------------------ pulse

TEST_F(UiMotion, PingPongPulsesByItsFactorsForEverAfterStartAfter) {
  GameObject& badge = Page();
  // Uneven, so that factors can be told from fixed sizes: growing by 1.3 takes x from 2 to 2.6 and
  // y from 1 to 1.3, and x stays twice y throughout.
  badge.transform().localScale = {2, 1, 1};
  auto* pulse = badge.AddComponent<PingPong>();
  pulse->startAfter = 0.5f;
  // Linear easing does not overshoot, so the highest and lowest values seen are the true ends of
  // the pulse.
  pulse->effectType = engine::EaseType::linear;
  badge.SetActive(true);

  RunSeconds(0.5 - kFrame);
  EXPECT_EQ(badge.transform().localScale, (Vector3{2, 1, 1})) << "waits startAfter";
  float maxX = 0, minX = 10;
  for (int i = 0; i < 150; ++i) {  // 2.5 s: four full round trips of 0.6 s
    Step();
    maxX = std::max(maxX, badge.transform().localScale.x);
    minX = std::min(minX, badge.transform().localScale.x);
    EXPECT_NEAR(badge.transform().localScale.y * 2.0f, badge.transform().localScale.x, 1e-4f);
    EXPECT_EQ(badge.transform().localScale.z, 1.0f);
  }
  EXPECT_NEAR(maxX, 2.6f, 0.02f);
  EXPECT_NEAR(minX, 2.0f, 0.02f);
  EXPECT_TRUE(engine::Tween::IsTweening(badge)) << "still pulsing";
}

TEST_F(UiMotion, PingPongReshownRestartsFromItsRestScaleInsteadOfCompounding) {
  GameObject& badge = Page();
  auto* pulse = badge.AddComponent<PingPong>();
  pulse->startAfter = 0.2f;
  badge.SetActive(true);
  // 0.2 s of waiting and then 0.15 s of the 0.3 s way up, so the badge is closed at an in-between
  // size.
  RunSeconds(0.35);  // half-way up
  EXPECT_GT(badge.transform().localScale.x, 1.05f);
  badge.SetActive(false);
  EXPECT_EQ(badge.transform().localScale, Vector3::one());

  badge.SetActive(true);
  RunSeconds(0.2 - kFrame);
  EXPECT_EQ(badge.transform().localScale, Vector3::one()) << "startAfter counts again";
  float peak = 0;
  for (int i = 0; i < 90; ++i) {
    Step();
    peak = std::max(peak, badge.transform().localScale.x);
  }
  // Had the in-between size of about 1.15 been taken as the new resting scale, the peak would be
  // near 1.15 × 1.3 = 1.5.
  EXPECT_NEAR(peak, 1.3f, 0.02f);
}

// ------------------------------------------------------------------ random breathing

TEST_F(UiMotion, RandomButtonsTweenWithOneButtonAlwaysPicksItAndBreathesIt) {
  GameObject& page = Page();
  auto buttons = Buttons(page, 1);
  auto* breathe = page.AddComponent<RandomButtonsTween>();
  breathe->buttons = buttons;
  for (int round = 0; round < 5; ++round) {
    // Not a valid index for one button, so the 0 expected after opening must come from a new draw
    // and not from an old value.
    breathe->randomNum = 7;
    page.SetActive(true);
    EXPECT_EQ(breathe->randomNum, 0);
    // A breath takes about 0.35 s each way, so this lands near its top and the next wait near its
    // bottom. The tolerance covers being a frame or so away from the turn.
    RunSeconds(0.35);
    EXPECT_NEAR(buttons[0]->transform().localScale.x, 1.1f, 0.005f);
    EXPECT_NEAR(buttons[0]->transform().localScale.y, 1.1f, 0.005f);
    RunSeconds(0.35);
    EXPECT_NEAR(buttons[0]->transform().localScale.x, 1.0f, 0.005f) << "and back";
    RunSeconds(0.2);
    page.SetActive(false);
    // Closing must restore exactly one, without tolerance, or the small differences could carry
    // over into the next round.
    EXPECT_EQ(buttons[0]->transform().localScale, Vector3::one());
    EXPECT_FALSE(engine::Tween::IsTweening(*buttons[0]));
  }
}

TEST_F(UiMotion, RandomButtonsTweenBreathesOnlyTheButtonItDrew) {
  // A fixed seed makes the draws repeatable, so the check that all three buttons come up within 30
  // rounds does not fail by chance.
  engine::Random::Seed(1234);
  GameObject& page = Page();
  auto buttons = Buttons(page, 3);
  auto* breathe = page.AddComponent<RandomButtonsTween>();
  breathe->buttons = buttons;
  std::set<int> drawn;
  for (int round = 0; round < 30; ++round) {
    page.SetActive(true);
    ASSERT_GE(breathe->randomNum, 0);
    ASSERT_LT(breathe->randomNum, 3);
    drawn.insert(breathe->randomNum);
    // A tenth of a second is enough for the drawn button to be visibly larger.
    Step(6);
    // Compares two truths: the drawn button must be above its resting size, and the other two must
    // not be.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->transform().localScale.x > 1.0f, i == breathe->randomNum);
    page.SetActive(false);
  }
  EXPECT_EQ(drawn.size(), 3u) << "every button gets its turn";
}

TEST_F(UiMotion, RandomButtonsTweenWithoutButtonsDoesNothing) {
  GameObject& page = Page();
  page.AddComponent<RandomButtonsTween>();
  page.SetActive(true);
  // With no buttons there is no index to draw. The frames after opening give a delayed error time
  // to show up in the log.
  Step(3);
  page.SetActive(false);
  EXPECT_EQ(Failures(), 0);
}

// ------------------------------------------------------------------ fading

TEST_F(UiMotion, CrossFadeLoopsWithAPeriodOfOneAndAHalfSeconds) {
  GameObject& label = Page();
  auto* text = label.AddComponent<engine::Text>("Tap to start");
  auto* fade = label.AddComponent<CrossFade>();
  fade->loop = true;
  label.SetActive(true);
  EXPECT_EQ(text->color.a, 0.0f) << "hidden at once";

  // A moment since the label was shown, and the alpha expected then.
  struct Sample {
    double at;
    float alpha;
  };
  // Fade in 0.5-1.0, visible until 1.5, fade out 1.5-2.0, fade in 2.0-2.5, visible until 3.0, ...
  const Sample timeline[] = {{0.25, 0.0f}, {0.75, 0.5f}, {1.05, 1.0f}, {1.45, 1.0f}, {1.75, 0.5f}, {2.0, 0.0f},
                             {2.25, 0.5f}, {2.55, 1.0f}, {2.95, 1.0f}, {3.25, 0.5f}, {3.5, 0.0f},  {3.75, 0.5f}};
  for (const auto& s : timeline) {
    // Waits for the difference to the next moment and not a fixed length, so whole-frame rounding
    // in one wait does not shift later samples.
    RunSeconds(s.at - Now());
    // A fade covers 1 in 0.5 s, about 0.033 a frame, so the tolerance allows for two frames.
    EXPECT_NEAR(text->color.a, s.alpha, 0.07f) << "at " << s.at << " s";
  }
}

TEST_F(UiMotion, CrossFadeWithoutLoopFadesInOnceInRealTime) {
  GameObject& label = Page();
  auto* image = label.AddComponent<engine::Image>();
  auto* fade = label.AddComponent<CrossFade>();
  label.SetActive(true);
  // The component found its target by itself; the test did not assign one.
  EXPECT_EQ(fade->thisImg.get(), image);
  EXPECT_EQ(fade->thisText.get(), nullptr);
  EXPECT_EQ(image->color.a, 0.0f);
  // The half-second wait passes at normal speed, so the pause that follows tests the fade and not
  // the delay before it.
  RunSeconds(0.55);
  engine::Time::timeScale = 0;  // paused right after the fade began
  RunSeconds(0.55);
  EXPECT_EQ(image->color.a, 1.0f);
  engine::Time::timeScale = 1;
  // Two full periods of the looping version, ample time for an unwanted fade out to appear.
  RunSeconds(3.0);
  EXPECT_EQ(image->color.a, 1.0f) << "no fade out without loop";
}

TEST_F(UiMotion, CrossFadeUsesTheTextWhenTheObjectHasBoth) {
  GameObject& label = Page();
  auto* image = label.AddComponent<engine::Image>();
  auto* text = label.AddComponent<engine::Text>("Go");
  label.AddComponent<CrossFade>();
  label.SetActive(true);
  // When both are present the text is faded, and the image keeps its full alpha.
  EXPECT_EQ(text->color.a, 0.0f);
  EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(UiMotion, CrossFadeHiddenAndShownAgainRunsOneCycleFromTheStart) {
  GameObject& label = Page();
  auto* text = label.AddComponent<engine::Text>("Tap");
  auto* fade = label.AddComponent<CrossFade>();
  fade->loop = true;
  label.SetActive(true);
  RunSeconds(1.6);  // fading out
  label.SetActive(false);
  EXPECT_EQ(text->color.a, 1.0f) << "back to visible while hidden";
  RunSeconds(0.7);  // the old cycle's delayed calls would fire in here

  label.SetActive(true);
  EXPECT_EQ(text->color.a, 0.0f);
  // Just short of the 0.5 s wait that a new cycle begins with.
  RunSeconds(0.45);
  EXPECT_EQ(text->color.a, 0.0f) << "nothing left over fades it in early";
  RunSeconds(0.6);
  EXPECT_NEAR(text->color.a, 1.0f, 0.001f);
  // 1.45 s after the label was shown again, just before this cycle's own fade out is due at 1.5 s.
  RunSeconds(0.4);
  EXPECT_NEAR(text->color.a, 1.0f, 0.001f) << "one cycle only: no early fade out";
}

TEST_F(UiMotion, CrossFadeSwitchedOffWhileShownFadesBackIn) {
  GameObject& label = Page();
  auto* text = label.AddComponent<engine::Text>("Tap");
  auto* fade = label.AddComponent<CrossFade>();
  fade->loop = true;
  label.SetActive(true);
  RunSeconds(0.2);
  // Switches off the component while its object stays active, still inside the opening wait with
  // alpha at 0. Without a fade back the label would remain invisible.
  fade->SetEnabled(false);
  EXPECT_EQ(text->color.a, 0.0f);
  // Half of the 0.5 s fade, hence an alpha near 0.5.
  RunSeconds(0.25);
  EXPECT_NEAR(text->color.a, 0.5f, 0.07f);
  RunSeconds(0.3);
  EXPECT_EQ(text->color.a, 1.0f);
  RunSeconds(1.5);
  EXPECT_EQ(text->color.a, 1.0f) << "the pending cycle was cancelled";
}

TEST_F(UiMotion, CrossFadeWithNothingToFadeDoesNothing) {
  GameObject& empty = Page();
  auto* fade = empty.AddComponent<CrossFade>();
  fade->loop = true;
  empty.SetActive(true);
  // Longer than one period, so every phase of the loop gets a chance to run without a target.
  RunSeconds(2.0);
  empty.SetActive(false);
  EXPECT_EQ(Failures(), 0);
}

// ------------------------------------------------------------------ loading label

TEST_F(UiMotion, LoadingLabelGainsADotEveryFifthOfASecondHoldsAndStartsOver) {
  GameObject& screen = Page();
  auto* text = screen.AddComponent<engine::Text>("");
  auto* dots = screen.AddComponent<LoadingDotsAnim>();
  dots->LoadingText = text;
  screen.SetActive(true);

  struct Change {
    int frame;
    std::string text;
  };
  std::vector<Change> changes;
  std::string last = text->text;
  // One cycle is 0.2 s for each of three dots and then a 0.4 s hold, 1 s in all. 140 frames (2.3
  // s) therefore contain the eight changes expected below.
  for (int frame = 1; frame <= 140; ++frame) {
    Step();
    // Updates `last` while storing the change, so a text that stays the same is recorded once.
    if (text->text != last) changes.push_back({frame, last = text->text});
  }
  const std::vector<std::string> expected = {"Loading", "Loading.", "Loading..", "Loading...",
                                             "Loading", "Loading.", "Loading..", "Loading..."};
  ASSERT_GE(changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(changes[i].text, expected[i]) << i;
  EXPECT_LE(changes[0].frame, 2) << "at once (after the zero wait)";
  // Change 4 is left out, as it follows the longer hold and is checked by itself.
  for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u})
    EXPECT_NEAR((changes[i].frame - changes[i - 1].frame) * kFrame, 0.2, kSlack) << i;
  EXPECT_NEAR((changes[4].frame - changes[3].frame) * kFrame, 0.4, kSlack) << "holds the three dots";
}

TEST_F(UiMotion, LoadingLabelFollowsGameTimeAndStartsOverWhenShownAgain) {
  GameObject& screen = Page();
  auto* text = screen.AddComponent<engine::Text>("");
  auto* dots = screen.AddComponent<LoadingDotsAnim>();
  dots->LoadingText = text;
  screen.SetActive(true);
  RunSeconds(0.1);
  EXPECT_EQ(text->text, "Loading");
  engine::Time::timeScale = 0;
  RunSeconds(1.0);
  EXPECT_EQ(text->text, "Loading") << "frozen with the game";
  engine::Time::timeScale = 1;
  // About 0.65 s of game time in total: the dots came at 0.2, 0.4 and 0.6 s, and the restart is
  // not due until 1 s. The paused second does not count.
  RunSeconds(0.55);
  EXPECT_EQ(text->text, "Loading...");

  screen.SetActive(false);
  screen.SetActive(true);
  Step(2);
  EXPECT_EQ(text->text, "Loading");
  // Past the first dot at 0.2 s and before the second at 0.4 s. An old cycle still running would
  // write the label out of step with the new one.
  RunSeconds(0.25);
  EXPECT_EQ(text->text, "Loading.") << "one cycle, not two";
}

TEST_F(UiMotion, SpinnerTurnsClockwiseAtFiveHundredDegreesPerSecondOfGameTime) {
  GameObject& screen = Page();
  GameObject& spinner = Child(screen, "Spinner");
  auto* dots = screen.AddComponent<LoadingDotsAnim>();
  // LoadingText is left unset here: the spinner has to turn without a label.
  dots->rotator = &spinner;
  screen.SetActive(true);
  Step();  // Start
  const float before = spinner.transform().eulerAngles().z;
  RunSeconds(1.0);
  // The plain difference is used, so the angle read back has to run on below zero and must not
  // wrap into 0 to 360.
  EXPECT_NEAR(spinner.transform().eulerAngles().z - before, -500.0f, 0.5f);
  engine::Time::timeScale = 0.5f;
  RunSeconds(1.0);
  // Measured from the same start: 500 degrees from the first second and 250 from the one at half
  // speed.
  EXPECT_NEAR(spinner.transform().eulerAngles().z - before, -750.0f, 0.5f);
}

}  // namespace
