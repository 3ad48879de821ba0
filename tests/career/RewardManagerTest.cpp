/*
 * Checks what each rewarded-ad number pays out. The fixture loads a scene holding one dispatcher
 * plus the pages a test adds through a callback; Pay sets a number and reports the ad as ended,
 * and the test then compares the preference store, the static bike index and the live pages with
 * what it expects. The bike index, level number and race size are static and outlive a scene, so
 * SetUp resets them. Pages must be chosen before Load, because the callback runs while the scene
 * is being built.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/IdSetter.hpp"
#include "ads/RewaredAdsEvents.hpp"
#include "career/DailyRewardNew.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "career/RewardManager.hpp"
#include "career/Upgrade.hpp"
#include "career/WelcomBackPanel.hpp"
#include "career/spintimer.hpp"
#include "menu/Menu.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "support/EngineFixture.hpp"

using engine::Prefs;
using game::GameEnum;
using game::RewardManager;
using game::Upgrade;

namespace {

// The pages of a later step, as far as the dispatcher reaches them: each counts its calls.
template <typename Page>
struct Counting : Page {
  int calls = 0;
  // Stands in for the page's own Awake: the object registers itself as the live instance and
  // nothing else of that start-up runs.
  void Awake() override { Page::_instance = this; }
};
struct CountingSpin : Counting<game::spintimer> {
  void watchtospin() override { ++calls; }
};
struct CountingDaily : Counting<game::DailyRewardNew> {
  void DailyRewardOnAd() override { ++calls; }
};
struct CountingWelcome : Counting<game::WelcomBackPanel> {
  void DoubleBackReward() override { ++calls; }
};

// Everything the dispatcher may write, to see what one payout changed.
struct Stored {
  int total, mycoins, rewardUnlocked, two, four, six;
  std::string owned;
  bool spinDate;
  // Compares field by field, so a payout that also touches a key it should leave alone fails the
  // test.
  bool operator==(const Stored&) const = default;

  // The values must follow the order of the fields: two swapped ints would still compile and give
  // misleading failures. For the spin date only its presence is recorded, not its value.
  static Stored Now() {
    return {Prefs::GetInt(GameEnum::totalCoins),
            Prefs::GetInt("Mycoins"),
            Prefs::GetInt("RewardUnlocked"),
            Prefs::GetInt(GameEnum::levelUnlocked_twoPlayers),
            Prefs::GetInt(GameEnum::levelUnlocked_fourPlayers),
            Prefs::GetInt(GameEnum::levelUnlocked_sixPlayers),
            Prefs::GetString(GameEnum::vehiclePurchased),
            Prefs::HasKey("SavedDate")};
  }
};

// A scene with the dispatcher and whatever pages a test adds, on a first-run store with a few coins in it.
class RewardManagerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Bound first, because the writes below go through the static Prefs interface into this store.
    Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    // Fills in the starting bike and level 1 for each race size; the 1234 coins below then replace
    // the first-run 0.
    GameEnum::SetFirstRunKeys();
    Prefs::SetInt(GameEnum::totalCoins, 1234);
    Prefs::SetInt("Mycoins", 50);
    Prefs::SetString("entername", "Rider");
    // Present from the start, so that a test can see reward 9 remove it.
    Prefs::SetString("SavedDate", "12/26/2026 09:00:00");
    Upgrade::carIndex = 0;
    game::LevelSelection::levelNumber = 1;
    game::ModeSelection::noOfRacers = game::ModeSelection::NoOfRacers::two;
    // Runs at each load and reads pages_ only then, so a test can set the callback after SetUp. It
    // also points rewards_ at the dispatcher of the new scene.
    engine_->RegisterScene("Rewards", [this](engine::Scene& s) {
      rewards_ = s.CreateObject("RewardManager").AddComponent<RewardManager>();
      if (pages_) pages_(s);
    });
    engine_->RegisterScene("Empty", [](engine::Scene& s) { s.CreateObject("Nothing"); });
  }
  // The engine shuts down while the tween module and the store still exist, so objects that use
  // them on the way out still find them. The time scale is static and would otherwise carry over
  // into the next test.
  void TearDown() override {
    engine_->Shutdown();
    tweens_.reset();
    Prefs::Bind(nullptr);
    engine::Time::timeScale = 1;
    EngineFixture::TearDown();
  }

  void Load() {
    engine_->LoadSceneNow("Rewards");
    Step();
  }
  // Skips the ad itself: the number goes straight into the dispatcher, followed by the report that
  // an ad has ended.
  void Pay(int id) {
    rewards_->_ID = id;
    rewards_->OnEndRewardedAds();
  }
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active = true) {
    return parent.scene().CreateObject(name, &parent.transform(), active);
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::function<void(engine::Scene&)> pages_;
  RewardManager* rewards_ = nullptr;
};

TEST_F(RewardManagerTest, CoinRewardsPayIntoTheStoreWithoutWrappingRound) {
  struct Case {
    int id;
    int wallet;  // before
    int total, mycoins, rewardUnlocked;
  };
  // Reward 0 adds 500, so 1234 becomes 1734; rewards 4 to 8 add 1000, 2000, 3000, 4000 and 5000
  // and count one unlock. From INT_MAX - 10 the 5000 must stop at INT_MAX instead of turning
  // negative, while -700 plus 500 gives a plain -200.
  const std::vector<Case> cases = {
      {0, 1234, 1734, 50, 0},   {4, 1234, 2234, 50, 1},
      {5, 1234, 3234, 50, 1},   {6, 1234, 4234, 50, 1},
      {7, 1234, 5234, 50, 1},   {8, 1234, 6234, 50, 1},
      {10, 1234, 1734, 550, 0},  // the race reward grows too
      {11, 1234, 1334, 150, 0}, {8, INT_MAX - 10, INT_MAX, 50, 1},
      {10, -700, -200, 550, 0},  // a wallet below zero stays possible
  };
  Load();
  for (const Case& c : cases) {
    // Each row starts from its own amounts, so the payouts of earlier rows don't add up.
    Prefs::SetInt(GameEnum::totalCoins, c.wallet);
    Prefs::SetInt("Mycoins", 50);
    Prefs::SetInt("RewardUnlocked", 0);
    logLines_.clear();
    Pay(c.id);
    EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), c.total) << c.id;
    EXPECT_EQ(Prefs::GetInt("Mycoins"), c.mycoins) << c.id;
    EXPECT_EQ(Prefs::GetInt("RewardUnlocked"), c.rewardUnlocked) << c.id;
    // The log was cleared before the payout, so the line can only come from this row; reward 11
    // alone writes it.
    EXPECT_EQ(Logged("Force int coins"), c.id == 11) << c.id;
  }
}

TEST_F(RewardManagerTest, ThreeFreeCoinRewardsAdd6000AndHideTheMenusOffer) {
  game::Menu* menu = nullptr;
  pages_ = [&](engine::Scene& s) {
    engine::GameObject& page = s.CreateObject("Menu");
    menu = page.AddComponent<game::Menu>();
    menu->freeCoinsStore = &Child(page, "FreeCoins");
  };
  Load();
  // Shows that the offer was visible before the payouts, so its disappearance below is their
  // doing.
  ASSERT_TRUE(menu->freeCoinsStore->activeSelf());
  // Pays 1000, 2000 and 3000 without a reset in between, which makes the 6000 and the three
  // unlocks.
  for (int id : {4, 5, 6}) Pay(id);
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), 1234 + 6000);
  EXPECT_EQ(Prefs::GetInt("RewardUnlocked"), 3);
  EXPECT_FALSE(menu->freeCoinsStore->activeSelf());
  // A menu without the offer wired still takes the coins.
  menu->freeCoinsStore = nullptr;
  Pay(7);
  EXPECT_EQ(Prefs::GetInt("RewardUnlocked"), 4);
}

TEST_F(RewardManagerTest, ABikeOfferEarnedInTheRaceOwnsThatBikeAndMovesTheGarageToIt) {
  struct Case {
    int id, bike;
    std::string owned;
  };
  // The bike is the reward number less 11, and its digit is counted from zero: reward 16 gives
  // bike 5 and turns the sixth digit to 1. Reward 20 reaches the last of the ten digits.
  const std::vector<Case> cases = {{12, 1, "1100000000"}, {16, 5, "1000010000"}, {20, 9, "1000000001"}};
  Load();  // no garage: the race scene
  for (const Case& c : cases) {
    Prefs::SetString(GameEnum::vehiclePurchased, "1000000000");
    Upgrade::carIndex = 0;
    Pay(c.id);
    EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), c.owned) << c.id;
    EXPECT_EQ(Upgrade::carIndex, c.bike) << c.id;
  }
}

TEST_F(RewardManagerTest, UnlockingTheNextLevelsRaisesEveryRaceSizeAndRefreshesTheLivePage) {
  game::LevelSelection* levels = nullptr;
  pages_ = [&](engine::Scene& s) {
    engine::GameObject& page = s.CreateObject("LevelSelection");
    levels = page.AddComponent<game::LevelSelection>();
    for (int i = 0; i < 8; ++i) {
      engine::GameObject& button = Child(page, "Level" + std::to_string(i + 1));
      // The order fixes the child indexes that badge reads below: 0 is Number, 1 is Lock and 2 is
      // Next.
      for (const char* part : {"Number", "Lock", "Next"}) Child(button, part);
      levels->levels.emplace_back(button.AddComponent<engine::Image>());
    }
  };
  // Three different counts, so that a value written under the wrong race size shows up.
  Prefs::SetInt(GameEnum::levelUnlocked_twoPlayers, 4);
  Prefs::SetInt(GameEnum::levelUnlocked_fourPlayers, 2);
  Prefs::SetInt(GameEnum::levelUnlocked_sixPlayers, 1);
  Load();
  // Levels count from 1 but the list from 0, hence the subtraction.
  auto badge = [&](int level, int part) {
    return levels->levels[static_cast<std::size_t>(level - 1)]->transform().GetChild(part)->gameObject().activeSelf();
  };
  ASSERT_TRUE(badge(5, 1));  // level 5 locked, and the next to open
  ASSERT_TRUE(badge(5, 2));

  // The page shows the two-player count, as SetUp chose that race size. Going from 4 to 5 opens
  // level 5 and moves the Lock and Next marks to level 6, without loading the scene again.
  Pay(2);
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_twoPlayers), 5);
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_fourPlayers), 3);
  EXPECT_EQ(Prefs::GetInt(GameEnum::levelUnlocked_sixPlayers), 2);
  EXPECT_FALSE(badge(5, 1));
  EXPECT_FALSE(badge(5, 2));
  EXPECT_TRUE(badge(6, 1));
  EXPECT_TRUE(badge(6, 2));
}

TEST_F(RewardManagerTest, WithoutTheirPageTheMenuRewardsStillWriteTheStore) {
  struct Case {
    int id;
    std::function<void(Stored&)> change;
  };
  // Each row edits a snapshot taken before the payout into the one expected after it. For reward 1
  // the remembered bike is 3, so the fourth digit becomes 1.
  const std::vector<Case> cases = {
      {1, [](Stored& s) { s.owned = "1001000000"; }},  // the garage's remembered bike
      {2,
       [](Stored& s) {
         s.two += 1;
         s.four += 1;
         s.six += 1;
       }},
      {3, [](Stored&) {}},                         // the doubled amount lives on the page
      {9, [](Stored& s) { s.spinDate = false; }},  // the next spin is free
  };
  Load();
  for (const Case& c : cases) {
    Prefs::SetString(GameEnum::vehiclePurchased, "1000000000");
    Prefs::SetString("SavedDate", "12/26/2026 09:00:00");
    Upgrade::carIndex = 3;
    // Taken afresh for each row, so the levels raised by reward 2 already count as given in the
    // rows after it.
    Stored expected = Stored::Now();
    c.change(expected);
    Pay(c.id);
    EXPECT_EQ(Stored::Now(), expected) << c.id;
    EXPECT_EQ(Upgrade::carIndex, 3) << c.id;
  }
}

TEST_F(RewardManagerTest, TheGetFreeRewardUnlocksTheBikeShownInTheLiveGarage) {
  Upgrade* garage = nullptr;
  pages_ = [&](engine::Scene& s) {
    engine::GameObject& page = s.CreateObject("Upgrade");
    garage = page.AddComponent<Upgrade>();
    engine::GameObject& models = Child(page, "Bikes");
    garage->myCar = &models;
    garage->bikesParent = &models;
    // Only bike 0 starts out visible.
    for (int i = 0; i < 4; ++i) garage->myCars.emplace_back(&Child(models, "Bike" + std::to_string(i), i == 0));
    garage->selectBtn = &Child(page, "Select", false);
    garage->clickToStart = &Child(page, "ClickToStart", false);
    garage->buyBtn = &Child(page, "Buy");
    garage->GetFreeBtn = &Child(page, "GetFree");
  };
  Load();
  // Set after the load, so the garage has started on bike 0 and the reward has to go by the
  // current index: bike 2 is the third digit.
  Upgrade::carIndex = 2;
  Pay(1);
  EXPECT_EQ(Prefs::GetString(GameEnum::vehiclePurchased), "1010000000");
  // The garage holds its own copy of the ownership string, which must follow the store.
  EXPECT_EQ(garage->vehiclePurchasedStr, "1010000000");
  EXPECT_TRUE(garage->selectBtn->activeSelf());
  EXPECT_FALSE(garage->GetFreeBtn->activeSelf());
}

TEST_F(RewardManagerTest, PanelRewardsReachTheirLivePanelOnceAndNothingWithoutIt) {
  CountingSpin* spin = nullptr;
  CountingDaily* daily = nullptr;
  CountingWelcome* welcome = nullptr;
  Load();
  const Stored before = Stored::Now();
  for (int id : {9, 21, 22, 23}) Pay(id);  // no panel, no race
  Stored expected = before;
  expected.spinDate = false;  // only the spin has a stored side
  EXPECT_EQ(Stored::Now(), expected);

  pages_ = [&](engine::Scene& s) {
    spin = s.CreateObject("spintimer").AddComponent<CountingSpin>();
    daily = s.CreateObject("DailyRewardNew").AddComponent<CountingDaily>();
    welcome = s.CreateObject("WelcomBackPanel").AddComponent<CountingWelcome>();
  };
  Load();
  // Put back because reward 9 removed it above, when no spin panel was there.
  Prefs::SetString("SavedDate", "12/26/2026 09:00:00");
  // Built only after the load, since the callback sets the three panel pointers.
  const std::vector<std::pair<int, const int*>> cases = {{9, &spin->calls}, {21, &daily->calls}, {23, &welcome->calls}};
  for (auto [id, calls] : cases) {
    Pay(id);
    // The sum also catches a payout that reaches a second panel besides its own.
    EXPECT_EQ(spin->calls + daily->calls + welcome->calls, 1) << id;
    EXPECT_EQ(*calls, 1) << id;
    spin->calls = daily->calls = welcome->calls = 0;
  }
  EXPECT_TRUE(Prefs::HasKey("SavedDate"));  // the live spin panel keeps its own timer
}

TEST_F(RewardManagerTest, TheSnowRewardGrantsTheLevelOnlyWhileTheRaceWaitsAtItsOffer) {
  game::GameManager* race = nullptr;
  pages_ = [&](engine::Scene& s) {
    engine::GameObject& root = s.CreateObject("GameManager");
    race = root.AddComponent<game::GameManager>();
    race->snowPanel = &Child(root, "snowPanel", false);
  };
  // Must be set before the load, because the race decides at its start whether this is a snow
  // level.
  game::LevelSelection::levelNumber = 3;
  Load();
  ASSERT_TRUE(race->isSnowLevel);
  ASSERT_TRUE(race->snowPanel->activeSelf());

  Pay(22);
  EXPECT_TRUE(race->isSnowLevelGranted);
  EXPECT_FALSE(race->snowPanel->activeSelf());  // the set-up went on

  // Declined while the ad was on its way: the race has gone on and the late reward leaves it alone.
  Load();
  // Stands for the player declining, which takes the race past the point where a reward may still
  // grant the level.
  race->AfterSnowLevelCheck();
  Pay(22);
  EXPECT_FALSE(race->isSnowLevelGranted);
}

TEST_F(RewardManagerTest, AnUnknownNumberPaysNothingAndARepeatedReportPaysTheLastNumberAgain) {
  Load();
  const Stored before = Stored::Now();
  // Covers both sides of the paid range: -1 lies just below 0, and 24 just above 23, the highest
  // number tested here.
  for (int id : {-1, 24, 99, INT_MIN}) {
    Pay(id);
    EXPECT_EQ(Stored::Now(), before) << id;
  }
  Pay(5);
  // The number stays in the dispatcher after a payout, so a second report pays 2000 again: 1234
  // becomes 5234.
  rewards_->OnEndRewardedAds();
  EXPECT_EQ(rewards_->_ID, 5);
  EXPECT_EQ(Prefs::GetInt(GameEnum::totalCoins), 1234 + 2 * 2000);
  EXPECT_EQ(Prefs::GetInt("RewardUnlocked"), 2);
}

TEST_F(RewardManagerTest, AdButtonsStoreTheirNumberOnTheLiveDispatcherAndDoNothingWithoutIt) {
  game::IdSetter* setter = nullptr;
  game::RewaredAdsEvents* events = nullptr;
  // Shared by both scenes; it captures by reference, so the second load points setter and events
  // at the new button.
  auto buttons = [&](engine::Scene& s) {
    engine::GameObject& button = s.CreateObject("AdButton");
    setter = button.AddComponent<game::IdSetter>();
    setter->ID = 21;
    events = button.AddComponent<game::RewaredAdsEvents>();
  };
  pages_ = buttons;
  Load();
  setter->GetId();
  EXPECT_EQ(rewards_->_ID, 21);
  events->ShowRewaredAdmax(6);  // no ad service here: the number is stored all the same
  EXPECT_EQ(rewards_->_ID, 6);
  // This call carries no number, so the 6 stored before stays.
  events->ShowRewaredAd();
  EXPECT_EQ(rewards_->_ID, 6);

  engine_->RegisterScene("ButtonsOnly", buttons);
  engine_->LoadSceneNow("ButtonsOnly");
  Step();
  // The scene that held the dispatcher is gone, so rewards_ must not be used from here on.
  ASSERT_EQ(RewardManager::Instance(), nullptr);
  // No expectation follows: the test passes if the three calls return without a dispatcher.
  setter->GetId();
  events->ShowRewaredAdmax(6);
  events->ShowRewaredAd();
}

}  // namespace
