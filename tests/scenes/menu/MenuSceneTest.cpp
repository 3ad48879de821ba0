// The "MainMenu" scene as the game builds it: its pages, their wiring and the way from the menu into a race.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "support/AdServiceStandIn.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "career/ModeSelection.hpp"
#include "career/RewardManager.hpp"
#include "career/Store.hpp"
#include "career/Upgrade.hpp"
#include "menu/Menu.hpp"
#include "menu/PageHandler.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "race/UIInputHandler.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/SceneRegistry.hpp"
#include "scenes/kit/UiKit.hpp"

using namespace game;
using engine::GameObject;
using engine::Prefs;

namespace {

GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
// Sees showing objects only, unlike Named. A name that matches nothing counts as not shown, so the
// names in a hidden list have to be spelt exactly as built.
bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }
void ExpectShown(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden) {
  for (const char* name : shown) EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : hidden) EXPECT_FALSE(Shown(name)) << name;
}
// Climbs the parents from the object itself, which therefore counts as under itself. Null on
// either side gives false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* g = object; g; g = g->parentObject())
    if (g == ancestor) return true;
  return false;
}

// Counts the requests and serves nothing, so no ad ends by itself and a test can look at the state
// between the request and the reward.
class CountingAds : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0, rewarded = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override { ++rewarded; }
};

class MenuSceneTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    LevelComplete::isLevelComplete = false;
    LevelFail::isLevelFail = false;
    // Static, so the garage would otherwise open on the bike an earlier test had browsed to.
    Upgrade::carIndex = 0;
    RegisterGameScenes(*engine_);
    // The scenes bring the live ad service; a shown ad would hold the game, and these tests are not about
    // ads: none is served unless a test asks.
    engine::AdNetwork::SetFillOverride(0.0);
  }
  // The engine goes down first, while tweens, audio and preferences still exist for the scenes to
  // use. After that the statics are restored, since a later test in the same process would inherit
  // them.
  void TearDown() override {
    engine_->Shutdown();
    engine::AdNetwork::SetFillOverride(std::nullopt);
    AdsManager::_instance = nullptr;
    engine::Time::timeScale = 1;
    // The settings test turns the sound off and leaves this at 0.
    engine::AudioListener::volume = 1;
    Upgrade::carIndex = 0;
    ModeSelection::noOfRacers = ModeSelection::NoOfRacers::two;
    audio_.reset();
    tweens_.reset();
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }

  // Loads a new menu on every call, which is how the looping tests get a clean start for each
  // case. Saved preferences and statics carry over from one load to the next. The returned
  // switcher belongs to the menu just loaded.
  PageHandler& Load() {
    engine_->LoadSceneNow("MainMenu");
    Step();
    return *PageHandler::_instance;
  }
  // The default wait lets the page change and its pop-in animation finish before the caller looks.
  // A failed ASSERT leaves this helper only, so the calling test continues.
  void Press(const std::string& name, double settle = 0.6) {
    ASSERT_TRUE(engine::Ui::PressByName(name)) << name;
    RunSeconds(settle);
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

// ---------------------------------------------------------------- wiring

TEST_F(MenuSceneTest, EveryPageStandsUnderItsNameAndTheSwitcherHoldsThemAll) {
  PageHandler& pages = Load();
  GameObject* canvas = Named("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  struct Case {
    const char* name;
    // A reference to the switcher's own field, so the check reads what the switcher holds and
    // makes no copy.
    const engine::Ref<GameObject>& field;
    bool onCanvas;
  };
  const Case cases[] = {
      {"menuPage", pages.menuPage, true},
      {"upgradePage", pages.upgradePage, true},
      {"levelSelectionPage", pages.levelSelectionPage, true},
      {"storePage", pages.storePage, true},
      {"settingsPages", pages.settingsPages, true},
      {"modeSelectionPage", pages.modeSelectionPage, true},
      {"menuEnvironment", pages.menuEnvironment, false},
      {"upgradeEnvironment", pages.upgradeEnvironment, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = Named(c.name);
    ASSERT_NE(object, nullptr);
    // The name lookup and the switcher's field have to lead to the same object. The two
    // environments are the exceptions to the canvas rule, as they are backdrops standing outside
    // it.
    EXPECT_EQ(c.field.get(), object);
    EXPECT_EQ(IsUnder(object, canvas), c.onCanvas);
  }
  // A plain start opens on the main menu over its own backdrop.
  ExpectShown({"menuPage", "menuEnvironment"}, {"upgradePage", "levelSelectionPage", "storePage", "settingsPages",
                                                "modeSelectionPage", "upgradeEnvironment"});

  const Menu& menu = *Menu::_instance;
  EXPECT_TRUE(menu.totalCoinsText && menu.player && menu.playername && menu.title);
  EXPECT_EQ(menu.bikes.size(), 3u);
  for (const auto& bike : menu.bikes) EXPECT_TRUE(bike && IsUnder(bike.get(), pages.menuEnvironment.get()));
  EXPECT_FALSE(menu.playerimage.empty());
  // No avatar has been chosen in this empty store, so the rider's picture is the first of the
  // list.
  EXPECT_EQ(menu.player->sprite.texture, menu.playerimage.front().texture);

  const Store* store = Named("storePage")->GetComponent<Store>();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->coinsText && IsUnder(store->coinsText->gameObject(), Named("storePage")));
  const SettingsHCT* settings = Named("settingsPages")->GetComponent<SettingsHCT>();
  ASSERT_NE(settings, nullptr);
  for (const engine::Ref<engine::Text>* text :
       {&settings->coinsText, &settings->musicVolumeText, &settings->effectsVolumeText})
    EXPECT_TRUE(*text && IsUnder((*text)->gameObject(), Named("settingsPages")));
  EXPECT_TRUE(settings->soundBtn && settings->soundOn && settings->soundOff);
  // The sound test tells on from off by texture, which needs two different ones.
  EXPECT_NE(settings->soundOn.texture, settings->soundOff.texture);
}

TEST_F(MenuSceneTest, TheGarageHoldsOneBikeOnTheStandPerCatalogueBikeWithItsPriceAndName) {
  Load();
  // The garage page starts hidden, so it is opened before its instance and the bikes on the stand
  // are read.
  Press("Play");
  const Upgrade& garage = *Upgrade::_instance;
  const BikeCatalog catalog = BikeCatalog::Load();
  ASSERT_EQ(garage.myCars.size(), catalog.playerBikes.size());
  ASSERT_EQ(garage.vehicleCostArray.size(), catalog.playerBikes.size());
  // The arrays run in parallel: index i is the same bike in myCars, its price, name and power
  // text, and in the catalogue. With carIndex at 0, the first bike alone is switched on.
  for (std::size_t i = 0; i < garage.myCars.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(garage.myCars[i]);
    EXPECT_TRUE(IsUnder(garage.myCars[i].get(), garage.bikesParent.get()));
    EXPECT_EQ(garage.myCars[i]->activeSelf(), i == 0);
    EXPECT_EQ(garage.vehicleCostArray[i], catalog.playerBikes[i].price);
    EXPECT_EQ(garage.vehicleName[i], kit::Upper(catalog.playerBikes[i].name));
    EXPECT_FALSE(garage.vehiclePower[i].empty());
  }
  // Together with the loop above this fixes the nesting: bikes under bikesParent, that under
  // myCar, and that under the garage's backdrop, so hiding the backdrop hides the bikes too.
  EXPECT_TRUE(IsUnder(garage.bikesParent.get(), garage.myCar.get()));
  EXPECT_TRUE(IsUnder(garage.myCar.get(), Named("upgradeEnvironment")));
  for (const engine::Ref<GameObject>* object :
       {&garage.clickToStart, &garage.notEnoughCoins, &garage.nextBtn, &garage.previousBtn, &garage.selectBtn,
        &garage.buyBtn, &garage.GetFreeBtn, &garage.ShareBtn, &garage.loading})
    EXPECT_TRUE(*object && IsUnder(object->get(), Named("upgradePage")));
  for (const engine::Ref<engine::Text>* text :
       {&garage.priceText, &garage.totalCoinsText, &garage.truckPowerTxt, &garage.truckTorqueTxt,
        &garage.truckWeightTxt, &garage.truckChassisTxt, &garage.vehicleNameTxt})
    EXPECT_TRUE(*text);
  for (const engine::Ref<engine::Image>* bar :
       {&garage.bikePerformance, &garage.bikeSpeed, &garage.bikeAcceleration, &garage.loadingBar})
    EXPECT_TRUE(*bar && (*bar)->type == engine::ImageType::Filled);
  EXPECT_TRUE(garage.mainCam);
  EXPECT_EQ(engine::Ui::DisplayedText("VehicleName"), kit::Upper(catalog.playerBikes[0].name));
  // The first bike is every rider's: select shows, buying does not.
  ExpectShown({"CarSelect"}, {"CarBuy", "GetFree"});
}

// ---------------------------------------------------------------- look

TEST_F(MenuSceneTest, EveryButtonIsBigEnoughForAThumbAndKeepsTheSafeMarginOnEveryPage) {
  PageHandler& pages = Load();
  struct Case {
    const char* page;
    // A pointer to the switcher's opening method, so one loop can open and measure every page in
    // the table.
    void (PageHandler::*open)();
  };
  const Case cases[] = {{"menuPage", &PageHandler::Open_Menu},
                        {"upgradePage", &PageHandler::Open_Upgrade},
                        {"storePage", &PageHandler::Open_Store},
                        {"settingsPages", &PageHandler::Open_Settings}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    (pages.*c.open)();
    Step();
    RunSeconds(0.6);  // pops finished
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> texts;
    // Inactive children are left out, so panels that are closed on a freshly opened page are not
    // measured here.
    Named(c.page)->GetComponentsInChildren(buttons, false);
    Named(c.page)->GetComponentsInChildren(texts, false);
    ASSERT_GE(buttons.size(), 3u);
    for (engine::Button* b : buttons) {
      const std::string& name = b->gameObject()->name;
      auto* rect = b->gameObject()->GetComponent<engine::RectTransform>();
      EXPECT_GE(rect->size().x, kit::kMinTouch) << name;
      EXPECT_GE(rect->size().y, kit::kMinTouch) << name;
      engine::Vector2 corners[4];
      rect->GetScreenCorners(corners);
      // Corner 0 is the low corner and corner 2 the high one, so these four checks cover all sides
      // of the 1920 by 1080 reference screen. The half unit absorbs rounding.
      EXPECT_GE(corners[0].x, kit::kSafeMargin - 0.5f) << name;
      EXPECT_GE(corners[0].y, kit::kSafeMargin - 0.5f) << name;
      EXPECT_LE(corners[2].x, 1920 - kit::kSafeMargin + 0.5f) << name;
      EXPECT_LE(corners[2].y, 1080 - kit::kSafeMargin + 0.5f) << name;
    }
    for (engine::Text* t : texts) {
      if (t->text.empty()) continue;
      engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->rect();
      const float size = t->ResolvedFontSize(r);
      // A text set at 24 may be drawn at 18 but no smaller.
      EXPECT_GE(size, t->fontSize * 0.75f) << t->gameObject()->name << " \"" << t->text << "\" had to shrink a lot";
    }
  }
}

// ---------------------------------------------------------------- the way into a race

TEST_F(MenuSceneTest, PlayOpensTheGarageOverItsBackdropAndSelectGoesOnToTheRaceSize) {
  Load();
  Press("Play");
  ExpectShown({"upgradePage", "upgradeEnvironment"}, {"menuPage", "menuEnvironment"});
  // Can be pressed without buying anything, since the first bike is already owned. The backdrop
  // goes together with the garage page.
  Press("CarSelect");
  ExpectShown({"modeSelectionPage"}, {"upgradePage", "upgradeEnvironment"});
}

TEST_F(MenuSceneTest, KeysStartOnPlayAndMoveOnToSelectInTheGarage) {
  // Both keys are written before Load, because either panel would otherwise open over the menu and
  // take the focus away from Play.
  Prefs::SetInt("RewardDay", 7);  // past the seven days: no daily panel opens over the menu
  Prefs::SetInt("entername", 1);  // and a named rider: no profile page either
  Load();
  auto* keys = Named("MenuCanvas")->GetComponent<engine::FocusNavigator>();
  ASSERT_NE(keys, nullptr);
  keys->Move(engine::FocusNavigator::Direction::Right);  // the first key only brings the focus
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_EQ(keys->focused()->gameObject()->name, "Play");
  ASSERT_TRUE(keys->Submit());
  RunSeconds(0.6);
  ASSERT_TRUE(Shown("upgradePage"));
  ASSERT_NE(keys->focused(), nullptr);
  // No key was pressed after the page change: the focus has left the vanished Play button and
  // settled on the garage's main one by itself.
  EXPECT_EQ(keys->focused()->gameObject()->name, "CarSelect");
}

TEST_F(MenuSceneTest, OnAFreshStartTheKeysNameTheRiderFirstAndThenClaimTheDailyReward) {
  Load();
  // Gives the rider page time to open by itself; nothing is pressed before it.
  RunSeconds(1);
  ASSERT_TRUE(Shown("avatarSelectionPage"));
  EXPECT_FALSE(Shown("dailyreward")) << "the daily panel waits for the rider page";
  auto* keys = Named("MenuCanvas")->GetComponent<engine::FocusNavigator>();
  ASSERT_NE(keys, nullptr);
  keys->Move(engine::FocusNavigator::Direction::Right);
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_EQ(keys->focused()->gameObject()->name, "Avatar1");

  // A longer wait than the default, as one panel has to close and the next one open in its place.
  Press("Continue", 1);
  ASSERT_FALSE(Shown("avatarSelectionPage"));
  ASSERT_TRUE(Shown("dailyreward"));
  // The first key brings the focus to a panel's main button, so one Move is enough in both panels.
  keys->Move(engine::FocusNavigator::Direction::Right);
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_EQ(keys->focused()->gameObject()->name, "onCalim");
  ASSERT_TRUE(keys->Submit());
  RunSeconds(0.5);
  // An unset key reads as 0, so 1 means that exactly one day has been claimed.
  EXPECT_EQ(Prefs::GetInt("RewardDay", 0), 1);
}

TEST_F(MenuSceneTest, BrowsingSwitchesTheBikeOnTheStandAndBuyingPaysFromTheWallet) {
  Load();
  Press("Play");
  Press("NextCar");
  const Upgrade& garage = *Upgrade::_instance;
  EXPECT_EQ(Upgrade::carIndex, 1);
  ExpectShown({"GarageBike1", "CarBuy", "GetFree"}, {"GarageBike0", "CarSelect"});
  const int price = garage.vehicleCostArray[1];
  EXPECT_EQ(garage.priceText->text, std::to_string(price));
  EXPECT_TRUE(IsUnder(garage.priceText->gameObject(), garage.buyBtn.get()));  // hides with it

  // Short of the price: the notice, and nothing bought.
  ASSERT_TRUE(engine::Ui::PressByName("CarBuy"));
  Step();
  EXPECT_TRUE(Shown("notEnoughCoins"));
  RunSeconds(0.7);
  EXPECT_FALSE(Shown("notEnoughCoins"));
  // The string holds one digit per bike, 1 for owned. The first bike is owned from the start, and
  // buying the one at index 1 turns the second digit, giving 1100000000.
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1000000000");

  // Exactly the price, so the purchase has to be allowed at equality and leave a wallet of 0.
  Prefs::SetInt(GameEnum::totalCoins, price);
  Press("Store");
  Press("StoreClose");  // back in the garage with the wallet read again
  Press("CarBuy");
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), 0);
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1100000000");
  ExpectShown({"CarSelect"}, {"CarBuy"});
}

