// The splash and loading pages of build position 1 as the real scene builds them: the privacy notices of the
// first run, the acceptance that must come before the menu, the timings of the hand-offs and the
// welcome-back mark of later starts. The menu is a stand-in that records when it was asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "scenes/StartUpScenes.hpp"
#include "startup/Loading.hpp"
#include "startup/LoadingBar.hpp"
#include "startup/PrivacyLink.hpp"
#include "startup/PushController.hpp"
#include "startup/Splash.hpp"
#include "startup/StartGameWithGDPR.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::GameObject;
using engine::Prefs;

// Real splash and push scenes run on the manual clock, while the "MainMenu" and "Next" scenes note
// the engine's realtime each time they are built. A test can therefore check both how often a
// hand-off happened and when. Prefs live in a store owned by the fixture, so a test picks a first
// or a later run by setting keys before it opens the scene.
class StartUpPages : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    // Catches the addresses in opened_ and answers true, so a press on a link leaves a record
    // here.
    engine::Application::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    // Position matters here: Splash stands at 1 and MainMenu at 3.
    engine_->SetBuildList({"StartUp", "Splash", "AdsInitialization", "MainMenu"});
    engine_->RegisterScene("Splash", game::BuildSplashScene);
    engine_->RegisterScene("PushController", game::BuildPushControllerScene);
    engine_->RegisterScene("MainMenu", [this](engine::Scene& scene) {
      menuLoads_.push_back(engine_->realtime());
      scene.CreateObject("MenuStandIn");
    });
    engine_->RegisterScene("Next", [this](engine::Scene& scene) {
      nextLoads_.push_back(engine_->realtime());
      scene.CreateObject("NextStandIn");
    });
  }
  void TearDown() override {
    // The engine shuts down first, while prefs_ is still bound and the URL opener still set. The
    // time scale, the opener and the bound store live outside the engine and would otherwise leak
    // into the next test; the opener also captures this fixture.
    engine_->Shutdown();
    engine::Time::timeScale = 1;
    engine::Application::SetUrlOpener(nullptr);
    engine::Application::ClearOpenedUrls();
    engine::Prefs::Bind(nullptr);
    EngineFixture::TearDown();
  }

  // Opens the splash scene as the policy does and returns the moment it was shown.
  double OpenSplash() {
    engine_->LoadSceneNow("Splash");
    Step();
    return engine_->realtime();
  }
  bool Active(const std::string& name) {
    // A missing object and an inactive one both give false, so an expected false does not prove
    // that the object exists.
    GameObject* object = GameObject::FindIncludingInactive(name);
    return object != nullptr && object->activeInHierarchy();
  }
  // Runs frames until the menu was asked for, at most `seconds`.
  void RunUntilMenu(double seconds) {
    // Reaching the limit is silent, so callers check menuLoads_ afterwards. A limit of 6 allows at
    // most 360 frames.
    for (int frame = 0; frame < seconds * 60 && menuLoads_.empty(); ++frame) Step();
  }

  engine::PrefsStore prefs_;
  std::vector<std::string> opened_;
  std::vector<double> menuLoads_;
  std::vector<double> nextLoads_;
};

// Walks both gates in order: the notice closed by okbtn, then the acceptance panel closed by
// privacyOk. Long idle runs of 10 and 20 seconds before each press show that time alone opens
// neither.
TEST_F(StartUpPages, TheVeryFirstRunAsksTwiceAndOpensTheMenuFourSecondsAfterAcceptance) {
  OpenSplash();
  EXPECT_TRUE(Active("privacypol"));
  EXPECT_FALSE(Active("loading"));
  EXPECT_EQ(Prefs::GetInt("privacy"), 1);

  // Nothing moves on by itself while the notice waits for its button.
  RunSeconds(10);
  EXPECT_FALSE(Active("loading"));
  ASSERT_TRUE(engine::Ui::PressByName("okbtn"));
  Step();
  EXPECT_FALSE(Active("privacypol"));
  // Brackets the wait after the button: one frame plus 54 is 55 frames, about 0.92 s, and the page
  // is still hidden; 12 more make 67, about 1.12 s, and it must be showing.
  RunSeconds(0.9);
  EXPECT_FALSE(Active("loading"));
  RunSeconds(0.2);
  EXPECT_TRUE(Active("loading"));
  EXPECT_TRUE(Active("privacyPanel"));
  EXPECT_FALSE(Active("Loadingscene"));

  RunSeconds(20);
  EXPECT_TRUE(menuLoads_.empty()) << "no scene change before the policy is accepted";
  EXPECT_EQ(engine_->activeScene().name(), "Splash");

  ASSERT_TRUE(engine::Ui::PressByName("privacyOk"));
  // Pressing a button does not advance the clock, so this is the exact moment of acceptance.
  const double accepted = engine_->realtime();
  EXPECT_EQ(Prefs::GetInt("privacyPanel"), 1);
  Step();
  EXPECT_FALSE(Active("privacyPanel"));
  EXPECT_TRUE(Active("Loadingscene"));
  RunUntilMenu(6);
  ASSERT_EQ(menuLoads_.size(), 1u);
  // The tolerance of 0.1 s is six frames, which leaves room for the frames a scene change takes.
  EXPECT_NEAR(menuLoads_[0] - accepted, game::Loading::kMenuDelaySeconds, 0.1);
  EXPECT_EQ(Prefs::GetInt("WelcomeBack"), 0) << "the first pass earns no welcome-back bonus";
}

