/*
 * Runs a countdown component through its interval and checks the overlay, the label, the forced ad
 * and the coins it pays. The tests start the ad service, put an interval holder in the scene where
 * they want a length other than the countdown's own 30 seconds, then build the countdown and
 * advance engine time. Counts are read in the middle of a second. The countdown, the holder and
 * the time scale are reached through statics, so they are put back after a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdServiceFixture.hpp"
#include "ads/TimerAd_ForcedAd.hpp"
#include "ads/TimerClass.hpp"
#include "platform/engine/Time.hpp"

namespace {

using namespace adstest;
using game::TimerAd_ForcedAd;
using game::TimerClass;

class TimerAdForcedAdTest : public AdServiceFixture {
 protected:
  void TearDown() override {
    // These statics outlast the scene. A countdown left here would make the next test's one a
    // second instance, and a leftover holder would set its interval.
    TimerAd_ForcedAd::instance = nullptr;
    TimerClass::Instance = nullptr;
    engine::Time::timeScale = 1;
    AdServiceFixture::TearDown();
  }
  // The countdown with its overlay and label, started (its first second is counted at once).
  TimerAd_ForcedAd& Countdown(const char* name = "ForcedAdTimer") {
    GameObject& object = scene().CreateObject(name);
    // Inactive while the overlay and label are wired, so that activation comes when both pointers
    // are set.
    object.SetActive(false);
    auto* timer = object.AddComponent<TimerAd_ForcedAd>();
    GameObject& overlay = scene().CreateObject("adBreak", &object.transform());
    overlay.SetActive(false);
    timer->adBreak = &overlay;
    timer->TimmerText = scene().CreateObject("TimmerText", &overlay.transform()).AddComponent<engine::Text>();
    object.SetActive(true);
    Step();
    return *timer;
  }
  void Interval(int seconds) {
    auto* holder = scene().CreateObject("TimerClass").AddComponent<TimerClass>();
    holder->GamePlayAdInterval = seconds;
    Step();
  }
};

TEST_F(TimerAdForcedAdTest, TheLastThreeSecondsCountDownThenTheForcedAdPays) {
  Service();
  Dispatcher();
  Interval(30);
  TimerAd_ForcedAd& timer = Countdown();
  const float started = engine::Time::time;
  EXPECT_EQ(timer.AdAfterTime, 30);
  struct Case {
    float counted;
    bool overlay;
    const char* text;
  };
  // Second n is counted n - 1 seconds after the start.
  const Case cases[] = {{26, false, ""}, {27, true, "3"}, {28, true, "2"}, {29, true, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counted);
    // The half second keeps the reading away from the tick. Measuring from the start stops
    // rounding from adding up: count 27 is read at started + 26.5.
    RunSeconds(started + c.counted - 1 + 0.5 - engine::Time::time);
    EXPECT_EQ(timer.GetTimer(), c.counted);
    EXPECT_EQ(timer.adBreak->activeSelf(), c.overlay);
    EXPECT_EQ(timer.TimmerText->text, c.text);
    EXPECT_FALSE(AdShowing());
  }
  // This passes the thirtieth count, at 29 seconds: the overlay goes, the ad opens and the count
  // returns to 0.
  RunSeconds(1);
  EXPECT_FALSE(timer.adBreak->activeSelf());
  EXPECT_TRUE(AdShowing());
  EXPECT_EQ(Coins(), 100);
  EXPECT_TRUE(timer.OneTime);
  EXPECT_EQ(timer.GetTimer(), 0);
  // Finished for good: no second ad.
  RunSeconds(3);
  ASSERT_TRUE(engine::Ui::PressByName("AdClose"));
  // Longer than the 30 second interval, so a count that had begun again would show an ad here.
  RunSeconds(40);
  EXPECT_FALSE(AdShowing());
  EXPECT_EQ(Coins(), 100);
}

TEST_F(TimerAdForcedAdTest, TheOverlayComesUpThreeSecondsBeforeTheInterval) {
  for (int interval : {45, 10}) {
    SCOPED_TRACE(interval);
    Service(0.0);
    Interval(interval);
    TimerAd_ForcedAd& timer = Countdown();
    const float started = engine::Time::time;
    // Stops at the last count without an overlay: 41 for an interval of 45, 6 for 10.
    RunSeconds(started + (interval - 4) - 1 + 0.5 - engine::Time::time);
    EXPECT_EQ(timer.GetTimer(), interval - 4);
    EXPECT_FALSE(timer.adBreak->activeSelf());
    RunSeconds(1);
    EXPECT_EQ(timer.GetTimer(), interval - 3);
    EXPECT_TRUE(timer.adBreak->activeSelf());
    EXPECT_EQ(timer.TimmerText->text, "3");
    // The second interval needs a new start in the same test. The statics still refer to the first
    // round, so they are cleared before the scene is loaded again.
    engine_->Shutdown();
    AdsManager::_instance = nullptr;
    TimerAd_ForcedAd::instance = nullptr;
    TimerClass::Instance = nullptr;
    engine::AdNetwork::ResetForTests();
    engine::MediationSdk::Reset();
    engine_->LoadSceneNow("InGame");
    MakeEventSystem();
  }
}

TEST_F(TimerAdForcedAdTest, AnIntervalOfTwoShowsOneAtOnce) {
  Service();
  Interval(2);
  TimerAd_ForcedAd& timer = Countdown();
  // The first count leaves one second of two, so the label begins at 1 and skips 3 and 2.
  EXPECT_TRUE(timer.adBreak->activeSelf());
  EXPECT_EQ(timer.TimmerText->text, "1");
  RunSeconds(1.05);
  EXPECT_TRUE(AdShowing());
}

TEST_F(TimerAdForcedAdTest, WithoutAReadyAdNothingShowsNothingPaysAndTheCountEnds) {
  Service(0.0);
  Dispatcher();
  Interval(3);
  TimerAd_ForcedAd& timer = Countdown();
  RunSeconds(3);
  EXPECT_TRUE(timer.OneTime);
  EXPECT_FALSE(AdShowing());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(TimerAdForcedAdTest, TheCountHaltsWhilePausedInTheBackgroundOrDisabled) {
  Service();
  TimerAd_ForcedAd& timer = Countdown();  // no holder: its own 30 s
  RunSeconds(4.5);
  // Counts fall at 0, 1, 2, 3 and 4 seconds, which makes five after 4.5.
  EXPECT_EQ(timer.GetTimer(), 5);
  engine::Time::timeScale = 0;
  RunSeconds(3);
  EXPECT_EQ(timer.GetTimer(), 5);
  engine::Time::timeScale = 1;
  engine_->BroadcastApplicationPause(true);
  EXPECT_TRUE(timer.onGameBg);
  RunSeconds(3);
  EXPECT_EQ(timer.GetTimer(), 5);
  engine_->BroadcastApplicationPause(false);
  RunSeconds(2);
  EXPECT_EQ(timer.GetTimer(), 7);
  timer.IsGamePaused = true;
  RunSeconds(2);
  EXPECT_EQ(timer.GetTimer(), 7);
  timer.IsGamePaused = false;
  timer.gameObject()->SetActive(false);
  timer.gameObject()->SetActive(true);
  RunSeconds(5);
  EXPECT_EQ(timer.GetTimer(), 7);  // nothing starts it again
}

TEST_F(TimerAdForcedAdTest, ASecondCountdownIsNotTheInstanceButStillCounts) {
  Service();
  TimerAd_ForcedAd& first = Countdown("First");
  TimerAd_ForcedAd& second = Countdown("Second");
  EXPECT_TRUE(Logged("Instance Already Created"));
  EXPECT_EQ(TimerAd_ForcedAd::instance.get(), &first);
  RunSeconds(2.5);
  EXPECT_EQ(second.GetTimer(), 3);
}

TEST_F(TimerAdForcedAdTest, OneIntervalHolderLivesAcrossScenes) {
  Interval(45);
  auto* again = scene().CreateObject("TimerClass").AddComponent<TimerClass>();
  engine::Ref<TimerClass> againRef = again;
  Step(2);
  // The reference turns false once the second holder is destroyed; the first keeps its 45 through
  // the scene load.
  EXPECT_FALSE(againRef);
  engine_->LoadSceneNow("InGame");
  ASSERT_TRUE(TimerClass::Instance);
  EXPECT_EQ(TimerClass::Instance->GamePlayAdInterval, 45);
}

}  // namespace