TEST_F(MenuSceneTest, FreeBikesAndCoinPacksStoreTheirRewardBeforeAskingForTheAd) {
  struct Case {
    // The presses that lead from a fresh menu to the page with the button under test.
    std::vector<const char*> path;
    const char* button;
    int reward;
  };
  const Case cases[] = {{{"Play", "CarSelect", "TwoPlayers"}, "UnlockNextLevel", 2},
                        {{"Play", "NextCar"}, "GetFree", 1},
                        {{"Store"}, "StorePack1", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Load();
    // Added after Load because the scene brings its own ad service, and the static instance is
    // then pointed at the counter. It lives in the loaded scene, so every pass makes a new one.
    auto* ads = scene().CreateObject("AdsManager").AddComponent<CountingAds>();
    AdsManager::_instance = ads;
    for (const char* press : c.path) Press(press, 1.5);
    // Taken after the path, since page changes on the way may ask for interstitials of their own.
    // Only those caused by the reward button would count against it.
    const int interstitials = ads->interstitials;
    Press(c.button);
    // The report that an ad has ended carries no argument, so the reward has to be on record by
    // the time the ad is requested.
    EXPECT_EQ(RewardManager::_instance->_ID, c.reward);
    EXPECT_EQ(ads->rewarded, 1);
    EXPECT_EQ(ads->interstitials, interstitials);
  }
}

TEST_F(MenuSceneTest, TheEarnedFreeBikeIsTheOneShownAndTheGarageOffersItAtOnce) {
  Load();
  Press("Play");
  // Two presses reach index 2 and skip the bike at index 1. The result 1010000000 then shows that
  // the reward went to the bike on the stand and not to the next unowned one.
  Press("NextCar");
  Press("NextCar");
  Press("GetFree");
  // No ad is served in this test, so the end of one is reported by hand, which is what hands out
  // the reward.
  RewardManager::Instance()->OnEndRewardedAds();  // the ad service's report
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1010000000");
  // The garage stays open throughout, so its buttons have to refresh on the reward itself and not
  // on the next visit.
  ExpectShown({"GarageBike2", "CarSelect"}, {"CarBuy", "GetFree"});
}

TEST_F(MenuSceneTest, TheStoreAndTheFreeCoinPanelShareOneLadderOfPacks) {
  Load();
  Press("Store");
  // Looks the button up on every call and reads its current state. A pack that cannot be pressed
  // is either used already or not yet reached.
  auto pressable = [](const char* name) { return Named(name)->GetComponent<engine::Button>()->interactable; };
  EXPECT_TRUE(pressable("StorePack1"));
  EXPECT_FALSE(pressable("StorePack2"));
  // The reward is checked as a difference, so the test does not depend on what the wallet starts
  // with.
  const int before = Prefs::GetInt(GameEnum::totalCoins);
  Press("StorePack1");
  RewardManager::Instance()->OnEndRewardedAds();  // the ad service's report
  Step();
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), before + 1000);
  EXPECT_EQ(Prefs::GetInt("RewardUnlocked"), 1);
  EXPECT_FALSE(pressable("StorePack1")) << "a watched pack is used";
  EXPECT_TRUE(pressable("StorePack2"));
  Press("StoreClose");
  // Switched on directly, without going through a button.
  Named("freeCoinsStore")->SetActive(true);
  Step();
  // FreeCoins1 was not pressed in this test. It is used up because watching StorePack1 moved the
  // count that both panels share.
  EXPECT_FALSE(pressable("FreeCoins1"));
  EXPECT_TRUE(pressable("FreeCoins2"));
}