TEST_F(StartUpPages, ALaterRunGoesStraightToTheMenuAndMarksTheWelcomeBack) {
  // Both keys must be set before the scene opens, since they decide which pages it shows.
  Prefs::SetInt("privacy", 1);
  Prefs::SetInt("privacyPanel", 1);
  const double shown = OpenSplash();
  EXPECT_FALSE(Active("privacypol"));
  RunSeconds(1.1);
  EXPECT_TRUE(Active("Loadingscene"));
  EXPECT_FALSE(Active("privacyPanel"));
  // The mark is already there when the loading page shows, before the menu has been asked for.
  EXPECT_EQ(Prefs::GetInt("WelcomeBack"), 1);
  RunUntilMenu(6);
  ASSERT_EQ(menuLoads_.size(), 1u);
  // With no button to wait for, the two delays simply add up from the moment the splash was shown.
  EXPECT_NEAR(menuLoads_[0] - shown, game::Splash::kHandOffSeconds + game::Loading::kMenuDelaySeconds, 0.1);
}

TEST_F(StartUpPages, ANoticeSeenButNeverAcceptedAsksForAcceptanceAgain) {
  // The player closed the game on the acceptance panel of an earlier run.
  Prefs::SetInt("privacy", 1);
  OpenSplash();
  EXPECT_FALSE(Active("privacypol"));
  RunSeconds(1.1);
  EXPECT_TRUE(Active("privacyPanel"));
  EXPECT_FALSE(Active("Loadingscene"));
  RunSeconds(10);
  EXPECT_TRUE(menuLoads_.empty());
  // Stricter than comparing with 0: the key must not have been written at all.
  EXPECT_FALSE(Prefs::HasKey("WelcomeBack"));
}

TEST_F(StartUpPages, RepeatedTapsOpenTheMenuOnce) {
  OpenSplash();
  auto* splash = GameObject::FindObjectOfType<game::Splash>();
  ASSERT_NE(splash, nullptr);
  // The handlers are called directly because the button is hidden after the first tap. The second
  // call lands half a second into the running wait, where it could start another hand-off.
  splash->okbtn();
  RunSeconds(0.5);
  splash->okbtn();
  RunSeconds(1.2);
  game::Loading* loading = game::Loading::Instance();
  ASSERT_NE(loading, nullptr);
  loading->privacyOk();
  RunSeconds(2);
  // Reuses the pointer, so this second tap has to fall within the menu delay, while the loading
  // page is still there.
  loading->privacyOk();
  RunUntilMenu(6);
  // Five further seconds give a second hand-off, if one had been started, time to show up in the
  // count.
  RunSeconds(5);
  EXPECT_EQ(menuLoads_.size(), 1u);
}

TEST_F(StartUpPages, TheWaitsFollowScaledTime) {
  Prefs::SetInt("privacy", 1);
  Prefs::SetInt("privacyPanel", 1);
  OpenSplash();
  // Frames and real time go on during these 8 seconds, but scaled time stands still, so the splash
  // must not hand over. Once the scale is back at 1 the same wait runs out and the menu follows.
  engine::Time::timeScale = 0;
  RunSeconds(8);
  EXPECT_FALSE(Active("loading"));
  engine::Time::timeScale = 1;
  RunUntilMenu(6);
  EXPECT_EQ(menuLoads_.size(), 1u);
}

TEST_F(StartUpPages, BothNoticesLinkToThePrivacyPolicyOfTheSettings) {
  OpenSplash();
  // The same button name is pressed on the notice and later on the acceptance panel, so opened_
  // must end up with two entries.
  ASSERT_TRUE(engine::Ui::PressByName("Privacy"));
  RunSeconds(0.5);
  ASSERT_TRUE(engine::Ui::PressByName("okbtn"));
  RunSeconds(1.1);
  ASSERT_TRUE(Active("privacyPanel"));
  ASSERT_TRUE(engine::Ui::PressByName("Privacy"));
  RunSeconds(0.5);
  EXPECT_EQ(opened_,
            (std::vector<std::string>{"https://dirtline.example.com/privacy", "https://dirtline.example.com/privacy"}));
  EXPECT_TRUE(Active("privacyPanel")) << "reading the policy accepts nothing";
}

TEST_F(StartUpPages, TheLoadingPageWithoutItsPanelsStillOpensTheMenu) {
  engine_->RegisterScene("Bare",
                         [](engine::Scene& scene) { scene.CreateObject("loading").AddComponent<game::Loading>(); });
  // Acceptance is already stored because this scene has no panel on which it could be given.
  Prefs::SetInt("privacyPanel", 1);
  engine_->LoadSceneNow("Bare");
  RunUntilMenu(5);
  EXPECT_EQ(menuLoads_.size(), 1u);
}

