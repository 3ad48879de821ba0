/*
 * Drives the log silencer and two frame-rate counters through a running engine and checks what the
 * user would see: text on stderr, or a label. The silencing tests print one line of each kind and
 * capture stderr before and after the discarding handler is in place. The frame-rate tests advance
 * the clock by a chosen frame length, so the expected numbers follow from arithmetic. Both
 * fixtures shut the engine down first, then put back the process-wide state they changed, the log
 * handler or the time scale, so that it does not leak into later tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"
#include "ui/DisableDebugLogs.hpp"
#include "ui/FPSHUD.hpp"
#include "ui/FramesPerSec.hpp"
#include "ui/NullLogHandler.hpp"

using namespace game;
using engine::GameObject;
using engine::Log;

namespace {

// ------------------------------------------------------------------ log silencing

class DiagnosticsSilencer : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine_->RegisterScene("Menu", [](engine::Scene& s) { s.CreateObject("MenuRoot"); });
  }
  void TearDown() override {
    engine_->Shutdown();
    Log::SetHandler(nullptr);  // the silencer is one-way; later tests need the default output back
    EngineFixture::TearDown();
  }

  // What the log prints to stderr for one line of each kind.
  static std::string Printed() {
    // Echo is on just for the capture, so the rest of the test run stays quiet. An empty result
    // therefore means the handler dropped the lines, not that echo was off.
    Log::SetEcho(true);
    testing::internal::CaptureStderr();
    Log::Info("an info line");
    Log::Warning("a warning from the race");
    Log::Error("an error line");
    Log::Exception(std::runtime_error("boom"), "somewhere");
    std::string out = testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    return out;
  }
};

TEST_F(DiagnosticsSilencer, AfterTheSilencerIsCreatedNoLogLinePrintsAnything) {
  // The control: these lines do print by default, so the empty output further down proves
  // something.
  ASSERT_NE(Printed().find("a warning from the race"), std::string::npos) << "printed before";
  // Subscribed after the first Printed(), so the count covers just the lines logged with the
  // silencer in place.
  int notices = 0;
  auto listener = Log::Subscribe([&](std::string_view, std::string_view, engine::LogType) { ++notices; });

  // No frame is stepped before the check: the silence must begin as the component is added.
  scene().CreateObject("Silencer").AddComponent<DisableDebugLogs>();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(notices, 0) << "the discarding handler raises no notice either";
  EXPECT_TRUE(Logged("a warning from the race")) << "the automation tap still sees the line";
  // The listener refers to a local counter, so it has to go before the test returns.
  Log::Unsubscribe(listener);
}

TEST_F(DiagnosticsSilencer, TheSilencerSurvivesSceneLoadsAndItsDestructionKeepsTheSilence) {
  GameObject& holder = scene().CreateObject("Silencer");
  auto* silencer = holder.AddComponent<DisableDebugLogs>();
  Step();  // Start
  // Once started, the holder lives in the persistent scene, which is why loading Menu does not
  // take it away.
  EXPECT_EQ(&holder.scene(), &engine_->persistentScene());
  engine_->LoadSceneNow("Menu");
  Step();
  ASSERT_NE(GameObject::FindIncludingInactive("Silencer"), nullptr);
  EXPECT_EQ(Printed(), "");

  // Destroys the component and not its object; the next step carries the removal out, and the
  // holder can still be asked for it.
  engine::Destroy(silencer);
  Step();
  EXPECT_EQ(holder.GetComponent<DisableDebugLogs>(), nullptr);
  EXPECT_EQ(Printed(), "") << "the discarding handler stays";

  // Unsubscribed: the notice raised by the default handler reaches nothing that is gone.
  Log::SetHandler(nullptr);
  EXPECT_NE(Printed().find("a warning from the race"), std::string::npos);
}

TEST_F(DiagnosticsSilencer, NullLogHandlerDiscardsWhatItIsGiven) {
  // Called directly and not installed in the log, so this checks the handler by itself, with echo
  // on to let a stray line show.
  NullLogHandler sink;
  Log::SetEcho(true);
  testing::internal::CaptureStderr();
  sink.LogFormat(engine::LogType::Error, "ctx", "should not show");
  sink.LogException(std::runtime_error("nor this"), "ctx");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  Log::SetEcho(false);
}

// ------------------------------------------------------------------ frame-rate labels

class DiagnosticsFps : public testsupport::EngineFixture {
 protected:
  void TearDown() override {
    engine_->Shutdown();
    engine::Time::timeScale = 1.0f;
    EngineFixture::TearDown();
  }

  // The Text goes on before the FPSHUD, which needs one on the same object and switches itself off
  // without it.
  engine::Text& Hud() {
    GameObject& g = scene().CreateObject("FPS");
    auto* text = g.AddComponent<engine::Text>("");
    hud_ = g.AddComponent<FPSHUD>();
    return *text;
  }
  // The clock moves first, so the frame that follows measures exactly this length.
  void StepBy(double seconds) {
    clock_->Advance(seconds);
    engine_->Frame();
  }
  // Frames (counted from 1) after which the label was written, clearing it after every frame.
  std::vector<int> Updates(engine::Text& label, int frames, double frameLength, std::vector<std::string>* texts) {
    std::vector<int> out;
    for (int i = 1; i <= frames; ++i) {
      // The same text is often written twice running, so a write can be told only by emptying the
      // label beforehand. The colour is left alone, and callers may check it afterwards.
      label.text.clear();
      StepBy(frameLength);
      if (!label.text.empty()) {
        out.push_back(i);
        if (texts) texts->push_back(label.text);
      }
    }
    return out;
  }

  FPSHUD* hud_ = nullptr;
};

TEST_F(DiagnosticsFps, SixtyFramesPerSecondShowsSixtyInBlackEveryHalfSecond) {
  engine::Text& label = Hud();
  std::vector<std::string> texts;
  auto updates = Updates(label, 120, 1.0 / 60.0, &texts);
  // 120 frames of 1/60 s make two seconds, so one write per half second gives four. The first may
  // be a frame off, but the gaps between them are exactly 30.
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_NEAR(updates[0], 30, 1);
  for (std::size_t i = 1; i < updates.size(); ++i) EXPECT_EQ(updates[i] - updates[i - 1], 30);
  for (auto& t : texts) EXPECT_EQ(t, "60 FPS");
  EXPECT_EQ(label.color, engine::Color::black());
  EXPECT_LT(hud_->frames, 30) << "counters reset after each update";
}

TEST_F(DiagnosticsFps, HalfTimeScaleAtSixtyFramesPerSecondShowsThirty) {
  engine::Text& label = Hud();
  // The shown rate is scaled by game speed: 60 × 0.5 = 30. That is still not below 30, so the
  // label stays black.
  engine::Time::timeScale = 0.5f;
  std::vector<std::string> texts;
  auto updates = Updates(label, 120, 1.0 / 60.0, &texts);
  ASSERT_EQ(updates.size(), 4u) << "still every half second of real time";
  for (auto& t : texts) EXPECT_EQ(t, "30 FPS");
  EXPECT_EQ(label.color, engine::Color::black());
}

TEST_F(DiagnosticsFps, TwentyFramesPerSecondShowsTwentyInRedEveryFrame) {
  engine::Text& label = Hud();
  std::vector<std::string> texts;
  auto updates = Updates(label, 40, 1.0 / 20.0, &texts);
  ASSERT_FALSE(updates.empty());
  EXPECT_NEAR(updates.front(), 10, 1) << "the first update after half a second";
  // If the first write comes at frame 10, frames 10 to 40 give 31 writes.
  EXPECT_EQ(updates.size(), static_cast<std::size_t>(40 - updates.front() + 1)) << "then every frame";
  for (auto& t : texts) EXPECT_EQ(t, "20 FPS");
  EXPECT_EQ(label.color, engine::Color::red());
  EXPECT_EQ(hud_->frames, 40) << "counters are not reset below 30";
}

TEST_F(DiagnosticsFps, BelowThirtyTheLabelShowsTheAverageSinceTheLastResetUntilItRecovers) {
  engine::Text& label = Hud();
  std::vector<std::string> texts;
  // Twelve frames of 0.05 s last 0.6 s, just past the first write, so the label is already red and
  // its counters are still running.
  Updates(label, 12, 1.0 / 20.0, &texts);
  ASSERT_FALSE(texts.empty());
  ASSERT_EQ(label.color, engine::Color::red());
  const int slow = hud_->frames;  // 20 fps frames since the last reset
  ASSERT_EQ(slow, 12);

  // Back at 60 fps the running average climbs frame by frame; the label turns black once it shows 30 or
  // more, and from then on keeps the half-second beat.
  texts.clear();
  std::vector<engine::Color> colors;
  std::vector<int> updates;
  for (int i = 1; i <= 80; ++i) {
    label.text.clear();
    StepBy(1.0 / 60.0);
    if (label.text.empty()) continue;
    updates.push_back(i);
    texts.push_back(label.text);
    colors.push_back(label.color);
  }
  int fast = 0;
  std::size_t k = 0;
  for (; k < texts.size(); ++k) {
    fast = updates[k];
    // The mean of the per-frame rates. With 12 slow frames, 1 to 4 fast ones give 23.1, 25.7, 28
    // and 30, shown as 23, 26, 28 and 30; the fourth ends the red phase.
    const double average = (20.0 * slow + 60.0 * fast) / (slow + fast);
    EXPECT_EQ(texts[k], std::to_string(static_cast<int>(average + 0.5)) + " FPS") << "update " << k;
    if (average + 0.5 >= 30) break;
    EXPECT_EQ(colors[k], engine::Color::red()) << "update " << k;
    EXPECT_EQ(updates[k], static_cast<int>(k) + 1) << "every frame while slow";
  }
  ASSERT_LT(k, texts.size()) << "recovered";
  EXPECT_EQ(colors[k], engine::Color::black());
  ASSERT_GT(texts.size(), k + 1);
  // Recovery resets the counters, so the next write comes a full half second later and no longer
  // contains slow frames.
  EXPECT_EQ(updates[k + 1] - updates[k], 30);
  EXPECT_EQ(texts[k + 1], "60 FPS");
}

TEST_F(DiagnosticsFps, WithoutATextWidgetTheLabelSaysSoAndSwitchesItselfOff) {
  GameObject& g = scene().CreateObject("FPS");
  auto* hud = g.AddComponent<FPSHUD>();
  Step();
  EXPECT_TRUE(Logged("FPSHUD needs a Text component"));
  EXPECT_FALSE(hud->enabled());
  // A second of further frames: a label that is switched off must not go on counting.
  Step(60);
  EXPECT_EQ(hud->frames, 0);
}

TEST_F(DiagnosticsFps, PausedGameShowsZeroInsteadOfDividingByZero) {
  engine::Text& label = Hud();
  // With game time stopped the frame's game-time length is 0, yet the half-second beat runs on
  // real time, so the label is still written.
  engine::Time::timeScale = 0;
  std::vector<std::string> texts;
  auto updates = Updates(label, 40, 1.0 / 60.0, &texts);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "0 FPS");
  EXPECT_EQ(label.color, engine::Color::red());
}

TEST_F(DiagnosticsFps, FramesPerSecCountsFramesOverItsRealTimeWindow) {
  GameObject& g = scene().CreateObject("fpsshow");
  auto* text = g.AddComponent<engine::Text>("");
  auto* counter = g.AddComponent<FramesPerSec>();
  counter->fpsText = text;
  engine::Time::timeScale = 0.25f;  // real time counts, not game time
  // One frame short of the window, so nothing may be written yet; the two frames after it carry
  // the count past one real second.
  Step(59);
  EXPECT_EQ(text->text, "");
  Step(2);
  EXPECT_EQ(text->text, "FPS: 60");
  EXPECT_EQ(counter->fps, 60);
  text->text.clear();
  RunSeconds(1.0);
  EXPECT_EQ(text->text, "FPS: 60") << "and again every second";
}

TEST_F(DiagnosticsFps, FramesPerSecRoundsHalvesToEven) {
  struct Case {
    std::vector<double> frames;  // lengths after the starting frame, two seconds in all
    int expected;
  };
  // The count is divided by the two-second window: 5 frames give 2.5 and show 2, 7 give 3.5 and
  // show 4. Rounding halves up would show 3 for the first. The lengths are exact in binary, so
  // they add up to exactly 2.
  const Case cases[] = {
      {{0.5, 0.5, 0.5, 0.25, 0.25}, 2},                       // 2.5
      {{0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.5}, 4},         // 3.5
      {{0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, 4},  // exactly 4
  };
  for (const auto& c : cases) {
    GameObject& g = scene().CreateObject("fpsshow");
    auto* text = g.AddComponent<engine::Text>("");
    auto* counter = g.AddComponent<FramesPerSec>();
    counter->frequency = 2.0f;
    counter->fpsText = text;
    StepBy(0.25);  // Start: the window opens
    for (double length : c.frames) StepBy(length);
    EXPECT_EQ(counter->fps, c.expected);
    EXPECT_EQ(text->text, "FPS: " + std::to_string(c.expected));
    // The step after this removes the old counter before the next case creates an object of the
    // same name.
    engine::Destroy(&g);
    StepBy(0.25);
  }
}

}  // namespace
