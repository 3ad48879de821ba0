// The daily reward, the lucky wheel and the free-coin buttons as built for the menu, on a clock the test
// moves.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "career/CoinsAddedPopUp.hpp"
#include "career/DailyRewardNew.hpp"
#include "career/DateTimeExtension.hpp"
#include "career/GameEnum.hpp"
#include "career/RewardCoinButtons.hpp"
#include "career/RewardManager.hpp"
#include "career/SpinWheelManager.hpp"
#include "career/WelcomBackPanel.hpp"
#include "career/WelcomeGiftPage.hpp"
#include "career/spintimer.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"
#include "support/AdServiceStandIn.hpp"

using namespace game;
using engine::GameObject;
using engine::Prefs;

namespace {

// Counts the requests for ads and pays nothing itself, so a test that needs a watched ad calls the
// paying method by hand.
class CountingAds : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0, rewarded = 0, smallBanners = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override { ++rewarded; }
  void ShowSmallBanner() override { ++smallBanners; }
};

GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
// Asks for the whole hierarchy: an object that is active inside a closed panel does not count as
// showing, and neither does one that does not exist.
bool Showing(const std::string& name) {
  GameObject* object = Named(name);
  return object && object->activeInHierarchy();
}
// Looks only among active objects, so pressing a hidden button fails. An ASSERT in here leaves
// just this helper: the test is marked as failed but carries on with its next line.
void Press(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name << " is not showing";
  ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << name;
}
// Reads hidden labels too, which lets a test check a countdown while its panel is shut. The object
// must exist and carry a Text.
std::string TextOf(const std::string& name) { return Named(name)->GetComponent<engine::Text>()->text; }
int Wallet() { return Prefs::GetInt(GameEnum::totalCoins); }

// Builds the menu on preferences and a clock that belong to the fixture. Both outlive a scene
// load, so a test plays a later start of the game by moving now_ and calling Open again.
class DailyRewardTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    now_ = *datetime::Parse("2027-01-02T10:00:00Z");
    // The lambda reads now_ at each call, so adding hours to it moves the time for the components
    // at once. Frames do not move it.
    datetime::SetNowForTests([this] { return now_; });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) { Build(s); });
  }
  void TearDown() override {
    // The scene's components go first, while the tweens, the clock and the preferences they work
    // with are still in place. The clock hook and the bound store are global and refer to this
    // fixture, so both are let go before it dies.
    engine_->Shutdown();
    tweens_.reset();
    datetime::SetNowForTests(nullptr);
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }
  // Runs on each load of the scene, so ads_ then points to a new object whose counts start at
  // zero.
  void Build(engine::Scene& s) {
    s.CreateObject("RewardManager").AddComponent<RewardManager>();
    ads_ = s.CreateObject("AdsManager").AddComponent<CountingAds>();
    GameObject& root = *kit::MakeCanvas(s, "MenuCanvas", 0).gameObject();
    kit::EnsureEventSystem(s);
    DailyRewardNew* daily = nullptr;
    GameObject& dailyPanel = BuildDailyRewardPage(root, daily);
    spintimer* spin = nullptr;
    GameObject& spinPanel = BuildSpinWheelPage(root, spin);
    BuildFreeCoinsPanel(root);
    BuildWelcomeBackPanel(root, 1000);
    BuildCoinsAddedPopUp(root);
    BuildWelcomeGiftPage(root);
    // The switcher is created inactive and switched on only after both panels are assigned, so its
    // start-up code does not run with null panels.
    GameObject& switcher = s.CreateObject("PageHandler", nullptr, false);
    auto* pages = switcher.AddComponent<PageHandler>();
    pages->dailyreward = &dailyPanel;
    pages->spinner = &spinPanel;
    switcher.SetActive(true);
  }
  // Loads the menu afresh and runs two frames so that start-up code can do its work. Pointers to
  // objects of the previous scene must be fetched again afterwards.
  void Open() {
    engine_->LoadSceneNow("MainMenu");
    Step(2);
  }
  void ClearPrefs() {
    for (const auto& entry : Prefs::Entries()) Prefs::DeleteKey(entry.key);
  }
  // Depends on the order of a day tile's children: child 4 marks a claimed day and child 0 the
  // current one. It reads the marker's own active flag, so it also works while the panel is
  // hidden.
  bool Claimed(int day) {
    return Named("Day" + std::to_string(day))->transform().GetChild(4)->gameObject().activeSelf();
  }
  bool Today(int day) { return Named("Day" + std::to_string(day))->transform().GetChild(0)->gameObject().activeSelf(); }
  // Spins and lets the wheel come to rest.
  void SpinToRest() {
    Press("OnSpinButtonClick");
    // Long enough for the wheel to come to rest; the check after it catches one that is still
    // turning.
    RunSeconds(20);
    ASSERT_FALSE(SpinWheelManager::instance()->IsWheelSpinning());
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  DateTime now_;
  CountingAds* ads_ = nullptr;
};