TEST_F(MenuSceneTest, TheStoreReturnsToThePageItWasOpenedFrom) {
  struct Case {
    const char* from;
    std::vector<const char*> path;  // presses that reach it
  };
  // The menu needs no presses, as Load ends there. The store is opened and closed with the same
  // two buttons in both cases, so the destination has to come from the page it was opened over.
  const Case cases[] = {{"menuPage", {}}, {"upgradePage", {"Play"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Load();
    for (const char* press : c.path) Press(press);
    Press("Store");
    ExpectShown({"storePage"}, {c.from});
    Press("StoreClose");
    ExpectShown({c.from}, {"storePage"});
  }
}

TEST_F(MenuSceneTest, TheGaragesBackButtonBringsTheMenuBackWithItsBikesOnShow) {
  Load();
  Press("Play");
  Press("Back");
  ExpectShown({"menuPage", "menuEnvironment"}, {"upgradePage", "upgradeEnvironment"});
}

TEST_F(MenuSceneTest, SettingsSwitchTheSoundAndStepTheLevelsAndCloseBackToTheMenu) {
  Load();
  Press("SettingsOpen");
  ASSERT_TRUE(Shown("settingsPages"));
  const SettingsHCT& settings = *SettingsHCT::_instance;
  // With nothing saved, the sound starts switched on.
  EXPECT_EQ(settings.soundBtn->sprite.texture, settings.soundOn.texture);
  Press("Sound");
  EXPECT_EQ(settings.soundBtn->sprite.texture, settings.soundOff.texture);
  EXPECT_EQ(engine::AudioListener::volume, 0);
  Press("MusicDown");
  // One press takes the music from 100% to 90%, and two take the effects to 80%. Different counts
  // show that the two levels are kept apart, and both still step while the sound is off.
  Press("EffectsDown");
  Press("EffectsDown");
  EXPECT_EQ(engine::Ui::DisplayedText("MusicLevel"), "90%");
  EXPECT_EQ(engine::Ui::DisplayedText("EffectsLevel"), "80%");
  Press("SettingsClose");
  ExpectShown({"menuPage"}, {"settingsPages"});
}

// ---------------------------------------------------------------- pictures at the reference size

TEST_F(MenuSceneTest, ScreenshotsOfEveryPage) {
  // A local object that the engine holds by raw pointer, so it is removed on the last line, before
  // it goes out of scope. A failed ASSERT inside shot leaves only the lambda and does not skip
  // that removal.
  engine::Renderer renderer(1920, 1080);
  engine_->AddModule(&renderer);
  prefs_.SetInt("entername", 1);  // a returning rider: the first-run profile page would cover the menu
  Load();
  auto shot = [&](const std::string& file) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "menuscene";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer.SaveScreenshot((dir / file).string()));
    if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS")) {
      std::filesystem::create_directories(keep);
      ASSERT_TRUE(renderer.SaveScreenshot(std::string(keep) + "/" + file));
    }
  };
  RunSeconds(0.6);
  shot("menu_main.png");
  // The Play button's orange in the middle of the bottom half.
  const engine::Color play = renderer.ReadPixel(960, 1080 - 250);
  // Much red and little blue tells the orange button from an empty or dark frame, without tying
  // the test to an exact shade.
  EXPECT_GT(play.r, 0.8f);
  EXPECT_LT(play.b, 0.4f);
  Press("Play");
  shot("menu_garage.png");
  Press("NextCar");
  shot("menu_garage_locked.png");
  Press("Store");
  shot("menu_store.png");
  // The store was opened over the garage and closes back to it. Back then leads to the menu, where
  // the settings button is.
  Press("StoreClose");
  Press("Back");
  Press("SettingsOpen");
  shot("menu_settings.png");
  engine_->RemoveModule(&renderer);
}

}  // namespace

