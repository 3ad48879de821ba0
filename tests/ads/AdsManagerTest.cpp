/*
 * Tests the ad service against simulated networks, and after it the small components that pages
 * put around ads. Most tests call Service, ask for an ad, let time run to just before and just
 * after a known delay, and then look at coins, overlays, the shown ad or the pending retries. Some
 * raise network events directly, to reach a handler without waiting for a real load. Component
 * tests build their page inactive and switch it on once its fields are set, since much of the
 * behaviour hangs on being enabled and disabled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdServiceFixture.hpp"
#include "ads/AdsEnable.hpp"
#include "ads/AdsManager.hpp"
#include "ads/BigBannerSpot.hpp"
#include "ads/CheckRc.hpp"
#include "ads/EnableBanner.hpp"
#include "ads/HideNativeAds.hpp"
#include "ads/RemoveRewardBtn.hpp"
#include "ads/VideoPlayerController.hpp"
#include "ads/myfill.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/attribution/Attribution.hpp"
#include "platform/services/banners/MediationSdk.hpp"
#include "platform/services/banners/MediationSettings.hpp"

using namespace game;
using engine::GameObject;
using engine::Prefs;

namespace {

using namespace adstest;
using AdsManagerTest = AdServiceFixture;

TEST_F(AdsManagerTest, EveryUnitLoadsOnceTheSdkIsUp) {
  AdsManager& ads = Service();
  EXPECT_EQ(net().sdkKey(), "key");
  EXPECT_EQ(net().userId(), "USER_ID");
  for (const char* unit : {kInter, kRewarded, kForce, kResumeRewarded}) EXPECT_TRUE(net().IsReady(unit)) << unit;
  // The resume interstitial loads only when asked.
  EXPECT_FALSE(net().IsReady(kResumeInter));
  ads.ResumeInitializeInterstitialAds();
  // Slightly more than the half second a load takes.
  RunSeconds(0.6);
  EXPECT_TRUE(net().IsReady(kResumeInter));
  EXPECT_TRUE(Logged("Resume Interstitial"));
  EXPECT_TRUE(ads.HasInternet);
}

TEST_F(AdsManagerTest, OnlyOneServiceLivesAndItOutlivesSceneLoads) {
  AdsManager& first = Service();
  auto* second = scene().CreateObject("AdsManager").AddComponent<AdsManager>();
  // A Ref turns empty when its component is destroyed, so it can be asked afterwards; the raw
  // pointer could not.
  engine::Ref<AdsManager> secondRef = second;
  Step(2);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AdsManager::Instance(), &first);
  engine_->LoadSceneNow("InGame");
  Step();
  EXPECT_EQ(AdsManager::Instance(), &first);
}

// The wait doubles with each failure and stops growing at the sixth: none before gives 2 seconds,
// three before give 16, and five, six or nine before all give 64.
TEST_F(AdsManagerTest, FailedLoadsRetryAfterDoublingWaitsUpToAMinute) {
  AdsManager& ads = Service();
  struct Case {
    int failuresBefore;
    float wait;
  };
  const Case cases[] = {{0, 2}, {1, 4}, {2, 8}, {3, 16}, {4, 32}, {5, 64}, {6, 64}, {9, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failuresBefore);
    ads.retryAttempt = c.failuresBefore;
    // Raises the event by hand. The network still holds a loaded ad for the unit, which is why the
    // retry succeeds afterwards.
    net().interstitial.loadFailed.Invoke(kInter, {engine::AdNetwork::kNoFill, "No Fill"});
    EXPECT_EQ(ads.retryAttempt, c.failuresBefore + 1);
    // The two runs end 0.1 seconds before and 0.1 seconds after the expected retry.
    RunSeconds(c.wait - 0.1);
    EXPECT_TRUE(ads.IsInvoking("LoadInterstitial"));
    RunSeconds(0.2);
    EXPECT_FALSE(ads.IsInvoking("LoadInterstitial"));
    // The unit was still ready, so the retried load answers at once and clears the count.
    Step(2);
    EXPECT_EQ(ads.retryAttempt, 0);
  }
}

// The second failure, one second in, replaces the 2 second wait by one of 4 seconds, due at second
// 5. At second 2.5 it is still waiting, and at 5.1 it has run.
TEST_F(AdsManagerTest, AFailedLoadCancelsTheRetryAlreadyWaiting) {
  AdsManager& ads = Service();
  net().rewarded.loadFailed.Invoke(kRewarded, {engine::AdNetwork::kNoFill, "No Fill"});
  RunSeconds(1);
  net().rewarded.loadFailed.Invoke(kRewarded, {engine::AdNetwork::kNoFill, "No Fill"});
  RunSeconds(1.5);  // the first retry would have run by now
  EXPECT_TRUE(ads.IsInvoking("LoadRewardedAd"));
  EXPECT_EQ(ads.retryAttempt1, 2);
  RunSeconds(2.6);
  EXPECT_FALSE(ads.IsInvoking("LoadRewardedAd"));
}

// Two failures of one unit and one of the other bring the shared counter to 3, so the forced unit
// waits 8 seconds on its first own failure. The rewarded counter is separate and stays at 0.
TEST_F(AdsManagerTest, TheInterstitialAndTheForcedUnitCountFailuresTogether) {
  AdsManager& ads = Service();
  net().interstitial.loadFailed.Invoke(kInter, {engine::AdNetwork::kNoFill, "No Fill"});
  net().interstitial.loadFailed.Invoke(kInter, {engine::AdNetwork::kNoFill, "No Fill"});
  net().interstitial.loadFailed.Invoke(kForce, {engine::AdNetwork::kNoFill, "No Fill"});
  EXPECT_EQ(ads.retryAttempt, 3);
  EXPECT_EQ(ads.retryAttempt1, 0);
  RunSeconds(7.9);
  EXPECT_TRUE(ads.IsInvoking("LoadForceInterstitial"));
  RunSeconds(0.2);
  EXPECT_FALSE(ads.IsInvoking("LoadForceInterstitial"));
}

// Lets the network itself fail every load, so each gap between failures is the retry wait plus the
// half second of latency.
TEST_F(AdsManagerTest, RealNoFillKeepsRetryingWithoutEnd) {
  AdsManager& ads = Service(0.0);
  std::vector<float> failures;
  // Added after Service has run its first second, so the first failure is already over. The list
  // begins with the second one, and the first gap measured is therefore 4 seconds and not 2.
  net().rewarded.loadFailed.AddListener([&](const std::string& unit, const engine::AdError&) {
    if (unit == kRewarded) failures.push_back(engine::Time::realtimeSinceStartup);
  });
  // Adds up the waits from 2 seconds on, eight latencies and a second to spare, which makes 195
  // seconds and is enough for seven recorded failures.
  RunSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 8 * 0.5 + 1);
  ASSERT_GE(failures.size(), 7u);
  const float expected[] = {4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(failures[i + 1] - failures[i], expected[i] + 0.5f, 0.05f) << i;
  EXPECT_GE(ads.retryAttempt1, 7);
}

// The request first shows an overlay for 5 seconds and then the ad. Watching it to the end pays
// both the wallet and the race coins.
TEST_F(AdsManagerTest, ARewardedAdPaysOnceWhenWatchedToTheEnd) {
  AdsManager& ads = Service();
  RewardManager& rewards = Dispatcher();
  // Selects the reward to pay; 10 is worth 500 coins in these tests.
  rewards._ID = 10;
  ads.ShowRewardedAds();
  RunSeconds(4.9);
  EXPECT_TRUE(ads.RewardAdBreak->activeSelf());
  EXPECT_FALSE(AdShowing());
  RunSeconds(0.2);
  EXPECT_TRUE(AdShowing());
  EXPECT_FALSE(ads.RewardAdBreak->activeSelf());
  WatchToEnd();
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(RaceCoins(), 500);
  // Gives a second payment time to appear.
  RunSeconds(3);
  EXPECT_EQ(Coins(), 500);
  // The next ad was asked for while this one showed.
  EXPECT_TRUE(net().IsReady(kRewarded));
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyPaysNothing) {
  AdsManager& ads = Service();
  Dispatcher()._ID = 0;
  ads.ShowRewardedAds();
  // The 5 second break leaves the ad on screen for about 1.5 seconds: past the 1 second after
  // which it can be skipped, but short of the 4 that earn the reward.
  RunSeconds(6.5);
  ASSERT_TRUE(engine::Ui::PressByName("AdClose"));  // a skip
  RunSeconds(1);
  EXPECT_EQ(Coins(), 0);
}

// The second request, at second 2, stops the first break and starts its own, which ends at second
// 7. Nothing is showing at 5.5, and the ad is there at 7.5.
TEST_F(AdsManagerTest, TwoRewardedRequestsWithinTheBreakShowOneAd) {
  AdsManager& ads = Service();
  int shown = 0;
  // Revenue is reported when an ad is shown, so this counts the ads.
  net().rewarded.revenuePaid.AddListener([&](const std::string&, const engine::AdInfo&) { ++shown; });
  ads.ShowRewardedAds();
  RunSeconds(2);
  ads.ShowRewardedAds();
  RunSeconds(3.5);
  EXPECT_FALSE(AdShowing());  // the first break was stopped
  RunSeconds(2);
  EXPECT_TRUE(AdShowing());
  RunSeconds(8);
  EXPECT_EQ(shown, 1);
}

// Both rewarded units raise the same events, and each handler has to pick out its own unit. If
// both reacted to the resume unit, the reward would be 1000 instead of 500 and both retry counters
// would move.
TEST_F(AdsManagerTest, ResumeAndOrdinaryRewardedEventsStayApart) {
  AdsManager& ads = Service();
  RewardManager& rewards = Dispatcher();
  rewards._ID = 10;
  engine::AdInfo info;
  info.adUnitIdentifier = kResumeRewarded;
  net().rewarded.receivedReward.Invoke(kResumeRewarded, {"reward", 1}, info);
  EXPECT_EQ(Coins(), 500);  // one handler paid, not both
  net().rewarded.loadFailed.Invoke(kResumeRewarded, {engine::AdNetwork::kNoFill, "No Fill"});
  EXPECT_EQ(ads.retryAttempt2, 1);
  EXPECT_EQ(ads.retryAttempt1, 0);
  EXPECT_TRUE(ads.IsInvoking("LoadResumeRewardedAd"));
  EXPECT_FALSE(ads.IsInvoking("LoadRewardedAd"));
  // Without a dispatcher a reward is dropped.
  engine::Destroy(rewards.gameObject());
  Step();
  net().rewarded.receivedReward.Invoke(kRewarded, {"reward", 1}, info);
  EXPECT_EQ(Coins(), 500);
}

// Returning to the foreground in a race, with a network, pays 100 coins at once and sets the
// reward to 10; the ad comes after the 5 second break and pays 500 more, making 600. Offline, or
// in one of the two start-up scenes, nothing is paid and _ID stays at 3.
TEST_F(AdsManagerTest, ComingBackToTheForegroundCreditsAtOnceAndOffersTheResumeAd) {
  struct Case {
    const char* scene;
    bool internet;
    int coinsAtOnce;
    bool adLater;
  };
  const Case cases[] = {{"InGame", true, 100, true},
                        {"InGame", false, 0, false},
                        {"Splash", true, 0, false},
                        {"AdsInitialization", true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + std::string(c.internet ? " online" : " offline"));
    // The store belongs to the fixture and survives the engine shutdown at the end of a case, so
    // the coins are cleared here.
    Prefs::DeleteKey("totalCoins");
    Prefs::DeleteKey("Mycoins");
    engine::Application::SetReachabilityOverride(c.internet
                                                     ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                                     : engine::NetworkReachability::NotReachable);
    Service();
    engine_->LoadSceneNow(c.scene);
    // Made after the scene load so that it belongs to the scene being tested; the service itself
    // outlives the load.
    RewardManager& rewards = Dispatcher();
    rewards._ID = 3;
    engine::AppStateNotifier::Notify(engine::AppState::Background);
    engine::AppStateNotifier::Notify(engine::AppState::Foreground);
    Step(2);
    EXPECT_EQ(Coins(), c.coinsAtOnce);
    EXPECT_EQ(RaceCoins(), c.coinsAtOnce);
    EXPECT_EQ(rewards._ID, c.adLater ? 10 : 3);
    RunSeconds(4.8);
    // 4.8 and then 5.1 seconds after the frames above, on either side of the end of the break.
    EXPECT_FALSE(AdShowing());
    RunSeconds(0.3);
    EXPECT_EQ(AdShowing(), c.adLater);
    if (c.adLater) {
      WatchToEnd();
      EXPECT_EQ(Coins(), 600);
      EXPECT_EQ(RaceCoins(), 600);
    }
    // Repeats by hand what the fixture does between tests, as every case needs a new service. A
    // scene and an event system must be back before the next Service call and the next press of a
    // button.
    engine_->Shutdown();
    AdsManager::_instance = nullptr;
    engine::AdNetwork::ResetForTests();
    engine::MediationSdk::Reset();
    engine_->LoadSceneNow("InGame");
    MakeEventSystem();
  }
  EXPECT_TRUE(Logged("AppState Here is : foreground"));
  EXPECT_TRUE(Logged("AppState Here is ForeGround Got True: "));
}

// With no ad loaded the call neither shows nor pays. Once the forced unit is ready, the coins are
// credited inside the call itself, a frame before the ad is up.
TEST_F(AdsManagerTest, TheForcedAdPaysOnlyWhenOneIsShown) {
  AdsManager& ads = Service(0.0);
  Dispatcher();
  ads.ShowInterstitialForce();
  Step(2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(AdShowing());

  // The service was started with a network that has no ads, so the fill is raised and the unit
  // asked for again by hand.
  engine::AdNetwork::SetFillOverride(1.0);
  engine::AdNetwork::Get().Configure(NetworkSettings(1.0));
  ads.LoadForceInterstitial();
  RunSeconds(0.6);
  ads.ShowInterstitialForce();
  EXPECT_EQ(Coins(), 100);  // paid before the ad shows
  EXPECT_EQ(RaceCoins(), 100);
  EXPECT_TRUE(Logged("Force int coins"));
  Step();
  EXPECT_TRUE(AdShowing());
  // Hands the fill rate back to the configured settings.
  engine::AdNetwork::SetFillOverride(std::nullopt);
}

// The coins depend on the 3 second break and not on an ad: the resume unit has nothing loaded
// here, and 100 coins are still paid when the overlay goes.
TEST_F(AdsManagerTest, TheResumeBreakPaysAfterThreeSecondsAdOrNot) {
  AdsManager& ads = Service();
  Dispatcher();
  ads.Resumeinterstitialwithloading();
  Step();
  EXPECT_TRUE(ads.AdBreak->activeSelf());
  RunSeconds(2.9);
  EXPECT_EQ(Coins(), 0);
  RunSeconds(0.2);
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(ads.AdBreak->activeSelf());
  EXPECT_FALSE(AdShowing());  // the resume unit was never loaded
}

TEST_F(AdsManagerTest, TheInterstitialBreakShowsItsOverlayThenTheAd) {
  AdsManager& ads = Service();
  ads.interstitialwithloading();
  Step();
  EXPECT_TRUE(ads.AdBreak->activeSelf());
  RunSeconds(3);
  EXPECT_FALSE(ads.AdBreak->activeSelf());
  EXPECT_TRUE(AdShowing());
  // The interstitial can be closed after 1 second. Closing it starts the next load, which is
  // answered within the second that follows.
  RunSeconds(1.1);
  ASSERT_TRUE(engine::Ui::PressByName("AdClose"));
  RunSeconds(1);
  EXPECT_TRUE(net().IsReady(kInter));  // loaded again once closed
}

// Four hours are 240 minutes, so the cases at 239 and 241 stand right beside the limit.
TEST_F(AdsManagerTest, TheAppOpenAdIsShownOnlyWithinFourHoursOfItsLoad) {
  struct Case {
    std::chrono::minutes age;
    bool shown;
  };
  const Case cases[] = {
      {std::chrono::minutes(0), true}, {std::chrono::minutes(239), true}, {std::chrono::minutes(241), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age.count());
    AdsManager& ads = Service();
    ASSERT_TRUE(ads._appOpenAd);
    // Moves only the clock the service reads; engine time stays where it is, so no waiting routine
    // runs because of it.
    wallClock_ += c.age;
    ads.ShowAdIfReady();
    Step();
    EXPECT_EQ(engine::AppOpenSdk::IsShowing(), c.shown);
    engine_->Shutdown();
    AdsManager::_instance = nullptr;
    engine::AdNetwork::ResetForTests();
    engine::MediationSdk::Reset();
    // Cleared along with the SDK it describes, as in SetUp, so that the next service sets that SDK
    // up again.
    AdsManager::isSecondSdkInitialized = false;
    engine_->LoadSceneNow("InGame");
    MakeEventSystem();
  }
}

// One shown interstitial must produce one analytics event and one attribution report. The
// parameter order is checked too, since the keys are compared as a list.
TEST_F(AdsManagerTest, PaidImpressionsReachAnalyticsAndAttribution) {
  AdsManager& ads = Service();
  ads.ShowInterstitial();
  Step(2);
  auto events = engine::Analytics::EventsNamed("ad_impression");
  ASSERT_EQ(events.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : events[0].parameters) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(events[0].parameters.at("ad_unit_name"), kInter);
  EXPECT_EQ(events[0].parameters.at("value"), "0.004");
  EXPECT_EQ(events[0].parameters.at("currency"), "USD");
  ASSERT_FALSE(engine::Attribution::Reports().empty());
  const engine::AdImpressionReport& report = engine::Attribution::Reports().back();
  EXPECT_EQ(report.adType, AdsManager::kTypeInterstitial);
  // Attribution gets the revenue in thousandths: the 0.004 that analytics receives as text becomes
  // 4 here.
  EXPECT_DOUBLE_EQ(report.revenue, 4.0);
  EXPECT_EQ(report.unit, kInter);
  EXPECT_EQ(report.currency, "USD");
}

// The small and big banners are only hidden when taken away and come back as the same view,
// without another load. The adaptive banner is really destroyed, its id goes to 0 and the next
// request makes a new view. That leaves three views at the end.
TEST_F(AdsManagerTest, BannerViewsAreMadeOnceAndReused) {
  AdsManager& ads = Service();
  ads.ShowSmallBanner();
  ads.ShowSmallBanner();
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 1u);
  const engine::BannerViewId small = ads.smallbannerview;
  RunSeconds(1);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(small));
  for (int i = 0; i < 2; ++i) {
    ads.DestoryBannersmallnew();
    EXPECT_FALSE(engine::BannerSdk::IsVisible(small));
    ads.ShowBottomBanner();
    EXPECT_TRUE(engine::BannerSdk::IsVisible(small));
  }
  EXPECT_EQ(ads.smallbannerview, small);
  // Four show calls in all, but a single load.
  EXPECT_EQ(engine::BannerSdk::LoadRequests(small), 1);

  ads.ShowBigBanner();
  const engine::BannerViewId big = ads.bigbannerview;
  RunSeconds(1);
  ads.DestroyBigBanner();
  EXPECT_TRUE(engine::BannerSdk::IsCreated(big));
  ads.ShowBigBanner();
  EXPECT_EQ(ads.bigbannerview, big);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(big));

  ads.ShowBanner();
  const engine::BannerViewId adaptive = ads._adeptiveBannerView;
  ads.DestroyAdeptiveBannerAd();
  EXPECT_FALSE(engine::BannerSdk::IsCreated(adaptive));
  EXPECT_EQ(ads._adeptiveBannerView, 0u);
  ads.ShowBanner();
  EXPECT_NE(ads._adeptiveBannerView, 0u);
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 3u);
}

TEST_F(AdsManagerTest, AFailedAdaptiveBannerIsAskedForAgainOnlyWhenItsViewIsGone) {
  // Ads fill here but banners do not, so the adaptive banner fails and schedules another request.
  AdsManager& ads = Service(1.0, 0.0);
  ads.ShowBanner();
  RunSeconds(1);
  EXPECT_TRUE(Logged("Banner view failed to load an ad with error : "));
  EXPECT_TRUE(ads.IsInvoking("RequestAdeptiveBanner"));
  // Takes the view away while that request is waiting. A leftover view would hide whether the
  // request made a new one.
  ads.DestroyAdeptiveBannerAd();
  RunSeconds(7);
  EXPECT_NE(ads._adeptiveBannerView, 0u);  // the waiting request made a new view
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 1u);
}

TEST_F(AdsManagerTest, TheServiceTakesItsBannersWithItWhenDestroyed) {
  AdsManager& ads = Service();
  ads.ShowBanner();
  ads.ShowSmallBanner();
  ads.ShowBigBanner();
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 3u);
  // Destruction takes effect with the next frame, and by then all three views and the static
  // instance must be gone.
  engine::Destroy(ads.gameObject());
  Step();
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 0u);
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  // Events of the network no longer reach it.
  net().interstitial.loadFailed.Invoke(kInter, {engine::AdNetwork::kNoFill, "No Fill"});
  Step();
}

TEST_F(AdsManagerTest, TestIdentifiersReplaceTheBannerUnitsWhenAsked) {
  engine::AdNetwork::Get().Configure(NetworkSettings(1.0));
  engine::MediationSettings::Use(bannertest::KnownUnits(1.0));
  GameObject& object = scene().CreateObject("AdsManager");
  // Inactive while the flag and the unit are set, because the identifiers are swapped when the
  // service wakes.
  object.SetActive(false);
  auto* ads = object.AddComponent<AdsManager>();
  ads->SecondSdkTestAds = true;
  ads->SmallBanner_ID = "unit-small";
  object.SetActive(true);
  Step();
  EXPECT_EQ(ads->SmallBanner_ID, engine::MediationSettings::TestSmallBannerUnit);
  EXPECT_EQ(ads->AppOpenAd_ID, engine::MediationSettings::TestAppOpenUnit);
  EXPECT_FALSE(Logged("AlreadyAssign in Inspector"));
}

// ---------------------------------------------------------------- the small components around ads

TEST_F(AdsManagerTest, APageWithEnableBannerHasTheSmallBannerWhileItShows) {
  // Hiding and showing the page takes effect at once, without a frame in between, and the three
  // showings share one banner view.
  AdsManager& ads = Service();
  GameObject& page = scene().CreateObject("Page");
  page.SetActive(false);
  page.AddComponent<EnableBanner>();
  page.SetActive(true);
  RunSeconds(1);
  ASSERT_NE(ads.smallbannerview, 0u);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(ads.smallbannerview));
  page.SetActive(false);
  EXPECT_FALSE(engine::BannerSdk::IsVisible(ads.smallbannerview));
  page.SetActive(true);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(ads.smallbannerview));
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 1u);
}

TEST_F(AdsManagerTest, AdsEnableAsksForAnInterstitialEachTimeItShows) {
  Service();
  GameObject& page = scene().CreateObject("Page");
  page.SetActive(false);
  page.AddComponent<AdsEnable>();
  // Enabling the page is enough: the interstitial is already loaded, so it is on screen after one
  // frame.
  page.SetActive(true);
  Step();
  EXPECT_TRUE(AdShowing());
}

// No service exists here, so enabling and disabling the page must cope with a null instance and
// create no banner.
TEST_F(AdsManagerTest, TheSupportComponentsDoNothingWithoutTheService) {
  GameObject& page = scene().CreateObject("Page");
  page.AddComponent<EnableBanner>();
  page.AddComponent<AdsEnable>();
  page.AddComponent<BigBannerSpot>();
  Step(2);
  page.SetActive(false);
  Step();
  EXPECT_EQ(engine::BannerSdk::ViewCount(), 0u);
}

// The first showing copies the spot's position to the service and creates the view. When the page
// returns, the view is reused, whatever position the spot has by then.
TEST_F(AdsManagerTest, BigBannerSpotPlacesTheBigBannerOnlyBeforeItsViewExists) {
  AdsManager& ads = Service();
  GameObject& page = scene().CreateObject("Page");
  page.SetActive(false);
  auto* spot = page.AddComponent<BigBannerSpot>();
  spot->adPosition = engine::BannerPosition::TopLeft;
  spot->bannerstyle = BigBannerSpot::adsize::banner;
  page.SetActive(true);
  Step();
  EXPECT_EQ(BigBannerSpot::instance.get(), spot);
  EXPECT_EQ(ads.BigBannerPosition, engine::BannerPosition::TopLeft);
  EXPECT_EQ(spot->size, engine::BannerSize::Banner);
  const engine::BannerViewId big = ads.bigbannerview;
  RunSeconds(1);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(big));
  page.SetActive(false);
  EXPECT_FALSE(engine::BannerSdk::IsVisible(big));
  // A different position on purpose; the same view has to come back regardless.
  spot->adPosition = engine::BannerPosition::Bottom;
  page.SetActive(true);
  EXPECT_EQ(ads.bigbannerview, big);
  EXPECT_TRUE(engine::BannerSdk::IsVisible(big));
}

// Only a stored 1 hides the button. Zero, a missing key and any other value, such as 2, leave it
// visible.
TEST_F(AdsManagerTest, RemoveRewardBtnHidesAButtonWhoseRewardWasTaken) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool shown;
  };
  const Case cases[] = {
      {"taken", 1, false}, {"not taken", 0, true}, {"never stored", std::nullopt, true}, {"other value", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteKey("FreeBikeTaken");
    if (c.stored) Prefs::SetInt("FreeBikeTaken", *c.stored);
    GameObject& button = scene().CreateObject("RewardButton");
    button.SetActive(false);
    button.AddComponent<RemoveRewardBtn>()->stringName = "FreeBikeTaken";
    button.SetActive(true);
    // Read without running a frame, so the button has to hide while it is being enabled.
    EXPECT_EQ(button.activeSelf(), c.shown);
  }
}

// Enabling the page hides the listed ads and shows its own one after 0.2 seconds; disabling it
// hides that one again and shows the replacement.
TEST_F(AdsManagerTest, HideNativeAdsClearsThePageAndPutsOneBackWhenItGoes) {
  GameObject& page = scene().CreateObject("Page");
  page.SetActive(false);
  GameObject& native1 = scene().CreateObject("Native1");
  GameObject& native2 = scene().CreateObject("Native2");
  GameObject& own = scene().CreateObject("OwnAd");
  GameObject& after = scene().CreateObject("AfterAd");
  own.SetActive(false);
  after.SetActive(false);
  auto* hide = page.AddComponent<HideNativeAds>();
  hide->adsToHide = {&native1, &native2};
  hide->adToShow = &own;
  hide->onDisableAdShow = &after;
  page.SetActive(true);
  // Six frames are about a tenth of a second, half of the delay.
  Step(6);
  EXPECT_TRUE(native1.activeSelf());  // not before 0.2 s
  RunSeconds(0.2);
  EXPECT_FALSE(native1.activeSelf());
  EXPECT_FALSE(native2.activeSelf());
  EXPECT_TRUE(own.activeSelf());
  EXPECT_TRUE(Logged("Hiding Ads"));
  EXPECT_TRUE(Logged("showing Ads"));

  // With this flag the hiding is repeated on every update, so an ad switched on by someone else is
  // gone after one frame.
  hide->forceCheckInUpdate = true;
  native1.SetActive(true);
  Step();
  EXPECT_FALSE(native1.activeSelf());

  page.SetActive(false);
  EXPECT_FALSE(own.activeSelf());
  EXPECT_TRUE(after.activeSelf());
  EXPECT_TRUE(Logged("on disable showing Ads"));
}

// The text appears between 0.4 and 0.6 seconds after enabling. The second page has no text set,
// and its delayed step must get past the null pointer.
TEST_F(AdsManagerTest, CheckRcShowsItsTextHalfASecondLaterAndSurvivesAMissingOne) {
  GameObject& page = scene().CreateObject("Page");
  page.SetActive(false);
  GameObject& text = scene().CreateObject("Text");
  text.SetActive(false);
  page.AddComponent<CheckRc>()->text = &text;
  GameObject& bare = scene().CreateObject("Bare");
  bare.SetActive(false);
  bare.AddComponent<CheckRc>();
  page.SetActive(true);
  bare.SetActive(true);
  RunSeconds(0.4);
  EXPECT_FALSE(text.activeSelf());
  RunSeconds(0.2);
  EXPECT_TRUE(text.activeSelf());
}

// One second of game time turns the ring by 20 degrees, read as -20 and not as 340. With the time
// scale at 0, another second of frames must add nothing.
TEST_F(AdsManagerTest, MyfillTurnsClockwiseOnScaledTime) {
  GameObject& ring = scene().CreateObject("Ring");
  ring.AddComponent<myfill>();
  RunSeconds(1);
  EXPECT_NEAR(ring.transform().localEulerAngles.z, -20, 0.5f);
  engine::Time::timeScale = 0;
  RunSeconds(1);
  // The time scale is global, so it is put back for whatever runs next.
  engine::Time::timeScale = 1;
  EXPECT_NEAR(ring.transform().localEulerAngles.z, -20, 0.5f);
}

// A paused video follows the game: its speed goes to 0 when the time scale does, and back to 1
// with it.
TEST_F(AdsManagerTest, TheAdVideoStopsWithTheGameUnlessItIsPlaying) {
  GameObject& screen = scene().CreateObject("AdVideo");
  auto* video = screen.AddComponent<engine::VideoPlayer>();
  screen.AddComponent<VideoPlayerController>();
  Step();
  video->Pause();
  engine::Time::timeScale = 0;
  Step();
  EXPECT_EQ(video->playbackSpeed, 0);
  engine::Time::timeScale = 1;
  Step();
  EXPECT_EQ(video->playbackSpeed, 1);
  // A video that is playing keeps its speed while the game is paused.
  video->Play();
  // Neither 0 nor 1, so a controller that wrote either value would be caught.
  video->playbackSpeed = 0.5f;
  engine::Time::timeScale = 0;
  Step();
  EXPECT_EQ(video->playbackSpeed, 0.5f);
  engine::Time::timeScale = 1;
}

}  // namespace