TEST_F(StartUpPages, TheTimedHandOffCountsRealTime) {
  engine_->RegisterScene("Timed", [](engine::Scene& scene) {
    scene.CreateObject("StartGameWithGDPR").AddComponent<game::StartGameWithGDPR>()->nextSceneName = "Next";
  });
  engine_->LoadSceneNow("Timed");
  const double start = engine_->realtime();
  // The opposite of the splash and loading waits: scaled time is stopped, and the hand-off must
  // still come after kWaitSeconds of the engine's realtime.
  engine::Time::timeScale = 0;
  for (int frame = 0; frame < 8 * 60 && nextLoads_.empty(); ++frame) Step();
  ASSERT_EQ(nextLoads_.size(), 1u);
  EXPECT_NEAR(nextLoads_[0] - start, game::StartGameWithGDPR::kWaitSeconds, 0.1);
}

TEST_F(StartUpPages, TheTimedHandOffToAnUnknownSceneStaysPut) {
  engine_->RegisterScene("Timed", [](engine::Scene& scene) {
    scene.CreateObject("StartGameWithGDPR").AddComponent<game::StartGameWithGDPR>()->nextSceneName = "NoSuchScene";
  });
  engine_->LoadSceneNow("Timed");
  RunSeconds(6);
  EXPECT_EQ(engine_->activeScene().name(), "Timed");
  // The log line proves that the hand-off was tried; an unchanged scene alone could also mean that
  // the wait had not run out.
  EXPECT_TRUE(Logged("NoSuchScene"));
}

TEST_F(StartUpPages, ThePushPageKeepsTheFirstAnswerAndReturnsToTheMenu) {
  struct Case {
    const char* button;
    int stored;
  };
  for (const Case& c : {Case{"AllowNotifications", 1}, Case{"NotNow", 0}}) {
    SCOPED_TRACE(c.button);
    // Both cases share one store, so the answer of the first has to go before the second can count
    // as a first answer. Clearing menuLoads_ likewise lets each round expect exactly one load.
    Prefs::DeleteKey(game::PushController::kChoiceKey);
    menuLoads_.clear();
    engine_->LoadSceneNow("PushController");
    Step();
    ASSERT_TRUE(engine::Ui::PressByName(c.button));
    game::PushController* page = game::PushController::Instance();
    ASSERT_NE(page, nullptr);
    // A late tap on the other answer changes nothing.
    if (c.stored == 1)
      page->NotNow();
    else
      page->AllowNotifications();
    // The default of -1 keeps "nothing stored" apart from a stored 0, which is the answer of
    // NotNow.
    EXPECT_EQ(Prefs::GetInt(game::PushController::kChoiceKey, -1), c.stored);
    RunSeconds(0.2);
    EXPECT_EQ(menuLoads_.size(), 1u);
  }
}

TEST(PrivacyLink, TheSettingsNameTheAddressElseTheDefaultStands) {
  struct Case {
    const char* json;
    const char* url;
  };
  // One usable address, then the ways to miss it: an empty text, a number, a privacy entry that is
  // no object, no such entry, a top-level array, broken JSON and empty input. Each of these must
  // give the fallback rather than fail.
  const Case cases[] = {
      {R"({"privacy": {"policyUrl": "https://example.org/p"}})", "https://example.org/p"},
      {R"({"privacy": {"policyUrl": ""}})", game::PrivacyLink::kFallback},
      {R"({"privacy": {"policyUrl": 7}})", game::PrivacyLink::kFallback},
      {R"({"privacy": "https://example.org/p"})", game::PrivacyLink::kFallback},
      {R"({"policy": {}})", game::PrivacyLink::kFallback},
      {R"([1, 2])", game::PrivacyLink::kFallback},
      {"{ not json", game::PrivacyLink::kFallback},
      {"", game::PrivacyLink::kFallback},
  };
  // This test does not use the fixture, so it turns the log echo off and on again itself.
  engine::Log::SetEcho(false);
  for (const Case& c : cases) EXPECT_EQ(game::PrivacyLink::Parse(c.json), c.url) << c.json;
  engine::Log::SetEcho(true);
  EXPECT_EQ(game::PrivacyLink::Current(), "https://dirtline.example.com/privacy") << "the shipped settings";
}

TEST(LoadingBar, FillsFastFirstAndIsFullAtTheEnd) {
  struct Case {
    float elapsed, seconds, progress;
  };
  // Half the time already fills three quarters: 2 of 4 seconds gives 0.75. Elapsed times outside
  // the range are held at 0 and 1, and a duration of zero or less counts as finished, so there is
  // no division by zero to show.
  const Case cases[] = {{-1, 4, 0}, {0, 4, 0}, {2, 4, 0.75f}, {4, 4, 1}, {9, 4, 1}, {1, 0, 1}, {1, -2, 1}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::LoadingBar::Progress(c.elapsed, c.seconds), c.progress) << c.elapsed << " / " << c.seconds;
}

}  // namespace