// ---------------------------------------------------------------- named buttons

TEST_F(MenuSceneTest, TheNamedButtonDispatcherTurnsTheMenuPages) {
  Load();
  // Added to the running menu scene. Names handed to it take the place of button presses, so the
  // buttons themselves are not involved in this test.
  auto* dispatcher = engine_->activeScene().CreateObject("UIInputHandler").AddComponent<UIInputHandler>();
  struct Row {
    const char* button;
    const char* shows;
    const char* hides;
  };
  // The rows run in order in one scene, each starting on the page the previous row left. Store
  // expects the garage to vanish because Play opened it earlier, and StoreClose returns there.
  // Moving or dropping a row changes what the later ones start from. CarSelect leads straight to
  // the levels here, while the garage's own button goes to the race size.
  const Row rows[] = {
      {"Play", "upgradePage", "menuPage"},
      {"NextCar", "upgradePage", "menuPage"},
      {"PreviousCar", "upgradePage", "menuPage"},
      {"Store", "storePage", "upgradePage"},
      {"StoreClose", "upgradePage", "storePage"},
      {"CarSelect", "levelSelectionPage", "upgradePage"},
      {"BackBtn", "upgradePage", "levelSelectionPage"},
      {"Back", "menuPage", "upgradePage"},
      {"SettingsOpen", "settingsPages", "menuPage"},
      {"SettingsClose", "menuPage", "settingsPages"},
  };
  for (const Row& row : rows) {
    dispatcher->StringName(row.button);
    // Lets a page change finish before the next name is sent.
    RunSeconds(0.8);
    EXPECT_TRUE(Shown(row.shows)) << row.button << " should show " << row.shows;
    EXPECT_FALSE(Shown(row.hides)) << row.button << " should hide " << row.hides;
  }
}

TEST_F(MenuSceneTest, TheDispatchersGarageRowsBrowseAndBuy) {
  // Set before Load so that the garage finds the money when it reads the wallet; the purchase
  // below needs it to cover the second bike.
  Prefs::SetInt(GameEnum::totalCoins, 100000);
  Load();
  auto* dispatcher = engine_->activeScene().CreateObject("UIInputHandler").AddComponent<UIInputHandler>();
  for (const char* button : {"Play", "NextCar"}) {
    dispatcher->StringName(button);
    RunSeconds(1.2);
  }
  EXPECT_EQ(Upgrade::carIndex, 1);
  dispatcher->StringName("CarBuy");
  RunSeconds(1.2);
  // The second digit belongs to the bike at index 1, which NextCar had brought onto the stand.
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1100000000");
}