TEST_F(DailyRewardTest, AFreshInstallOffersDayOneAndTheNextStartWithinADayDoesNot) {
  Open();
  ASSERT_TRUE(Showing("dailyreward"));
  EXPECT_TRUE(Today(1));
  EXPECT_FALSE(Claimed(1));
  EXPECT_EQ(TextOf("timeDues"), "You can Claim Now");
  Press("onCalim");
  Step();
  EXPECT_EQ(Wallet(), 500);
  EXPECT_EQ(Prefs::GetInt("RewardDay"), 1);
  EXPECT_TRUE(Showing("rewardPannel"));
  EXPECT_EQ(TextOf("rewardText"), "Congratulations!! \nYou Got 500 Coins");
  // The claim starts the wait at once: no second claim behind the result.
  EXPECT_FALSE(Showing("dailyreward"));
  Press("closedailyreward");
  Step();
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_TRUE(Showing("spinner")) << "the first close of the daily panel opens the wheel";

  now_ += std::chrono::hours(23);
  Open();
  EXPECT_FALSE(Showing("dailyreward"));
  EXPECT_TRUE(Claimed(1));
  EXPECT_TRUE(Today(2));
  // After 23 of the 24 hours one is left. The parts are written without leading zeros, hence
  // 1:0:0.
  EXPECT_EQ(TextOf("timeDues"), "Wait For Reward \n1:0:0");
  EXPECT_EQ(Wallet(), 500);
}

TEST_F(DailyRewardTest, ThePanelOpensByItselfWhenTheWaitRunsOutWhileTheMenuStaysOpen) {
  Prefs::SetInt("RewardDay", 3);
  // The saved date is the end of the wait, not the time of the claim: 90 seconds ahead reads as
  // 0:1:30.
  DateTimeExtension_New::SaveDate_New(now_ + std::chrono::seconds(90));
  Open();
  EXPECT_FALSE(Showing("dailyreward"));
  EXPECT_EQ(TextOf("timeDues"), "Wait For Reward \n0:1:30");
  now_ += std::chrono::seconds(91);
  // The scene is not loaded again: the open menu has to notice the passed date within these
  // frames.
  RunSeconds(1.1);
  EXPECT_TRUE(Showing("dailyreward"));
  EXPECT_TRUE(Today(4));
  EXPECT_TRUE(Claimed(3));
}

TEST_F(DailyRewardTest, SevenClaimedDaysKeepThePanelShut) {
  // No date is saved, so no wait holds the panel back; only the seven claimed days keep it shut.
  Prefs::SetInt("RewardDay", 7);
  Open();
  EXPECT_FALSE(Showing("dailyreward"));
}

TEST_F(DailyRewardTest, ABrokenSavedDateCountsAsExpired) {
  // The keys differ by one letter: SavedDatee holds the daily reward's wait and SavedDate the
  // wheel's. Both are broken here, so the daily panel opens and the wheel offers a free spin.
  Prefs::SetString("SavedDatee", "31/31/2026 99:99");
  Prefs::SetString("SavedDate", "not a date");
  Open();
  EXPECT_TRUE(Showing("dailyreward"));
  DailyRewardNew::Instance()->closedailyreward();
  Step();
  ASSERT_TRUE(Showing("spinner"));
  EXPECT_TRUE(Showing("OnSpinButtonClick"));
  EXPECT_FALSE(Showing("watchtospin"));
}

