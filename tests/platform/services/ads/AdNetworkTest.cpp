/*
 * Runs the ad network through loading, showing, closing and paying by simulated frames, with a
 * test ad screen in place of real ads. Each event is written down as a line of text, and the tests
 * compare those lines in order, along with what the game underneath can still hear, see and do
 * while an ad is up. The network, its queue, the random seed and the sound pause are shared by the
 * whole process, so the fixture resets the network and its queue before and after each test.
 * Further tests cover reading the settings, the command-line fill rate and the drawn ad.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/ads/TestAdScreen.hpp"
#include "support/RunBinary.hpp"

using namespace engine;

namespace {

constexpr const char* kInter = "test-inter";
constexpr const char* kForce = "test-force";
constexpr const char* kRewarded = "test-rewarded";

// The numbers set the waits used below. A load takes exactly 0.5 s, an interstitial can be closed
// after 2 s, and a rewarded ad can be skipped after 2 s and is complete after 6 s. A fill of 1
// answers each load with an ad, and 0 none.
AdSettings TestSettings(double fill = 1.0) {
  AdSettings s;
  s.sdkKey = "key";
  s.interstitialUnit = kInter;
  s.forceInterstitialUnit = kForce;
  s.rewardedUnit = kRewarded;
  s.fillRate = fill;
  s.minLatency = s.maxLatency = 0.5;
  s.interstitialCloseDelay = 2;
  s.rewardedSeconds = 6;
  s.rewardedSkipDelay = 2;
  s.interstitialRevenue = 0.004;
  s.rewardedRevenue = 0.012;
  return s;
}

// Every event of both formats, as "<event> <unit>", in the order the game hears them.
class AdNetworkTest : public uitest::UiFixture {
 protected:
  // Old queue entries and the old network go first, then the seed is set, then the network is
  // configured, because the fill draws follow the seed. Listening comes last, since the reset must
  // not be followed by events for old listeners.
  void SetUp() override {
    UiFixture::SetUp();
    MainThreadQueue::Main().Clear();
    AdNetwork::ResetForTests();
    AudioListener::pause = false;
    Random::Seed(7);
    net().Configure(TestSettings());
    Listen();
  }
  void Listen() {
    // One set of listeners serves both formats, so events_ holds a single order across them. The
    // listeners capture this fixture, which is why TearDown resets the network before the fixture
    // goes away.
    for (AdEvents* e : {&net().interstitial, &net().rewarded}) {
      e->loaded.AddListener([this](const std::string& u, const AdInfo&) { Heard("loaded " + u); });
      e->loadFailed.AddListener([this](const std::string& u, const AdError& err) {
        Heard("load failed " + u);
        // Kept for load failures only; a failed display leaves lastError_ as it was.
        lastError_ = err;
      });
      e->displayFailed.AddListener(
          [this](const std::string& u, const AdError&, const AdInfo&) { Heard("display failed " + u); });
      e->hidden.AddListener([this](const std::string& u, const AdInfo&) { Heard("hidden " + u); });
      e->revenuePaid.AddListener([this](const std::string& u, const AdInfo& info) {
        Heard("revenue paid " + u);
        lastRevenue_ = info;
      });
      e->receivedReward.AddListener(
          [this](const std::string& u, const AdReward&, const AdInfo&) { Heard("received reward " + u); });
    }
  }
  void TearDown() override {
    UiFixture::TearDown();
    AdNetwork::ResetForTests();
    MainThreadQueue::Main().Clear();
    AudioListener::pause = false;
  }
  static AdNetwork& net() { return AdNetwork::Get(); }
  // Fails the test when an event arrives while During is still inside its call. The line is
  // recorded even so, which lets the later comparison show the whole order.
  void Heard(std::string line) {
    EXPECT_FALSE(inCall_) << line << " was raised inside the call";
    events_.push_back(std::move(line));
  }
  // Calls into the network, checking that nothing it raises arrives before the call returns.
  template <typename Call>
  void During(Call call) {
    inCall_ = true;
    call();
    inCall_ = false;
  }
  // Brings a unit to the ready state: 0.6 s outlasts the 0.5 s latency. The "loaded" line is then
  // dropped, so a test's list starts with what the show raises. Lines collected earlier are lost
  // too.
  void LoadReady(const char* unit) {
    During([&] { net().Load(unit); });
    RunSeconds(0.6);
    ASSERT_TRUE(net().IsReady(unit));
    events_.clear();
  }
  void Show(const char* unit) {
    During([&] { net().Show(unit); });
  }

  std::vector<std::string> events_;
  AdError lastError_;
  AdInfo lastRevenue_;
  bool inCall_ = false;
};

using Events = std::vector<std::string>;

TEST_F(AdNetworkTest, LoadAnswersAfterItsLatencyThroughTheQueue) {
  During([&] { net().Load(kInter); });
  // At 0.45 s the answer is not due yet; another 0.1 s makes 0.55 and passes the latency of 0.5.
  RunSeconds(0.45);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(net().IsReady(kInter));
  RunSeconds(0.1);
  EXPECT_EQ(events_, Events{std::string("loaded ") + kInter});
  EXPECT_TRUE(net().IsReady(kInter));
  EXPECT_FALSE(net().IsReady(kRewarded));
}

TEST_F(AdNetworkTest, LoadsThatFailSayWhy) {
  struct Case {
    const char* name;
    AdSettings settings;
    std::string unit;
    int code;
    std::string reason;
  };
  const Case cases[] = {
      {"no fill", TestSettings(0.0), kInter, AdNetwork::kNoFill, "No Fill"},
      {"unknown unit", TestSettings(), "someone-else", AdNetwork::kUnknownUnit, "not in the settings"},
      {"no units at all", AdSettings{}, kInter, AdNetwork::kUnknownUnit, "no ad units are set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reset gives each case a network of its own, so it has to be configured and listened to
    // again.
    AdNetwork::ResetForTests();
    net().Configure(c.settings);
    Listen();
    events_.clear();
    During([&] { net().Load(c.unit); });
    // The case with AdSettings{} uses the default latencies and not the 0.5 s of TestSettings, so
    // the wait is longer here.
    RunSeconds(2.5);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front(), "load failed " + c.unit);
    EXPECT_EQ(lastError_.code, c.code);
    EXPECT_NE(lastError_.message.find(c.reason), std::string::npos) << lastError_.message;
    EXPECT_FALSE(net().IsReady(c.unit));
  }
}

// With a fill of 0.5, each load may or may not bring an ad. Resetting and seeding before each run
// must give the same 24 outcomes again, written as a string of 'L' and '.'.
TEST_F(AdNetworkTest, FillFollowsTheRunSeed) {
  auto draw = [&](std::uint64_t seed) {
    AdNetwork::ResetForTests();
    Random::Seed(seed);
    net().Configure(TestSettings(0.5));
    std::string outcomes;
    for (int i = 0; i < 24; ++i) {
      net().Load(kForce);
      RunSeconds(0.6);
      outcomes += net().IsReady(kForce) ? 'L' : '.';
      if (net().IsReady(kForce)) {
        // A ready ad is shown and closed, so the next load has to draw again. The 2.1 s pass the
        // close delay of 2.
        net().Show(kForce);
        RunSeconds(2.1);
        Ui::PressByName("AdClose");
        Step(2);
      }
    }
    return outcomes;
  };
  const std::string first = draw(11);
  EXPECT_EQ(first, draw(11));
  // Both letters must occur; a network that always or never filled would also repeat itself and
  // pass the comparison above.
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('.'), std::string::npos);
}

TEST_F(AdNetworkTest, ShowWithoutAReadyAdFailsToDisplay) {
  Show(kInter);
  // The failure is queued and not raised inside Show, so the list is still empty until a frame has
  // run.
  EXPECT_TRUE(events_.empty());
  Step();
  EXPECT_EQ(events_, Events{std::string("display failed ") + kInter});
  EXPECT_EQ(GameObject::Find("TestAd"), nullptr);
}

TEST_F(AdNetworkTest, InterstitialClosesAfterItsShortWait) {
  LoadReady(kInter);
  Show(kInter);
  // Showing uses up the loaded ad at once, before any frame.
  EXPECT_FALSE(net().IsReady(kInter));
  ASSERT_NE(GameObject::Find("TestAd"), nullptr);
  // At 1.9 s the close button is still missing; 0.2 s more makes 2.1 and passes the delay. The
  // revenue line is there already, so payment belongs to the showing and not to the closing.
  RunSeconds(1.9);
  EXPECT_FALSE(Ui::PressByName("AdClose"));  // not shown yet
  EXPECT_EQ(events_, Events{std::string("revenue paid ") + kInter});
  EXPECT_DOUBLE_EQ(lastRevenue_.revenue, 0.004);
  EXPECT_EQ(lastRevenue_.adUnitIdentifier, kInter);
  EXPECT_EQ(lastRevenue_.adFormat, "INTER");
  RunSeconds(0.2);
  During([&] { EXPECT_TRUE(Ui::PressByName("AdClose")); });
  Step(2);
  EXPECT_EQ(events_, (Events{std::string("revenue paid ") + kInter, std::string("hidden ") + kInter}));
  // Looking among inactive objects too proves that the ad is gone and not just switched off.
  EXPECT_EQ(GameObject::FindIncludingInactive("TestAd"), nullptr);
  EXPECT_FALSE(net().showing());
}

// The skipped case closes at 2.5 s, after the skip delay but before the 6 s are over, and must get
// no reward. Both cases pay revenue.
TEST_F(AdNetworkTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    double closeAt;
    bool rewarded;
  };
  for (const Case c : {Case{"watched", 6.1, true}, Case{"skipped", 2.5, false}}) {
    SCOPED_TRACE(c.name);
    LoadReady(kRewarded);
    Show(kRewarded);
    RunSeconds(1.5);
    EXPECT_FALSE(Ui::PressByName("AdClose"));  // no skip before its delay
    // The first 1.5 s have already run, so the rest is 4.6 s for the watched case and 1.0 s for
    // the skipped one.
    RunSeconds(c.closeAt - 1.5);
    EXPECT_EQ(TestAdScreen::Current()->watchedToEnd(), c.rewarded);
    During([&] { EXPECT_TRUE(Ui::PressByName("AdClose")); });
    Step(2);
    Events expected{std::string("revenue paid ") + kRewarded};
    // The reward has to arrive before "hidden", so a game that acts on the closing already knows
    // about it.
    if (c.rewarded) expected.push_back(std::string("received reward ") + kRewarded);
    expected.push_back(std::string("hidden ") + kRewarded);
    EXPECT_EQ(events_, expected);
    events_.clear();
  }
}

TEST_F(AdNetworkTest, ASecondShowWhileOneIsUpFailsAndPaysNothing) {
  LoadReady(kInter);
  LoadReady(kForce);
  Show(kInter);
  Show(kForce);
  Step();
  EXPECT_EQ(events_, (Events{std::string("revenue paid ") + kInter, std::string("display failed ") + kForce}));
  // The refused ad was not spent and can still be shown later.
  EXPECT_TRUE(net().IsReady(kForce));
}

TEST_F(AdNetworkTest, EscapeGamepadBAndATapCloseWhenAllowed) {
  MakeEventSystem();
  Canvas& game = MakeCanvas("Game", 10);
  // The button fills the whole 1920x1080 canvas, so a touch that got past the ad would raise
  // gameTaps wherever it landed.
  auto& under = MakeButton("UnderTheAd", *game.gameObject(), {0.5f, 0.5f}, {1920, 1080});
  int gameTaps = 0;
  under.onClick.AddListener([&] { ++gameTaps; });
  // The value Tap hides the fixture's method of that name inside this test, so the method is
  // called as this->Tap.
  enum Way { Escape, PadB, Tap };
  for (Way way : {Escape, PadB, Tap}) {
    SCOPED_TRACE(way);
    LoadReady(kInter);
    Show(kInter);
    Step(2);
    this->Tap({960, 540});
    Step(2);
    EXPECT_EQ(gameTaps, 0);  // the ad takes the pointer
    // An Escape before the close delay must do nothing, and the key is released so that the later
    // press counts as a new one.
    Input::InjectKey(KeyCode::Escape, true);
    Step();
    Input::InjectKey(KeyCode::Escape, false);
    EXPECT_NE(GameObject::Find("TestAd"), nullptr);  // too early to close
    RunSeconds(2.1);
    if (way == Escape) {
      Input::InjectKey(KeyCode::Escape, true);
      Step();
      Input::InjectKey(KeyCode::Escape, false);
    } else if (way == PadB) {
      Input::InjectGamepadConnected(0, true);
      Input::InjectGamepadButton(GamepadButton::B, true);
      Step();
      Input::InjectGamepadButton(GamepadButton::B, false);
    } else {
      this->Tap(GameObject::Find("AdClose")->GetComponent<RectTransform>()->ScreenCenter());
    }
    Step(2);
    EXPECT_EQ(GameObject::FindIncludingInactive("TestAd"), nullptr);
    EXPECT_EQ(events_.back(), std::string("hidden ") + kInter);
    EXPECT_EQ(gameTaps, 0);
    // The lines are dropped so that back() in the next pass can't find the "hidden" of this one.
    events_.clear();
  }
}

TEST_F(AdNetworkTest, ThePagesUnderTheAdHearNoBackKeyUntilItIsGone) {
  Canvas& game = MakeCanvas("Game", 10);
  auto* navigator = game.gameObject()->AddComponent<FocusNavigator>();
  auto& page = MakeRect("Page", *game.gameObject(), {0.5f, 0.5f}, {400, 400});
  MakeButton("PageButton", page, {0.5f, 0.5f}, {200, 100});
  int backs = 0;
  // The handler counts the back presses that reach the page, so it shows whether the Escape that
  // closed the ad was heard a second time.
  navigator->AddPage(page, [&] { ++backs; });
  LoadReady(kInter);
  Show(kInter);
  RunSeconds(2.1);
  Input::InjectKey(KeyCode::Escape, true);  // closes the ad, and only the ad
  Step();
  Input::InjectKey(KeyCode::Escape, false);
  Step(2);
  EXPECT_EQ(GameObject::FindIncludingInactive("TestAd"), nullptr);
  EXPECT_EQ(backs, 0);
  EXPECT_TRUE(navigator->enabled());
  // The key was released before, so this is a fresh press; with the ad gone it must reach the page
  // exactly once.
  Input::InjectKey(KeyCode::Escape, true);
  Step();
  Input::InjectKey(KeyCode::Escape, false);
  EXPECT_EQ(backs, 1);
}

TEST_F(AdNetworkTest, TheAdHoldsTheGameSoundAndGivesItBack) {
  for (bool pausedBefore : {false, true}) {
    SCOPED_TRACE(pausedBefore);
    // Running with the sound paused and not paused shows that closing restores the earlier value
    // and doesn't simply switch the sound on.
    AudioListener::pause = pausedBefore;
    LoadReady(kInter);
    Show(kInter);
    // No step comes between Show and this check, so the sound must be held by the call itself.
    EXPECT_TRUE(AudioListener::pause);
    RunSeconds(2.1);
    ASSERT_TRUE(Ui::PressByName("AdClose"));
    Step();
    EXPECT_EQ(AudioListener::pause, pausedBefore);
  }
}

TEST_F(AdNetworkTest, TheAdStaysUpAcrossASceneLoad) {
  engine_->RegisterScene("Next", [](Scene& s) { s.CreateObject("NextThing"); });
  LoadReady(kRewarded);
  Show(kRewarded);
  // The load replaces the scene the ad was opened over, and the ad must go on counting in the next
  // one: 6.1 s passes its full 6.
  engine_->LoadSceneNow("Next");
  Step();
  ASSERT_NE(GameObject::Find("TestAd"), nullptr);
  RunSeconds(6.1);
  ASSERT_TRUE(Ui::PressByName("AdClose"));
  Step(2);
  EXPECT_EQ(events_.back(), std::string("hidden ") + kRewarded);
  EXPECT_NE(std::find(events_.begin(), events_.end(), std::string("received reward ") + kRewarded), events_.end());
}

// What the game underneath sees each frame: its input, its steps, its scaled and real-time waits.
class GameWorldProbe : public Behaviour {
 public:
  // The three frame counters go up by at most one per Update, so they count frames with input and
  // not single events.
  int fixedSteps = 0, keyFrames = 0, touchFrames = 0, padFrames = 0;
  bool scaledWaitDone = false, realWaitDone = false, invoked = false;
  // Starts at -1, a value no frame gives, so reading 0 later proves that Update ran and saw a
  // stopped clock.
  float lastDelta = -1;
  GameWorldProbe() {
    // Invoke finds the function by its name, so it is registered before Start asks for it.
    RegisterInvokable("Invoked", [this] { invoked = true; });
  }
  // Starts three waits of one second in the same frame: two on scaled time and one on real time.
  void Start() override {
    StartRoutine(ScaledWait());
    StartRoutine(RealWait());
    Invoke("Invoked", 1);
  }
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override {
    lastDelta = Time::deltaTime;
    // The condition joins both keys before the choice, so a frame with W held or Escape just
    // pressed adds one, and a frame with both also adds one.
    keyFrames += Input::GetKey(KeyCode::W) || Input::GetKeyDown(KeyCode::Escape) ? 1 : 0;
    touchFrames += Input::touchCount() > 0 ? 1 : 0;
    padFrames += Input::GetGamepadButton(GamepadButton::A) ? 1 : 0;
  }

 private:
  Routine ScaledWait() {
    co_await Wait(1);
    scaledWaitDone = true;
  }
  Routine RealWait() {
    co_await WaitRealtime(1);
    realWaitDone = true;
  }
};

TEST_F(AdNetworkTest, WhileTheAdShowsTheGameHearsNoInputAndOnlyRealTimeRunsOn) {
  MakeEventSystem();
  LoadReady(kRewarded);
  Time::timeScale = 0.4f;  // the game's own slow motion, which the ad must leave as it is
  Show(kRewarded);
  Step();
  auto* game = scene().CreateObject("Game").AddComponent<GameWorldProbe>();
  // One more step lets the probe start its waits before the clock values are noted.
  Step();
  const float scaledNow = Time::time;
  const float fixedNow = Time::fixedTime;
  Input::InjectKey(KeyCode::W, true);
  Input::InjectGamepadConnected(0, true);
  Input::InjectGamepadButton(GamepadButton::A, true);
  // Finger 3, the gamepad button and W stay down through the whole wait, so any frame that let
  // input through would be counted.
  Down({300, 300}, 3);
  // The 2.5 s are enough for the real-time wait of one second to end, while the scaled waits must
  // not move at all.
  RunSeconds(2.5);
  EXPECT_EQ(game->keyFrames + game->touchFrames + game->padFrames, 0);
  EXPECT_EQ(game->fixedSteps, 0);
  EXPECT_EQ(game->lastDelta, 0);
  EXPECT_EQ(Time::time, scaledNow);
  EXPECT_EQ(Time::fixedTime, fixedNow);
  EXPECT_FALSE(game->scaledWaitDone);
  EXPECT_FALSE(game->invoked);
  EXPECT_TRUE(game->realWaitDone);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.4f);
  Up({300, 300}, 3);
  Input::InjectGamepadButton(GamepadButton::A, false);

  // Together with the 2.5 s before, this makes 6.5 s and passes the 6 s of the rewarded ad, so the
  // reward is earned.
  RunSeconds(4);                            // the rewarded countdown runs on real time
  Input::InjectKey(KeyCode::Escape, true);  // closes the ad, and the game does not hear it
  Step();
  Input::InjectKey(KeyCode::Escape, false);
  EXPECT_EQ(GameObject::FindIncludingInactive("TestAd"), nullptr);
  EXPECT_EQ(game->keyFrames, 0);
  // The frame that closes the ad still belongs to the ad: no key and no fixed step reaches the
  // game in it.
  EXPECT_EQ(game->fixedSteps, 0);

  Step();  // the world moves again, at the game's own scale, and the key still held is the game's again
  EXPECT_NEAR(Time::time - scaledNow, 0.4 * kFrame, 1e-4);
  EXPECT_EQ(game->keyFrames, 1);
  // At a scale of 0.4, 3 s of real time give 1.2 s of game time, enough for both one-second waits
  // to end.
  RunSeconds(3);
  EXPECT_GT(game->fixedSteps, 0);
  EXPECT_TRUE(game->scaledWaitDone);
  EXPECT_TRUE(game->invoked);
  Input::InjectKey(KeyCode::W, false);
  // The time scale is shared by the whole process, so it goes back to 1 for the tests that follow.
  Time::timeScale = 1;
  EXPECT_NE(std::find(events_.begin(), events_.end(), std::string("received reward ") + kRewarded), events_.end());
}

// Ends an ad in three ways: by its button, by destroying its object, and by opening another in its
// place. After each one the hold on the game must be released, and the next pass must be able to
// load and show again.
TEST_F(AdNetworkTest, NoHoldOutlivesTheAd) {
  engine_->RegisterScene("Next", [](Scene& s) { s.CreateObject("NextThing"); });
  enum Way { Closed, Destroyed, Replaced };
  for (Way way : {Closed, Destroyed, Replaced}) {
    SCOPED_TRACE(way);
    LoadReady(kInter);
    Show(kInter);
    Step();
    ASSERT_TRUE(ScreenHold::Active());
    engine_->LoadSceneNow("Next");  // the ad stays up across a load, and holds the game in the next scene
    Step();
    EXPECT_TRUE(ScreenHold::Active());
    if (way == Closed) {
      RunSeconds(2.1);
      ASSERT_TRUE(Ui::PressByName("AdClose"));
    } else if (way == Destroyed) {
      Destroy(GameObject::Find("TestAd"));
    } else {
      ASSERT_TRUE(TestAdScreen::Open({.unit = "another"}));
      // When the old ad goes, it must release only its own hold; the check after this step fails
      // if it takes the new ad's hold with it.
      Step();
      EXPECT_TRUE(ScreenHold::Active());  // the new ad holds the game
      Destroy(GameObject::Find("TestAd"));
    }
    Step();
    EXPECT_EQ(GameObject::FindIncludingInactive("TestAd"), nullptr);
    EXPECT_FALSE(ScreenHold::Active());
    events_.clear();
  }
}

TEST_F(AdNetworkTest, EventsQueuedBeforeAResetNeverReachTheNextListeners) {
  // No ad was loaded, so this leaves a failure waiting in the queue when the reset comes.
  net().Show(kInter);  // queues a display failure
  AdNetwork::ResetForTests();
  int heard = 0;
  AdNetwork::Get().interstitial.displayFailed.AddListener(
      [&](const std::string&, const AdError&, const AdInfo&) { ++heard; });
  Step(2);
  // Neither the new listener nor the fixture's old ones may hear the waiting event.
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(events_.empty());
}

TEST(AdSettingsTest, ReadsTheAdsObjectAndNamesWhatIsDamaged) {
  struct Case {
    const char* name;
    const char* text;
    bool units;
    double fill;
    std::string problem;  // a part of it; empty: none
  };
  // A damaged field falls back to its default and the rest is kept: a fillRate of 3 is reported
  // and read as 1.0, while the rewarded unit in the same text still counts. An unrelated object
  // such as "banners" causes no complaint.
  const Case cases[] = {
      {"complete",
       R"({"ads":{"sdkKey":"k","units":{"interstitial":"i","rewarded":"r"},"fillRate":0.25,)"
       R"("latencySeconds":[0.1,0.2],"testMode":false},"banners":{"x":1}})",
       true, 0.25, ""},
      {"not json", "{ads:", false, 1.0, "not a JSON object"},
      {"no ads object", R"({"banners":{}})", false, 1.0, "no \"ads\" object"},
      {"fill out of range kept at default", R"({"ads":{"units":{"rewarded":"r"},"fillRate":3}})", true, 1.0,
       "\"fillRate\""},
      {"latency backwards", R"({"ads":{"latencySeconds":[2,1]}})", false, 1.0, "\"latencySeconds\""},
      {"unit of the wrong type", R"({"ads":{"units":{"interstitial":5}}})", false, 1.0, "\"interstitial\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdSettingsRead read = ParseAdSettings(c.text);
    EXPECT_EQ(read.settings.HasUnits(), c.units);
    EXPECT_DOUBLE_EQ(read.settings.fillRate, c.fill);
    // An expected problem is matched by a part of its text, but where none is expected the message
    // must be completely empty.
    if (c.problem.empty())
      EXPECT_EQ(read.problem, "");
    else
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
  }
  // Relies on the complete case staying first in the list, since its values are checked here one
  // by one.
  AdSettingsRead full = ParseAdSettings(cases[0].text);
  EXPECT_EQ(full.settings.sdkKey, "k");
  EXPECT_DOUBLE_EQ(full.settings.minLatency, 0.1);
  EXPECT_DOUBLE_EQ(full.settings.maxLatency, 0.2);
  EXPECT_FALSE(full.settings.testMode);
}

TEST(AdSettingsTest, AMissingFileLeavesTheNetworkEmptyAndTheShippedOneNamesEveryUnit) {
  const std::string dir = testsupport::MakeTempDir("ads-settings");
  Resources::SetRoot(dir);
  EXPECT_FALSE(LoadAdSettings().HasUnits());
  // The escape ends before the g, which is no hex digit, so the file starts with one control byte
  // and can't be read as JSON.
  testsupport::WriteFile(dir, "settings.json", "\x01garbage");
  EXPECT_FALSE(LoadAdSettings().HasUnits());
  // Leaves the temporary folder, so the next load reads the shipped settings and later tests don't
  // look in that folder.
  Resources::SetRoot({});
  const AdSettings shipped = LoadAdSettings();
  for (const std::string* unit : {&shipped.interstitialUnit, &shipped.forceInterstitialUnit,
                                  &shipped.resumeInterstitialUnit, &shipped.rewardedUnit, &shipped.resumeRewardedUnit})
    EXPECT_FALSE(unit->empty());
}

TEST(AdsFillOption, TheCommandLineTakesRatesFromZeroToOneOnly) {
  const std::string dir = testsupport::MakeTempDir("ads-fill");
  // Starts the built program once per value. The list has a number above the range, one below it,
  // a word, and nan, which compares false with every bound and so slips through a check that only
  // asks whether it is too small or too large.
  for (const char* bad : {"1.5", "-0.1", "nan", "half"}) {
    auto r = testsupport::RunDirtline({"--headless", "--data-dir", dir + "/d", "--ads-fill", bad, "--seconds", "0"});
    EXPECT_NE(r.exitCode, 0) << bad;
    EXPECT_NE(r.err.find("fill rate from 0 to 1"), std::string::npos) << r.err;
  }
  // Both ends of the range are allowed. Each run gets its own data folder, so none starts from
  // what another left behind.
  for (const char* good : {"0", "1", "0.35"}) {
    auto r = testsupport::RunDirtline({"--headless", "--data-dir", dir + "/" + good, "--ads-fill", good, "--scene",
                                       "AutomationTest", "--seconds", "0.1"});
    EXPECT_EQ(r.exitCode, 0) << good << r.err;
  }
}

// What a player sees: a dark panel over a dimmed game, "TEST AD", the unit, the countdown ring, the "X".
class TestAdLookTest : public AdNetworkTest {
 protected:
  void SetUp() override {
    AdNetworkTest::SetUp();
    renderer_ = std::make_unique<Renderer>(1280, 720);
    engine_->AddModule(renderer_.get());
    // Comes after the base SetUp, which sets 1920x1080. The screen now matches the renderer's
    // image, so a widget's screen position can be used as a pixel position.
    Application::SetScreenSize(1280, 720);
  }
  void TearDown() override {
    // Taken out while the engine still exists; the base TearDown also puts the screen size back.
    engine_->RemoveModule(renderer_.get());
    AdNetworkTest::TearDown();
    renderer_.reset();
  }
  // Draws the current state each time, which the pixel checks after it depend on; the picture is
  // written only when the variable is set.
  void Keep(const std::string& name) {
    renderer_->RenderNow();
    if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
      renderer_->SaveScreenshot(std::string(keep) + "/" + name);
  }
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(TestAdLookTest, InterstitialAndRewardedMidCountdown) {
  Canvas& game = MakeCanvas("Game", 10);
  auto& sky = scene().CreateObject("Sky", &game.gameObject()->transform());
  sky.AddComponent<RectTransform>()->Stretch();
  sky.AddComponent<Image>(Color::Hex(0x5EB6F0));

  LoadReady(kInter);
  Show(kInter);
  RunSeconds(2.1);
  Keep("test_ad_interstitial.png");
  const Color panel = renderer_->ReadPixel(400, 470);  // inside the panel, left of the ring
  EXPECT_LT(panel.r, 0.2f);
  EXPECT_GT(panel.b, panel.r);
  const Color backdrop = renderer_->ReadPixel(30, 360);  // the sky is hidden behind the ad
  // The sky's three channels add up to about 2.0, so a sum below 0.4 means the ad covers it.
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.4f);
  const Vector2 x = GameObject::Find("AdClose")->GetComponent<RectTransform>()->ScreenCenter();
  // Screen positions count y from the bottom and pixels from the top, hence 720 minus y. The 25
  // pixels to the right keep the probe off the "X" in the middle.
  const Color close = renderer_->ReadPixel(static_cast<int>(x.x) + 25, 720 - static_cast<int>(x.y));
  EXPECT_GT(close.r, 0.6f);
  EXPECT_LT(close.g, 0.5f);
  ASSERT_TRUE(Ui::PressByName("AdClose"));
  Step(2);

  LoadReady(kRewarded);
  Show(kRewarded);
  RunSeconds(3);
  Keep("test_ad_rewarded.png");
  // Three of the 6 seconds have passed, so the ring shows 3. A missing text becomes an empty
  // string and fails the check.
  EXPECT_EQ(Ui::DisplayedText("Count").value_or(""), "3");
  EXPECT_NE(Ui::DisplayedText("AdUnit").value_or("").find(kRewarded), std::string::npos);
  EXPECT_NE(GameObject::Find("AdClose"), nullptr);  // a skip by now
}

}  // namespace
