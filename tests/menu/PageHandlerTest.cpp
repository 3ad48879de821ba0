/*
 * Runs the menu's page switcher and the sample menu page on the headless engine, with fakes
 * recording what the ad, policy and exit objects are asked to do. For the switcher, Build makes a
 * scene of mostly empty panels and hands them to PageHandler; a test sets preferences and flags,
 * calls LoadMenu, uses the handler or the menu page and checks which panels are active. Several
 * flags and instance handles are static and outlast a scene, so SetUp resets the flags, and a
 * second load in a test works with what the first left behind.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "support/AdServiceStandIn.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/Menu.hpp"
#include "menu/MenuSample.hpp"
#include "menu/PageHandler.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "promo/ExitPopUp.hpp"
#include "race/GameManager.hpp"
#include "scenes/SampleScenes.hpp"

using namespace game;
using engine::GameObject;
using engine::Prefs;
using Page = PageHandler::pageTypeEnum;

namespace {

// Counts interstitials and banners and shows nothing, so tests compare the counters before and
// after an action.
class FakeAds : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0, banners = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override {}
  void ShowBanner() override { ++banners; }
};

// Records the calls the pages make to the ad policy. Page actions keep their page, level and
// score, plain calls become short texts in call order, and a reward video's callback is stored for
// the test to answer.
class FakePolicy : public AdManager {
 public:
  std::vector<std::pair<PageType, std::pair<int, int>>> actions;
  std::vector<RewardVideoCallback> videos;
  std::vector<std::string> calls;
  void RunActions(PageType page, int level, int score) override { actions.push_back({page, {level, score}}); }
  // The callback is kept and not called, so a test can answer late, with success or failure, or
  // after the page is gone.
  void ShowRewardVideoWithCallback(RewardVideoCallback callback) override { videos.push_back(std::move(callback)); }
  void ShowLeaderBoards() override { calls.push_back("leaderboards"); }
  void ShowAchievements() override { calls.push_back("achievements"); }
  void ShowMoreGames() override { calls.push_back("more games"); }
  void SubmitScore(int score) override { calls.push_back("score " + std::to_string(score)); }
  void ShowAd() override { calls.push_back("ad"); }
  void ShowRewardVideo(int coins, RewardType type) override {
    calls.push_back("video " + std::to_string(coins) + (type == RewardType::Coins ? " coins" : " other"));
  }
};

// Counts the back key presses passed on to it, which shows when the switcher had no page left to
// go back to.
class FakeExit : public ExitPopUp {
 public:
  int backs = 0;
  void BackKeyDown() override { ++backs; }
};

// The garage and level selection as far as the switcher sees them: they set pageType when they open.
class PageTypeMark : public engine::Behaviour {
 public:
  Page type = Page::menu;
  void OnEnable() override {
    // The handler may not exist when a page is enabled, so a missing one is skipped.
    if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = type;
  }
};

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  // 500 samples in one channel at 1000 per second make half a second of quiet sound.
  return engine::AudioClip::Create(name, std::vector<float>(500, 0.1f), 1, 1000);
}

// The menu scene with every page as an empty panel, the main menu and settings pages with their own
// components, the sound list and, when asked for, the ad objects and the exit pop-up.
class PageHandlerTest : public uitest::UiFixture {
 protected:
  // This order is also the column order of the look strings in the operations test, so the two
  // have to change together.
  static constexpr const char* kObjects[] = {"menu",     "garage",    "level selection", "store",
                                             "settings", "race size", "menu backdrop",   "garage backdrop"};

  void SetUp() override {
    UiFixture::SetUp();
    Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    // These flags are static and would carry a finished race from one test into the next, opening
    // the menu on level selection.
    LevelComplete::isLevelComplete = false;
    LevelFail::isLevelFail = false;
    GameManager::cameFromMenu = false;
    engine::Analytics::Clear();
    engine::Application::ClearOpenedUrls();
    // The opener reports success without starting a browser; the addresses can then be read from
    // OpenedUrls.
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) { Build(s); });
    engine_->RegisterScene("LevelSelectionSample", [](engine::Scene& s) { s.CreateObject("SampleLevels"); });
  }
  void TearDown() override {
    // The scene goes first, while the tweens, the audio system and the preferences its components
    // use still exist.
    engine_->Shutdown();
    // One test sets the time scale to 0 to pause the game. It is global, so without this line
    // later tests would stand still.
    engine::Time::timeScale = 1;
    engine::Application::SetUrlOpener(nullptr);
    audio_.reset();
    tweens_.reset();
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }

  // Runs on each load of MainMenu and overwrites the pointers kept by the fixture, so addresses
  // taken before a second LoadMenu are out of date. The handler's fields are filled last, when the
  // pages exist, and still before LoadMenu takes its step.
  void Build(engine::Scene& s) {
    ++loads_;
    GameObject& handlerObject = s.CreateObject("PageHandler");
    handler_ = handlerObject.AddComponent<PageHandler>();
    auto* sounds = s.CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
    for (const char* n : {"menu_music", "click"}) sounds->Sounds.push_back(Clip(n));
    if (withAds_) {
      ads_ = s.CreateObject("AdsManager").AddComponent<FakeAds>();
      // The static handle is pointed at this scene's fake, replacing the one from an earlier load.
      AdsManager::_instance = ads_;
      policy_ = s.CreateObject("AdManager").AddComponent<FakePolicy>();
      AdManager::_instance = policy_;
    }
    if (withExit_) {
      exit_ = s.CreateObject("ExitPopUp").AddComponent<FakeExit>();
      ExitPopUp::instance = exit_;
    }
    engine::Canvas& canvas = *s.CreateObject("MenuCanvas").AddComponent<engine::Canvas>();
    auto panel = [&](const char* name) -> GameObject& {
      GameObject& g = s.CreateObject(name, &canvas.transform());
      g.AddComponent<engine::RectTransform>()->Stretch();
      // Registers the panel by name, which is how Shown and the wiring at the end find it.
      objects_[name] = &g;
      return g;
    };
    GameObject& menuPage = panel("menu");
    menu_ = menuPage.AddComponent<Menu>();
    menu_->totalCoinsText = s.CreateObject("Wallet", &menuPage.transform()).AddComponent<engine::Text>();
    menu_->player = s.CreateObject("Avatar", &menuPage.transform()).AddComponent<engine::Image>();
    menu_->playername = s.CreateObject("Name", &menuPage.transform()).AddComponent<engine::Text>();
    // Two avatars, so 0 and 1 are the valid numbers. The second has a name by which a test can
    // recognise it.
    menu_->playerimage = {engine::Sprite{}, engine::Sprite{}};
    menu_->playerimage[1].name = "second avatar";
    bike_ = &s.CreateObject("BikeOnDisplay");
    menu_->bikes = {bike_};
    // Without this page the menu's field stays empty, which is a case of its own in the profile
    // test.
    if (withProfilePage_) menu_->avatarSelectionPage = &panel("profile");
    // The mark makes the garage set the page type when it opens, which the store later uses to
    // find its way back.
    panel("garage").AddComponent<PageTypeMark>()->type = Page::upgrade;
    panel("level selection").AddComponent<PageTypeMark>()->type = Page::levelselection;
    panel("store");
    settings_ = panel("settings").AddComponent<SettingsHCT>();
    settings_->coinsText =
        s.CreateObject("SettingsWallet", &objects_["settings"]->transform()).AddComponent<engine::Text>();
    // The race size page gets no mark: it leaves the page type as it was, and the store test
    // relies on that.
    panel("race size");
    // The backdrops are scene objects outside the canvas and start active, so a hidden one has
    // been switched off by the handler.
    objects_["menu backdrop"] = &s.CreateObject("menu backdrop");
    objects_["garage backdrop"] = &s.CreateObject("garage backdrop");
    // Both panels start hidden, so a test that finds one showing knows it was opened later.
    panel("spinner").SetActive(false);
    panel("daily reward").SetActive(false);

    handler_->menuPage = objects_["menu"];
    handler_->upgradePage = objects_["garage"];
    handler_->levelSelectionPage = objects_["level selection"];
    handler_->storePage = objects_["store"];
    handler_->settingsPages = objects_["settings"];
    handler_->modeSelectionPage = objects_["race size"];
    handler_->menuEnvironment = objects_["menu backdrop"];
    handler_->upgradeEnvironment = objects_["garage backdrop"];
    handler_->spinner = objects_["spinner"];
    handler_->dailyreward = objects_["daily reward"];
  }

  void LoadMenu() {
    engine_->LoadSceneNow("MainMenu");
    Step();
  }
  // Looks at the object's own active flag. A name that no Build has registered makes at() throw.
  bool Shown(const std::string& name) { return objects_.at(name)->activeSelf(); }
  // Lists the active objects in the order of kObjects, so expected lists must use that order too.
  // The spinner, daily reward and profile panels are not included.
  std::vector<std::string> ShownPages() {
    std::vector<std::string> out;
    for (const char* name : kObjects)
      if (Shown(name)) out.push_back(name);
    return out;
  }
  // Counts how often the menu music was started as a loop, so a rise between two readings means a
  // new start.
  std::size_t MusicStarts() const { return audio_->EventsOf("menu_music", engine::AudioEventKind::Loop).size(); }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
  // The three switches are read by Build and have to be set before LoadMenu.
  bool withAds_ = true;
  bool withExit_ = false;
  bool withProfilePage_ = true;
  int loads_ = 0;
  PageHandler* handler_ = nullptr;
  Menu* menu_ = nullptr;
  SettingsHCT* settings_ = nullptr;
  GameObject* bike_ = nullptr;
  FakeAds* ads_ = nullptr;
  FakePolicy* policy_ = nullptr;
  FakeExit* exit_ = nullptr;
  // Entries are replaced on a load but not removed: after a load without the profile page,
  // "profile" still points into the old scene and must not be asked for.
  std::map<std::string, GameObject*> objects_;
};

// ---------------------------------------------------------------- opening the menu scene

TEST_F(PageHandlerTest, AFreshInstallGetsItsProgressKeysOnceAndLaterEntriesKeepThem) {
  LoadMenu();
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins, -1), 0);
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1000000000");
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_twoPlayers), 1);
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_fourPlayers), 1);
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_sixPlayers), 1);
  EXPECT_EQ(Prefs::GetString(GameEnum::isShareDone), "false");
  EXPECT_TRUE(Logged("PageHandlerStart"));

  // These values differ from the fresh ones, so a second load that wrote the starting values again
  // would be noticed.
  Prefs::SetInt(GameEnum::totalCoins, 750);
  Prefs::SetString(GameEnum::vehiclePurchased, "1100000000");
  Prefs::SetInt(GameEnum::levelUnlocked_fourPlayers, 6);
  LoadMenu();
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), 750);
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1100000000");
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_fourPlayers), 6);
  EXPECT_EQ(menu_->totalCoinsText->text, "750");
}

TEST_F(PageHandlerTest, TheProfilePageCoversTheMenuUntilTheProfileIsDone) {
  LoadMenu();
  EXPECT_TRUE(Shown("profile"));
  EXPECT_FALSE(Logged(" Not showing asp"));

  // The key marks the profile as done. The log is checked as absent before and present after, so
  // the line belongs to this load.
  Prefs::SetInt("entername", 1);
  LoadMenu();
  EXPECT_FALSE(Shown("profile"));
  EXPECT_TRUE(Logged(" Not showing asp"));

  // Before the profile page exists in the scene the check finds nothing to show.
  Prefs::DeleteKey("entername");
  // The key is removed as well, so the menu does want the page but has none to show; it must still
  // open.
  withProfilePage_ = false;
  LoadMenu();
  EXPECT_TRUE(Shown("menu"));
}

TEST_F(PageHandlerTest, AfterARaceTheMenuOpensOnLevelSelectionOnceAndAfterPauseOnTheMainMenu) {
  struct Case {
    const char* what;
    bool complete, fail;
    std::vector<std::string> shown;
  };
  // Level selection leaves the menu backdrop as the scene has it.
  const std::vector<std::string> levels{"level selection", "menu backdrop"};
  // The garage backdrop starts active too, and its absence from both lists means the handler has
  // hidden it.
  const std::vector<std::string> menu{"menu", "menu backdrop"};
  const Case cases[] = {
      {"first start", false, false, menu},
      {"race completed", true, false, levels},
      {"race failed", false, true, levels},
      {"both set", true, true, levels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelComplete::isLevelComplete = c.complete;
    LevelFail::isLevelFail = c.fail;
    LoadMenu();
    EXPECT_EQ(ShownPages(), c.shown);
    // Opening the menu uses the flags up. If they stayed set, the second load below would show
    // level selection again.
    EXPECT_FALSE(LevelComplete::isLevelComplete);
    EXPECT_FALSE(LevelFail::isLevelFail);
    // The next race is left through the pause menu, which raises neither flag.
    LoadMenu();
    EXPECT_EQ(ShownPages(), menu);
  }
}

TEST_F(PageHandlerTest, TheMainMenuStartsTheMusicShowsTheBannerAndMarksTheWayIntoTheRace) {
  LoadMenu();
  EXPECT_GE(MusicStarts(), 1u);
  EXPECT_EQ(ads_->banners, 1);
  EXPECT_TRUE(GameManager::cameFromMenu);
  EXPECT_TRUE(Logged("Came From menu???True"));
  ASSERT_EQ(policy_->actions.size(), 1u);
  EXPECT_EQ(policy_->actions[0].first, PageType::Menu);
  // Opening the main menu reports level 1 and score 0 to the policy, once per opening.
  EXPECT_EQ(policy_->actions[0].second, std::make_pair(1, 0));
  EXPECT_EQ(handler_->pageType, Page::menu);

  // Without the ad objects the ad steps are skipped.
  withAds_ = false;
  // The static handles are cleared by hand, so that the second load finds neither ad object and
  // not the fakes of the first scene.
  AdsManager::_instance = nullptr;
  AdManager::_instance = nullptr;
  LoadMenu();
  EXPECT_TRUE(Shown("menu"));
}

// ---------------------------------------------------------------- the switcher's operations

TEST_F(PageHandlerTest, EachOperationShowsAndHidesExactlyItsPages) {
  using Op = void (PageHandler::*)();
  enum : char { on = '1', off = '0', same = '-' };
  struct Case {
    const char* name;
    Op op;
    // One character for each object: 1 means shown, 0 hidden and - left as it was.
    // Open_LevelSelection with 001000-0 shows the third object, leaves the menu backdrop alone and
    // hides the rest.
    const char* look;  // menu, garage, level sel., store, settings, race size, menu backdrop, garage backdrop
    int interstitials;
    bool music;
    const char* log;
  };
  const Case cases[] = {
      {"Open_Menu", &PageHandler::Open_Menu, "10000010", 0, true, nullptr},
      {"Open_Upgrade", &PageHandler::Open_Upgrade, "01000001", 0, false, "show upgrade "},
      {"Open_ModeSelectionPage", &PageHandler::Open_ModeSelectionPage, "000001-0", 0, false, nullptr},
      {"Open_LevelSelection", &PageHandler::Open_LevelSelection, "001000-0", 0, false, nullptr},
      {"Open_Store", &PageHandler::Open_Store, "000100-0", 0, false, nullptr},
      {"Open_Settings", &PageHandler::Open_Settings, "000010--", 0, false, nullptr},
      {"Close_Settings", &PageHandler::Close_Settings, "1--00---", 0, false, nullptr},
      {"UpgradeBack", &PageHandler::UpgradeBack, "100000-0", 1, false, nullptr},
      {"ModeBack", &PageHandler::ModeBack, "010000-1", 0, false, nullptr},
      {"LevelBack", &PageHandler::LevelBack, "000001-0", 1, false, nullptr},
  };
  LoadMenu();
  for (const Case& c : cases) {
    // Two starting states are needed to tell the marks apart. From all shown, 1 and - look the
    // same, and from all hidden, 0 and - do; an operation has to fit in both.
    for (bool before : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (before ? " from all shown" : " from all hidden"));
      for (const char* name : kObjects) objects_[name]->SetActive(before);
      Step();
      // The counters run on through the whole test, so what one operation did is the difference
      // from these readings.
      const int interstitials = ads_->interstitials;
      const std::size_t music = MusicStarts();
      // Emptied so that a line left by an earlier operation cannot satisfy the check below.
      logLines_.clear();
      (handler_->*c.op)();
      Step();
      for (std::size_t i = 0; i < 8; ++i) {
        const bool expected = c.look[i] == same ? before : c.look[i] == on;
        EXPECT_EQ(Shown(kObjects[i]), expected) << kObjects[i];
      }
      EXPECT_EQ(ads_->interstitials - interstitials, c.interstitials);
      EXPECT_EQ(MusicStarts() > music, c.music);
      if (c.log) {
        EXPECT_TRUE(Logged(c.log));
      }
    }
  }
  handler_->levelbackAD();
  // UpgradeBack and LevelBack showed one advert each in both rounds, which makes four; levelbackAD
  // adds the fifth.
  EXPECT_EQ(ads_->interstitials, 5);
}

// The store keeps no record of who opened it and goes by pageType. The race size page does not set
// that, so a store opened from there returns to the page before it: the garage after menu, garage
// and race size, or the main menu when the garage was skipped.
TEST_F(PageHandlerTest, TheStoreReturnsToThePageThatLastSetThePageType) {
  using Op = void (PageHandler::*)();
  struct Case {
    const char* what;
    std::vector<Op> path;  // the pages opened before the store
    std::string back;      // the page shown after closing it
    const char* log;
  };
  const Case cases[] = {
      {"from level selection", {&PageHandler::Open_LevelSelection}, "level selection", "levelselection"},
      {"from the race size, after the garage",
       {&PageHandler::Open_Upgrade, &PageHandler::Open_ModeSelectionPage},
       "garage",
       "Upgrade"},
      {"from the race size, straight from the menu",
       {&PageHandler::Open_Menu, &PageHandler::Open_ModeSelectionPage},
       "menu",
       "menu"},
      {"from the settings", {&PageHandler::Open_Settings}, "settings", "settings"},
  };
  LoadMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pages are opened without a step in between, so each has to set the page type as it
    // opens.
    for (Op op : c.path) (handler_->*op)();
    handler_->Open_Store();
    Step();
    logLines_.clear();
    handler_->Close_Store();
    Step();
    EXPECT_TRUE(Shown(c.back));
    EXPECT_FALSE(Shown("store"));
    EXPECT_TRUE(Logged(c.log));
    EXPECT_TRUE(Logged("currentPage___"));
  }

  // A page type no page sets leaves the store open.
  handler_->Open_Store();
  // The type is overwritten after the store opened, giving Close_Store a value it has no page for;
  // it logs the name and changes nothing.
  handler_->pageType = Page::ingame;
  handler_->Close_Store();
  EXPECT_TRUE(Shown("store"));
  EXPECT_TRUE(Logged("currentPage___ingame"));
}

TEST_F(PageHandlerTest, TheSpinPanelOpensByItselfAfterTheFirstDailyCloseOnly) {
  LoadMenu();
  // Hidden by hand, so that the panel seen next was opened by SpinOn.
  objects_["spinner"]->SetActive(false);
  handler_->SpinOn();
  EXPECT_TRUE(Shown("spinner"));
  EXPECT_EQ(Prefs::GetInt("spinner"), 1);
  // The first call stored 1 under "spinner" and showed the panel. The second finds the 1 and hides
  // it, leaving the value at 1 and not counting on to 2.
  handler_->SpinOn();
  EXPECT_FALSE(Shown("spinner")) << "\"spinner\" already 1 hides the panel";
  EXPECT_EQ(Prefs::GetInt("spinner"), 1);
}

TEST_F(PageHandlerTest, TheSettingsPageSetsThePageTypeAndShowsTheWallet) {
  Prefs::SetInt(GameEnum::totalCoins, 4321);
  LoadMenu();
  handler_->Open_Settings();
  Step();
  EXPECT_EQ(handler_->pageType, Page::settings);
  EXPECT_EQ(settings_->coinsText->text, "4321");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f) << "sound starts on";
  // The call works as a switch: the volume goes from 1 to 0 here and the next call turns it on
  // again, which also leaves the sound on for what follows.
  settings_->CheckSound();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
  settings_->CheckSound();
  handler_->Close_Settings();
  EXPECT_EQ(handler_->pageType, Page::menu);
}

// ---------------------------------------------------------------- the main menu page

TEST_F(PageHandlerTest, TheMenuShowsTheRidersAvatarAndNameAndSurvivesABadAvatarNumber) {
  Prefs::SetInt("playerimage", 1);
  Prefs::SetString("playername", "Kit Rowe");
  LoadMenu();
  EXPECT_EQ(menu_->player->sprite.name, "second avatar");
  EXPECT_EQ(menu_->playername->text, "Kit Rowe");

  // With two avatars 2 is the first number past the end, -1 lies before the start and 1 << 30 is
  // far beyond. The picture set before has to stay in each case.
  for (int bad : {2, -1, 1 << 30}) {
    Prefs::SetInt("playerimage", bad);
    menu_->GetProfile();
    EXPECT_EQ(menu_->player->sprite.name, "second avatar") << bad;
  }
  menu_->playerimage.clear();
  // Nothing is compared here: with an empty avatar list the call just has to return without a
  // crash.
  menu_->GetProfile();
}

// The movement is followed along its timetable: rest until 1 s, half way up at 2 s, three units up
// at 3 s, back down at 5 s and up again at 7 s. The tolerance of 0.1 absorbs the few steps by
// which the frames miss those moments.
TEST_F(PageHandlerTest, TheBikesOnDisplayBobThreeUnitsEveryTwoSecondsAfterASecond) {
  LoadMenu();
  const float y0 = bike_->transform().position().y;
  RunSeconds(1.0);
  EXPECT_NEAR(bike_->transform().position().y, y0, 0.1f) << "still for the first second";
  RunSeconds(1.0);
  EXPECT_NEAR(bike_->transform().position().y, y0 + 1.5f, 0.1f) << "linear: half way after one second";
  RunSeconds(1.0);
  EXPECT_NEAR(bike_->transform().position().y, y0 + Menu::kBikeRise, 0.1f);
  RunSeconds(2.0);
  EXPECT_NEAR(bike_->transform().position().y, y0, 0.1f) << "and back down";
  RunSeconds(2.0);
  EXPECT_NEAR(bike_->transform().position().y, y0 + Menu::kBikeRise, 0.1f) << "for ever";
}

TEST_F(PageHandlerTest, PlayClicksAndOpensTheGarageATenthOfASecondLaterEvenWhilePaused) {
  LoadMenu();
  // With game time stopped, the delay can pass only if it is measured in real frame time.
  engine::Time::timeScale = 0;
  menu_->PlayClick();
  EXPECT_EQ(audio_->EventsOf("click").size(), 1u);
  // After three steps the tenth of a second is not over and the menu still shows; after seven it
  // is, and the garage has replaced it.
  Step(3);
  EXPECT_TRUE(Shown("menu"));
  Step(4);
  EXPECT_TRUE(Shown("garage"));
  EXPECT_FALSE(Shown("menu"));
  EXPECT_EQ(engine::Analytics::EventsNamed("Start_btn_click").size(), 1u);
}

TEST_F(PageHandlerTest, TheMenusAdButtonsAndRateLink) {
  LoadMenu();
  menu_->play_ad();
  menu_->SpinCross_RC_AD();
  EXPECT_EQ(ads_->interstitials, 2);
  menu_->RateUs();
  // The address is compared with the page's own field, so changing the store link does not break
  // the test.
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{menu_->storeListingUrl});
}

// ---------------------------------------------------------------- keys and gamepad on the menu pages

TEST_F(PageHandlerTest, TheBackKeyWalksThePathBackAndOnTheMainMenuGoesToTheExitPopUp) {
  withExit_ = true;
  // With the profile marked as done, the profile page does not cover the menu and the back key
  // reaches the pages beneath.
  Prefs::SetInt("entername", 1);
  LoadMenu();
  // The navigator sits on the canvas that holds the pages and learns them through AddPagesTo; it
  // is what receives the key.
  auto* navigator = objects_["menu"]->parentObject()->AddComponent<engine::FocusNavigator>();
  handler_->AddPagesTo(*navigator);
  // The key is pressed for one step and released for another. Without the release, the next call
  // would not count as a new press.
  auto back = [&] {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Step();
  };
  handler_->Open_LevelSelection();
  Step();
  back();
  EXPECT_TRUE(Shown("race size"));
  // Leaving level selection shows an advert, leaving the race size does not, and leaving the
  // garage shows the second, so the count goes 1, 1, 2.
  EXPECT_EQ(ads_->interstitials, 1);
  back();
  EXPECT_TRUE(Shown("garage"));
  back();
  EXPECT_TRUE(Shown("menu"));
  EXPECT_EQ(ads_->interstitials, 2);
  // Up to here each press had a page to return to; the next one starts from the main menu and goes
  // to the pop-up.
  EXPECT_EQ(exit_->backs, 0);
  back();
  EXPECT_EQ(exit_->backs, 1);
  EXPECT_TRUE(Shown("menu"));

  handler_->Open_Settings();
  Step();
  back();
  EXPECT_TRUE(Shown("menu"));
  EXPECT_FALSE(Shown("settings"));

  // Over the daily reward the key does nothing: its cross is the only way out.
  objects_["daily reward"]->SetActive(true);
  Step();
  back();
  EXPECT_TRUE(Shown("daily reward"));
  EXPECT_EQ(exit_->backs, 1);

  // Without the pop-up the key on the main menu is harmless.
  objects_["daily reward"]->SetActive(false);
  // Destroying takes effect in the step that follows, so the key is pressed only after that.
  engine::Destroy(exit_->gameObject());
  Step();
  back();
  EXPECT_TRUE(Shown("menu"));
}

// ---------------------------------------------------------------- the sample menu page

class MenuSampleTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Prefs::Bind(&prefs_);
    // The sample level scene is the real one, because a test reads its coin text and presses its
    // button; the main menu is just a named target to return to.
    engine_->RegisterScene("LevelSelectionSample", BuildLevelSelectionSampleScene);
    engine_->RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("Menu"); });
    policy_ = scene().CreateObject("AdManager").AddComponent<FakePolicy>();
    AdManager::_instance = policy_;
    // The page is created inactive so that its coin label is assigned before it starts and writes
    // its text there.
    GameObject& page = scene().CreateObject("MenuSample", nullptr, false);
    sample_ = page.AddComponent<MenuSample>();
    sample_->coinsText = scene().CreateObject("Coins", &page.transform()).AddComponent<engine::Text>();
    page.SetActive(true);
    Step();
  }
  void TearDown() override {
    // The page and the fake go away while the preference store is still bound.
    engine_->Shutdown();
    Prefs::Bind(nullptr);
    EngineFixture::TearDown();
  }
  engine::PrefsStore prefs_;
  FakePolicy* policy_ = nullptr;
  MenuSample* sample_ = nullptr;
};

TEST_F(MenuSampleTest, ItsOwnCoinsStartAtAHundredAndAWatchedVideoPaysAThousand) {
  EXPECT_EQ(sample_->coinsText->text, "Coins:100");
  ASSERT_EQ(policy_->actions.size(), 1u);
  EXPECT_EQ(policy_->actions[0].first, PageType::Menu);

  sample_->WatchVideo();
  sample_->WatchVideo();
  // Two clicks give two separate callbacks, since neither is answered yet. The first is used while
  // the page lives and the second after it is gone.
  ASSERT_EQ(policy_->videos.size(), 2u);
  EXPECT_TRUE(Logged("---- MenuWatchVideo Click"));
  // A video that was not watched to the end pays nothing; the same callback answered with true
  // then pays 1000 on top of the starting 100.
  policy_->videos[0](false);
  EXPECT_EQ(sample_->coinsText->text, "Coins:100");
  policy_->videos[0](true);
  EXPECT_EQ(sample_->coinsText->text, "Coins:1100");
  EXPECT_EQ(Prefs::GetInt("MyCoins"), 1100);
  // The two keys differ in the case of one letter, and the store treats them as different.
  EXPECT_EQ(Prefs::GetInt("Mycoins"), 0) << "the race's coin count is another key";
  EXPECT_TRUE(Logged("------ Menu Watched video successfully"));

  // A late answer after the page is gone still pays and touches nothing of the page.
  engine::Destroy(sample_->gameObject());
  Step();
  policy_->videos[1](true);
  // 1100 plus another 1000: the payment goes to the stored coins and must not depend on the label,
  // which was destroyed with the page.
  EXPECT_EQ(Prefs::GetInt("MyCoins"), 2100);
}

TEST_F(MenuSampleTest, ItsButtonsForwardToThePolicyAndPlayOpensTheSampleLevels) {
  sample_->LBClick();
  sample_->ACHClick();
  sample_->MoreGamesClick();
  sample_->SubmitScore();
  sample_->ShowAd();
  sample_->ShowRewardVideoAd();
  EXPECT_EQ(policy_->calls, (std::vector<std::string>{"leaderboards", "achievements", "more games", "score 1000", "ad",
                                                      "video 1000 coins"}));
  // Without the policy every button is harmless.
  engine::Destroy(policy_->gameObject());
  Step();
  // Once its object is destroyed the static handle tests as empty, and this is the state the three
  // calls below have to cope with.
  ASSERT_FALSE(AdManager::_instance);
  sample_->WatchVideo();
  sample_->LBClick();
  sample_->ShowRewardVideoAd();

  sample_->PlayClick();
  // PlayClick asks for the scene and the step carries the change out, so the active scene is read
  // afterwards.
  Step();
  EXPECT_TRUE(Logged("PlayClick"));
  EXPECT_EQ(engine_->activeScene().name(), "LevelSelectionSample");
}

TEST_F(MenuSampleTest, TheSampleLevelsShowTheSampleCoinsAndLeadBackToTheMenu) {
  policy_->videos.clear();
  sample_->WatchVideo();
  policy_->videos[0](true);
  sample_->PlayClick();
  Step();
  // The label belongs to the level scene, not to the page left behind, so 1100 shows that the
  // earned coins came along through the change of scene.
  EXPECT_EQ(engine::Ui::DisplayedText("Coins"), "Coins:1100");
  // The button is found by its object's name; a false result means that no such button could be
  // pressed.
  EXPECT_TRUE(engine::Ui::PressByName("Back"));
  Step();
  EXPECT_EQ(engine_->activeScene().name(), "MainMenu");
}

}  // namespace