TEST_F(DailyRewardTest, TheCrossTakesBackWhatTheLastClaimPaid) {
  // The day is the number of days already claimed when the claim under test is made, so 6 leads to
  // the reward of day 7. In the last case RewardDay starts at 1, a doubled claim makes it 2, and
  // the plain claim after it pays 1500. The cross must take back that 1500 and not 3000, so the
  // earlier doubling may not linger.
  struct Case {
    const char* name;
    int day;
    bool doubledBefore;  // a doubled claim on the day before
    bool doubled;
    int paid;
  };
  const Case cases[] = {
      {"doubled on day 7", 6, false, true, 10000},
      {"plain on day 7", 6, false, false, 5000},
      {"plain after a doubled day", 2, true, false, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPrefs();
    // The starting balance is larger than the highest payout, so taking back too much would show
    // as a lower balance.
    Prefs::SetInt(GameEnum::totalCoins, 20000);
    Prefs::SetInt("RewardDay", c.doubledBefore ? c.day - 1 : c.day);
    Open();
    DailyRewardNew& daily = *DailyRewardNew::Instance();
    if (c.doubledBefore) {
      daily.DailyRewardOnAd();
      Press("closedailyreward");
      // Ends the wait that the first claim started, so the second claim can follow without moving
      // the clock.
      daily.Advance1day();
      Step();
    }
    const int before = Wallet();
    c.doubled ? daily.DailyRewardOnAd() : daily.onCalim();
    Step();
    EXPECT_EQ(Wallet(), before + c.paid);
    Press("CloseDailyRewardwithoutAD");
    Step();
    EXPECT_EQ(Wallet(), before);
    EXPECT_EQ(Prefs::GetInt("DailyReward"), 5);
    EXPECT_EQ(Prefs::GetInt("RewardDay"), c.day);
    EXPECT_FALSE(Showing("rewardPannel"));
  }
}

TEST_F(DailyRewardTest, ACrossWithoutAClaimTakesNothingAndALaterClaimAtMinusOnePaysNothing) {
  Open();
  DailyRewardNew& daily = *DailyRewardNew::Instance();
  daily.CloseDailyRewardwithoutAD();
  // The cross takes one day off even when nothing was claimed, from 0 to -1. The next claim only
  // brings the count back to 0, and no reward belongs to that step.
  EXPECT_EQ(Prefs::GetInt("RewardDay"), -1);
  EXPECT_EQ(Wallet(), 0);
  daily.onCalim();
  EXPECT_EQ(Prefs::GetInt("RewardDay"), 0);
  EXPECT_EQ(Wallet(), 0);
}

TEST_F(DailyRewardTest, EqualChancesDrawEverySliceEquallyOften) {
  std::vector<SpinWheelManager::SpinItem> items(12);
  std::array<int, 12> values{};
  for (int r = 0; r < SpinWheelManager::kDrawRange; ++r)
    ++values[static_cast<std::size_t>(SpinWheelManager::PickSlice(items, r))];
  // A range of 1000, for example, does not divide evenly by 12: eight slices get 83 values and
  // four get 84, which makes 664 + 336 = 1000.
  for (int count : values) EXPECT_TRUE(count == 83 || count == 84) << count;
  EXPECT_EQ(SpinWheelManager::PickSlice(items, 999), 11);
  EXPECT_EQ(SpinWheelManager::PickSlice(items, 0), 0);

  Open();
  Named("spinner")->SetActive(true);
  ASSERT_NE(SpinWheelManager::instance(), nullptr);
  SpinWheelManager& wheel = *SpinWheelManager::instance();
  wheel.items = items;
  // The fixed seed makes the draws repeatable, so the tolerance of 150, about five standard
  // deviations, gives the same verdict on each run.
  engine::Random::Seed(1234);
  std::array<int, 12> drawn{};
  constexpr int kDraws = 12000;
  // No frames run between the draws: selectedItem is read as soon as Spin has chosen it.
  for (int i = 0; i < kDraws; ++i) {
    wheel.Spin();
    ++drawn[static_cast<std::size_t>(wheel.selectedItem)];
  }
  // None of these spins was stepped to its end, so the flag is cleared by hand.
  wheel.isSpinning = false;
  // 1000 expected per slice; the standard deviation is about 30.
  for (int count : drawn) EXPECT_NEAR(count, kDraws / 12, 150);
}

TEST_F(DailyRewardTest, TheWheelStopsOnTheMiddleOfTheDrawnSliceAndPaysIt) {
  Open();
  DailyRewardNew::Instance()->closedailyreward();
  Step();
  SpinWheelManager& wheel = *SpinWheelManager::instance();
  for (std::uint64_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    // Each spin starts a new wait, so every round first gets its spin the way a watched ad would
    // give it.
    spintimer::Instance()->watchtospin();
    engine::Random::Seed(seed);
    const int before = Wallet();
    Press("OnSpinButtonClick");
    float bend = 0;
    // The limit on frames keeps a wheel that never stops from hanging the test; the assertion
    // after the loop reports it.
    for (int frame = 0; frame < 20 * 60 && wheel.IsWheelSpinning(); ++frame) {
      Step();
      bend = std::max(bend, std::abs(wheel.handle->transform().localEulerAngles.z));
      EXPECT_LE(std::abs(wheel.handle->transform().localEulerAngles.z), 45.01f);
    }
    ASSERT_FALSE(wheel.IsWheelSpinning());
    EXPECT_GT(bend, 30.0f) << "the pointer bends as the pegs pass";
    const int slice = wheel.selectedItem;
    // Half a slice of 30 degrees leads to the middle of slice 0, and each further slice adds 30:
    // slice 0 rests at -15 and slice 3 at -15 - 90 = -105.
    EXPECT_FLOAT_EQ(wheel.wheel->transform().localEulerAngles.z, -15.0f - 30.0f * static_cast<float>(slice));
    EXPECT_EQ(Wallet(), before + SpinWheelManager::kCoins[static_cast<std::size_t>(slice)]);
    EXPECT_TRUE(Showing("back_btn"));
    // The coins are already in the wallet when the wheel stops; the panel that announces them has
    // to be up after these 2.1 seconds.
    RunSeconds(2.1);
    EXPECT_TRUE(Showing("congratspanel"));
    EXPECT_EQ(TextOf("coinstext"), SpinWheelManager::kResultText[static_cast<std::size_t>(slice)]);
    Press("soundmainmenu");
    Step();
    EXPECT_FALSE(Showing("spinner"));
    EXPECT_EQ(Prefs::GetInt("onlyoncebnnaer"), 1);
    // Closing has hidden the page, so it is switched on again by hand for the next seed.
    spintimer::Instance()->gameObject()->SetActive(true);
    Step();
  }
  EXPECT_EQ(ads_->smallBanners, 1) << "only the first close asks for the small banner";
}

TEST_F(DailyRewardTest, ASpinStartsTheWaitAndTheSpinAdEndsItWithoutTouchingTheDailyTimer) {
  Open();
  // The claim saves a date for the daily reward, which gives the later comparison something to
  // detect a change in.
  DailyRewardNew::Instance()->onCalim();
  const std::string daily = Prefs::GetString("SavedDatee");
  DailyRewardNew::Instance()->closedailyreward();
  Step();
  SpinToRest();
  EXPECT_TRUE(Prefs::HasKey("SavedDate"));
  EXPECT_FALSE(Showing("OnSpinButtonClick"));
  EXPECT_TRUE(Showing("watchtospin"));
  // Stepping through the spin runs frames but leaves now_ alone, so the full 24 hours still
  // remain.
  EXPECT_EQ(TextOf("timeText"), "Wait For Reward \n24:0:0");

  Press("watchtospin");
  // The press only asks for the ad and notes which reward is due. The wait stays until watchtospin
  // is called.
  EXPECT_EQ(ads_->rewarded, 1);
  EXPECT_EQ(RewardManager::_instance->_ID, 9);
  spintimer::Instance()->watchtospin();  // what the dispatcher does once the ad has paid
  Step();
  EXPECT_TRUE(Showing("OnSpinButtonClick"));
  EXPECT_FALSE(Showing("watchtospin"));
  EXPECT_EQ(TextOf("timeText"), "Collect Reward!!");
  EXPECT_FALSE(Prefs::HasKey("SavedDate"));
  EXPECT_EQ(Prefs::GetString("SavedDatee"), daily);
  SpinToRest();
  EXPECT_TRUE(Prefs::HasKey("SavedDate")) << "the extra spin starts a new wait";
}

TEST_F(DailyRewardTest, TheWheelTurnsFreeAgainOnceTheWaitRunsOutWhileItIsOpen) {
  DateTimeExtension::SaveDate(now_ + std::chrono::seconds(3));
  Prefs::SetInt("spinner", 1);
  Open();
  Named("spinner")->SetActive(true);
  Step();
  EXPECT_FALSE(Showing("OnSpinButtonClick"));
  // One second past the saved end of the wait; the open page must find this out without being
  // reopened.
  now_ += std::chrono::seconds(4);
  RunSeconds(1.1);
  ASSERT_TRUE(Showing("OnSpinButtonClick"));
  SpinToRest();
  EXPECT_TRUE(Prefs::HasKey("SavedDate"));
  // The old date lay only seconds ahead, so one more than 23 hours away must come from a new wait.
  EXPECT_GT(DateTimeExtension::GetSavedDate(), now_ + std::chrono::hours(23)) << "that spin was the day's free one";
}

TEST_F(DailyRewardTest, FreeCoinButtonsUnlockOneAfterAnother) {
  Open();
  GameObject& panel = *Named("freeCoinsStore");
  // Packs below the count are marked as used, the one at the count can be pressed and later ones
  // stay locked. With 2 used, only FreeCoins3 works; with 5 used, none does.
  for (int used = 0; used <= 5; ++used) {
    SCOPED_TRACE(used);
    Prefs::SetInt("RewardUnlocked", used);
    // Switching the panel off and on makes it take up the count that was just written.
    panel.SetActive(false);
    panel.SetActive(true);
    for (int i = 0; i < 5; ++i) {
      const std::string pack = "Pack" + std::to_string(i + 1);
      EXPECT_EQ(Named(pack)->transform().Find("Used")->gameObject().activeSelf(), i < used) << pack;
      EXPECT_EQ(Named("FreeCoins" + std::to_string(i + 1))->GetComponent<engine::Button>()->interactable, i == used)
          << pack;
    }
    EXPECT_EQ(TextOf("RewardCounterText"), std::to_string(used));
  }
  // A reward paid while the panel is up moves it on at once.
  Prefs::SetInt("RewardUnlocked", 0);
  panel.SetActive(false);
  panel.SetActive(true);
  Press("FreeCoins1");
  EXPECT_EQ(RewardManager::_instance->_ID, 4);
  Prefs::SetInt("RewardUnlocked", 1);
  Step();
  EXPECT_FALSE(Named("FreeCoins1")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(Named("FreeCoins2")->GetComponent<engine::Button>()->interactable);
}

TEST_F(DailyRewardTest, ThePointerBendsUpToFortyFiveDegreesAndTicksOncePerSlice) {
  Open();
  Named("spinner")->SetActive(true);
  Step();
  SpinWheelManager& wheel = *SpinWheelManager::instance();
  ASSERT_FLOAT_EQ(wheel.itemDegree, 30.0f);
  struct Case {
    float wheelAngle, pointer;
    bool peg;
  };
  // The bend rises to 45 degrees over the first 7.5 degrees of a slice, falls back to 0 at 15 and
  // stays there until the next peg at 30. So -3.75 is half way up, at 22.5, and -367.5 is a full
  // turn plus 7.5, which gives 45 again. The peg flag is set only up to the full bend, so it comes
  // on once per slice.
  const Case cases[] = {
      {0, 0, true},    {-3.75f, 22.5f, true}, {-7.5f, 45, true}, {-11.25f, 22.5f, false},
      {-15, 0, false}, {-22, 0, false},       {-30.0f, 0, true}, {-367.5f, 45, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wheelAngle);
    bool peg = false;
    EXPECT_NEAR(wheel.PointerAngle(c.wheelAngle, peg), c.pointer, 1e-3f);
    EXPECT_EQ(peg, c.peg);
  }
  wheel.reverseHandleRotation = true;
  bool peg = false;
  // Reversing changes the sign of the bend, not its size.
  EXPECT_NEAR(wheel.PointerAngle(-7.5f, peg), -45, 1e-3f);
}

TEST_F(DailyRewardTest, AWheelThatCannotTurnStillRecordsTheSpin) {
  Open();
  Named("spinner")->SetActive(true);
  Step();
  SpinWheelManager& wheel = *SpinWheelManager::instance();
  // Two slices are too few for the wheel to turn. The press still saves the wait, but no coins are
  // paid.
  wheel.items.resize(2);
  Press("OnSpinButtonClick");
  EXPECT_FALSE(wheel.IsWheelSpinning());
  EXPECT_TRUE(Prefs::HasKey("SavedDate"));
  EXPECT_EQ(Wallet(), 0);
}

TEST_F(DailyRewardTest, WelcomeBackShowsOnceAndPaysItsCoinsOnceOrTwice) {
  struct Case {
    const char* name;
    bool doubled;
    int paid;
  };
  for (const Case c : {Case{"collected", false, 1000}, Case{"doubled by an ad", true, 2000}}) {
    SCOPED_TRACE(c.name);
    ClearPrefs();
    // Seven claimed days keep the daily panel shut, so it does not open alongside the one tested
    // here.
    Prefs::SetInt("RewardDay", 7);
    Prefs::SetInt("WelcomeBack", 1);
    Open();
    ASSERT_TRUE(Showing("welcomeBackPanel"));
    // The flag is cleared when the panel appears, not when it is closed, so the second Open below
    // does not show it again.
    EXPECT_EQ(Prefs::GetInt("WelcomeBack"), 0);
    EXPECT_EQ(TextOf("coinsTxt"), "1000");
    if (c.doubled) {
      Press("DoubleReward");
      EXPECT_EQ(ads_->rewarded, 1);
      EXPECT_EQ(RewardManager::_instance->_ID, 23);
      WelcomBackPanel::Instance()->DoubleBackReward();  // what the dispatcher does once the ad has paid
    } else {
      Press("ClosePanel");
    }
    // The preferences were cleared at the start of the round, so the wallet holds just this
    // payout.
    EXPECT_EQ(Wallet(), c.paid);
    EXPECT_FALSE(Showing("welcomeBackPanel"));
    Open();
    EXPECT_FALSE(Showing("welcomeBackPanel")) << "once per start after the first";
  }
}

TEST_F(DailyRewardTest, TheWelcomeGiftDropsInPaysOnceAndHandsBack) {
  Open();
  WelcomeGiftPage* gift = WelcomeGiftPage::instance.get();
  ASSERT_NE(gift, nullptr);
  EXPECT_FALSE(Showing("WelcomeGiftPage"));
  int handedBack = 0;
  gift->onClosed = [&] { ++handedBack; };
  gift->Open();
  Step();
  EXPECT_TRUE(Showing("WelcomeGiftPage"));
  EXPECT_GT(gift->PopUp->transform().localPosition.y, 500.0f) << "drops in from above";
  RunSeconds(0.5);
  EXPECT_NEAR(gift->PopUp->transform().localPosition.y, 0.0f, 1.0f);
  Press("claimBtnClick");
  // The press has hidden the page, so a second claim can only be tried by calling the method
  // directly. It must neither pay nor hand back again.
  gift->claimBtnClick();
  EXPECT_EQ(Wallet(), gift->giftCoins);
  EXPECT_EQ(handedBack, 1);
  EXPECT_FALSE(Showing("WelcomeGiftPage"));
}

TEST_F(DailyRewardTest, TheCoinsAddedNoticeStartsHiddenAndCloses) {
  Open();
  CoinsAddedPopUp* notice = CoinsAddedPopUp::instance();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(Showing("CoinsAddedPopUp"));
  // The notice is switched on by hand, since this test adds no coins that could bring it up.
  notice->gameObject()->SetActive(true);
  Press("CoinsAddedClose");
  EXPECT_FALSE(Showing("CoinsAddedPopUp"));
}

}  // namespace
