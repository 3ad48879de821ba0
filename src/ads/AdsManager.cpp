/*
 * Runs the game's ads over two SDKs: one for interstitials and rewarded videos, the other for
 * banners and the app-open ad. One instance survives scene loads; Start initializes both SDKs, and
 * their callbacks subscribe to events, start the first loads and watch for the app's return to the
 * foreground. Full-screen units are kept loaded by their event handlers, while the show methods
 * only check readiness, often after a few seconds behind a break panel. Rewards go through
 * RewardManager, which pays by the id set on it beforehand. Paid impressions from both SDKs end in
 * attribution, converted to thousandths.
 */
#include "ads/AdsManager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "career/Counters.hpp"
#include "career/DateTimeExtension.hpp"
#include "career/GameEnum.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/attribution/Attribution.hpp"
#include "platform/services/banners/MediationSdk.hpp"
#include "platform/services/banners/MediationSettings.hpp"

namespace game {
namespace {

// Panels are optional: a scene that leaves one unset gets the same timing with nothing drawn.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Raises two separately stored balances by the same amount. Each is added to its own old value, so
// a difference between them stays as it was.
void AddToBoth(int coins) {
  for (std::string_view key : {GameEnum::totalCoins, std::string_view("Mycoins")})
    engine::Prefs::SetInt(key, SaturatingAdd(engine::Prefs::GetInt(key, 0), coins));
}

// Pays the reward number the service stores itself, when a dispatcher is live.
void PayOut(int id) {
  RewardManager* rewards = RewardManager::_instance.get();
  if (!rewards) return;
  // The id goes in first because OnEndRewardedAds takes no argument and pays according to this
  // field.
  rewards->_ID = id;
  rewards->OnEndRewardedAds();
}

// Doubles the wait with each failure in a row and stops growing at the sixth: 1 failure gives 2
// seconds, 3 give 8, and 6 or more give 64. The cap also keeps the shift within an int.
float RetryDelay(int failures) { return static_cast<float>(1 << std::min(6, failures)); }

}  // namespace

// The clock is a replaceable function, so the expiry of the app-open ad can be tested without
// waiting. The names registered here are the ones that Invoke, CancelInvoke and CallByName use
// below and must match them letter for letter.
AdsManager::AdsManager() : now([] { return datetime::Now(); }) {
  RegisterInvokable("LoadInterstitial", [this] { LoadInterstitial(); });
  RegisterInvokable("LoadForceInterstitial", [this] { LoadForceInterstitial(); });
  RegisterInvokable("LoadRewardedAd", [this] { LoadRewardedAd(); });
  RegisterInvokable("LoadResumeRewardedAd", [this] { LoadResumeRewardedAd(); });
  RegisterInvokable("RequestAdeptiveBanner", [this] { RequestAdeptiveBanner(); });
  RegisterInvokable("ShowingBottomBannerAfterDelay", [this] { ShowingBottomBannerAfterDelay(); });
}

// ---------------------------------------------------------------- life

void AdsManager::Awake() {
  // A second copy, as when the scene that creates the service loads again, destroys itself. The
  // flag makes its OnEnable, Start and OnDestroy return at once, so it neither starts the SDKs
  // again nor touches the first one's subscriptions.
  if (_instance && _instance.get() != this) {
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  _instance = this;
  engine::DontDestroyOnLoad(*gameObject());
}

void AdsManager::OnEnable() {
  if (duplicate_) return;
  // The test units replace the configured ones here, before LoadAd and the banner requests read
  // the ids.
  if (SecondSdkTestAds) {
    AppOpenAd_ID = engine::MediationSettings::TestAppOpenUnit;
    AdeptiveBanner_ID = engine::MediationSettings::TestAdaptiveBannerUnit;
    SmallBanner_ID = engine::MediationSettings::TestSmallBannerUnit;
    BigBanner_ID = engine::MediationSettings::TestBigBannerUnit;
  } else {
    engine::Log::Info("AlreadyAssign in Inspector");
  }
  if (!isSecondSdkInitialized) {
    isSecondSdkInitialized = true;
    engine::MediationSdk::Initialize([] {});
  }
}

void AdsManager::Start() {
  if (duplicate_) return;
  engine::AdNetwork& network = engine::AdNetwork::Get();
  network.SetSdkKey(SDKKey_ID);
  network.SetUserId("USER_ID");
  // The SDK callbacks may come after the service is gone, so they capture a Ref and test it
  // instead of relying on the raw this pointer.
  engine::Ref<AdsManager> self = this;
  network.Initialize([self] {
    if (!self) return;
    if (self->MediationDebugTest) engine::AdNetwork::Get().ShowMediationDebugger();
    // Units are subscribed and loaded only once the SDK reports that it is initialized.
    self->SetUpUnits();
  });
  engine::MediationSdk::Initialize([self] {
    if (!self) return;
    // The foreground watch starts only after the second SDK is up. The listener's id is kept so
    // that UnsubscribeAll can remove it.
    self->appStateListener_ = engine::AppStateNotifier::AddListener([self](engine::AppState state) {
      if (self) self->OnAppStateChanged(state);
    });
    self->LoadAd();
  });
  StartRoutine(InternetCheck());
}

void AdsManager::OnDestroy() {
  if (duplicate_) return;
  // A view handle of 0 means there is no view. The handles are passed by address so that each is
  // also set back to 0 once its view is destroyed.
  for (engine::BannerViewId* view : {&_adeptiveBannerView, &smallbannerview, &bigbannerview}) {
    if (*view) engine::BannerSdk::Destroy(*view);
    *view = 0;
  }
  CancelInvoke("LoadInterstitial");
  CancelInvoke("LoadRewardedAd");
  UnsubscribeAll();
  // Cleared only by the instance it names, so the end of another object cannot unset the live
  // service.
  if (_instance.get() == this) _instance = nullptr;
}

void AdsManager::UnsubscribeAll() {
  for (const Subscription& s : subscriptions_) {
    s.events->loaded.RemoveListener(s.loaded);
    s.events->loadFailed.RemoveListener(s.loadFailed);
    s.events->displayFailed.RemoveListener(s.displayFailed);
    s.events->hidden.RemoveListener(s.hidden);
    s.events->revenuePaid.RemoveListener(s.revenuePaid);
    // Interstitial units never add a reward listener and keep the id 0 here.
    if (s.receivedReward) s.events->receivedReward.RemoveListener(s.receivedReward);
  }
  subscriptions_.clear();
  if (appStateListener_) engine::AppStateNotifier::RemoveListener(*appStateListener_);
  appStateListener_.reset();
  // AppOpenSdk takes a single listener, so it is cleared only if this service has set one.
  if (appOpenListening_) engine::AppOpenSdk::SetListener({});
}

// Refreshes HasInternet about once a second for as long as the service lives. OnAppStateChanged
// reads that stored value, which can therefore be up to a second old.
engine::Routine AdsManager::InternetCheck() {
  for (;;) {
    HasInternet = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    co_await engine::Wait(1);
  }
}

// ---------------------------------------------------------------- units

void AdsManager::SetUpUnits() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  // The two interstitial units share retryAttempt: a failure of either lengthens the next retry
  // wait, and a successful load of either sets it back to 0. The two rewarded units each have a
  // counter of their own.
  SetUpUnit(network.interstitial, Interstitial_ID, &AdsManager::retryAttempt, "LoadInterstitial", kTypeInterstitial,
            false);
  SetUpUnit(network.rewarded, Rewarded_ID, &AdsManager::retryAttempt1, "LoadRewardedAd", kTypeRewarded, true);
  SetUpUnit(network.interstitial, ForceInterstitial_ID, &AdsManager::retryAttempt, "LoadForceInterstitial",
            kTypeInterstitial, false);
  SetUpUnit(network.rewarded, ResumeRewarded_ID, &AdsManager::retryAttempt2, "LoadResumeRewardedAd", kTypeRewarded,
            true);
}

// Connects one unit to the SDK's event lists. A list is shared by the units of the same kind, so
// each handler compares the id and ignores the others' events. The counter comes as a pointer to
// member, which lets one set of handlers serve units with different counters, and loadName must be
// a name registered in the constructor.
void AdsManager::SetUpUnit(engine::AdEvents& events, const std::string& unit, int AdsManager::*counter,
                           const char* loadName, int adType, bool rewarded) {
  // The handlers run later from the queue, so they hold the service weakly.
  engine::Ref<AdsManager> self = this;
  const std::string load = loadName;
  // An id of 0 stands for no listener; receivedReward keeps it unless the unit is rewarded.
  Subscription s{&events, 0, 0, 0, 0, 0, 0};
  s.loaded = events.loaded.AddListener([self, unit, counter](const std::string& id, const engine::AdInfo&) {
    if (self && id == unit) (*self).*counter = 0;
  });
  s.loadFailed =
      events.loadFailed.AddListener([self, unit, counter, load](const std::string& id, const engine::AdError&) {
        if (!self || id != unit) return;
        int& failures = (*self).*counter;
        failures += 1;
        // A retry that is still waiting is dropped first, so at most one is pending under this
        // name. The wait uses the counter after it was raised: the third failure in a row waits 8
        // seconds.
        self->CancelInvoke(load);
        self->Invoke(load, RetryDelay(failures));
      });
  // A closed ad is used up, so the next one is requested at once. An ad that fails to display is
  // replaced in the same way below.
  s.hidden = events.hidden.AddListener([self, unit, load](const std::string& id, const engine::AdInfo&) {
    if (self && id == unit) self->CallByName(load);
  });
  s.displayFailed = events.displayFailed.AddListener(
      [self, unit, load](const std::string& id, const engine::AdError&, const engine::AdInfo&) {
        if (self && id == unit) self->CallByName(load);
      });
  s.revenuePaid =
      events.revenuePaid.AddListener([self, unit, adType](const std::string& id, const engine::AdInfo& info) {
        if (self && id == unit) self->ReportImpression(info, adType);
      });
  if (rewarded) {
    s.receivedReward = events.receivedReward.AddListener(
        [self, unit](const std::string& id, const engine::AdReward&, const engine::AdInfo&) {
          if (!self || id != unit) return;
          // The reward event carries no game reward id: RewardManager pays whatever its _ID says,
          // so the code that offers the ad must set that field before the ad is watched.
          if (RewardManager* rewards = RewardManager::_instance.get()) rewards->OnEndRewardedAds();
        });
  }
  subscriptions_.push_back(s);
  // The first load comes after the subscriptions, so its result cannot be missed.
  CallByName(load);
}

void AdsManager::LoadInterstitial() { engine::AdNetwork::Get().Load(Interstitial_ID); }
void AdsManager::LoadForceInterstitial() { engine::AdNetwork::Get().Load(ForceInterstitial_ID); }
void AdsManager::LoadResumeInterstitial() { engine::AdNetwork::Get().Load(ResumeInterstitial_ID); }
void AdsManager::LoadRewardedAd() { engine::AdNetwork::Get().Load(Rewarded_ID); }
void AdsManager::LoadResumeRewardedAd() { engine::AdNetwork::Get().Load(ResumeRewarded_ID); }

// SetUpUnits does not cover the resume interstitial; this call is what requests it, and
// ShowInterstitialResume shows it once it is ready.
void AdsManager::ResumeInitializeInterstitialAds() {
  engine::Log::Error("Resume Interstitial");
  LoadResumeInterstitial();
}

// ---------------------------------------------------------------- full-screen ads

void AdsManager::ShowInterstitial() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  // If no ad is ready the call does nothing and asks for no load, since the handlers from
  // SetUpUnit already keep one on its way.
  if (network.IsReady(Interstitial_ID)) network.Show(Interstitial_ID);
}

void AdsManager::interstitialwithloading() { StartRoutine(InterstitialBreak()); }

// The panel stays up for three seconds and is taken down whether or not an ad was ready.
engine::Routine AdsManager::InterstitialBreak() {
  SetShown(AdBreak, true);
  co_await engine::Wait(3);
  ShowInterstitial();
  SetShown(AdBreak, false);
}

void AdsManager::ShowInterstitialForce() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  if (!network.IsReady(ForceInterstitial_ID)) return;
  // Paid only when an ad is ready, and before it is shown, so the reward does not depend on how
  // the ad ends.
  PayOut(kForcedRewardId);
  network.Show(ForceInterstitial_ID);
}

void AdsManager::Forceinterstitialwithloading() { StartRoutine(ForceBreak()); }

// Unlike ShowInterstitialForce, this path shows the ad without calling PayOut.
engine::Routine AdsManager::ForceBreak() {
  SetShown(AdBreak, true);
  co_await engine::WaitRealtime(3);
  engine::AdNetwork& network = engine::AdNetwork::Get();
  if (network.IsReady(ForceInterstitial_ID)) network.Show(ForceInterstitial_ID);
  SetShown(AdBreak, false);
}

void AdsManager::ShowInterstitialResume() {
  engine::AdNetwork& network = engine::AdNetwork::Get();
  if (network.IsReady(ResumeInterstitial_ID)) network.Show(ResumeInterstitial_ID);
}

void AdsManager::Resumeinterstitialwithloading() { StartRoutine(ResumeInterstitialBreak()); }

engine::Routine AdsManager::ResumeInterstitialBreak() {
  SetShown(AdBreak, true);
  co_await engine::WaitRealtime(3);
  ShowInterstitialResume();
  PayOut(kForcedRewardId);
  SetShown(AdBreak, false);
}

void AdsManager::ShowRewardedAds() {
  // A second request during the break stops the first, so only one routine runs and the five
  // seconds start again.
  if (rewardRoutine) StopRoutine(rewardRoutine);
  rewardRoutine = StartRoutine(RewardBreak());
}

engine::Routine AdsManager::RewardBreak() {
  SetShown(RewardAdBreak, true);
  co_await engine::WaitRealtime(5);
  engine::AdNetwork& network = engine::AdNetwork::Get();
  if (network.IsReady(Rewarded_ID)) {
    // Showing the ad does not pay by itself: the reward comes from the receivedReward handler, and
    // if no ad is ready the panel just closes with no reward.
    network.Show(Rewarded_ID);
    LoadRewardedAd();
  }
  SetShown(RewardAdBreak, false);
  // Clears the handle so that the next request does not try to stop a routine that has already
  // ended.
  rewardRoutine = {};
}

void AdsManager::ShowResumeRewardedAds() {
  if (resumeRoutine) StopRoutine(resumeRoutine);
  resumeRoutine = StartRoutine(ResumeRewardBreak());
}

engine::Routine AdsManager::ResumeRewardBreak() {
  SetShown(RewardAdBreak, true);
  // These coins are added as the break starts, before it is known whether an ad is ready. The
  // reward for watching is separate and comes through RewardManager.
  AddToBoth(100);
  co_await engine::WaitRealtime(5);
  engine::AdNetwork& network = engine::AdNetwork::Get();
  if (network.IsReady(ResumeRewarded_ID)) {
    network.Show(ResumeRewarded_ID);
    LoadResumeRewardedAd();
  }
  SetShown(RewardAdBreak, false);
  resumeRoutine = {};
}

void AdsManager::ActivateLoading() {
  SetShown(loadingWithBigBanner, true);
  StartRoutine(HideLoadingLater());
}

engine::Routine AdsManager::HideLoadingLater() {
  co_await engine::WaitRealtime(6);
  SetShown(loadingWithBigBanner, false);
}

// An exception from the analytics call ends as a warning in the log, so a failed event cannot
// interrupt the game code that sent it.
void AdsManager::CustomAnalyticsEvent(const std::string& textEvent) {
  try {
    engine::Analytics::LogEvent(textEvent);
  } catch (const std::exception& e) {
    engine::Log::Warning("Analytics event \"{}\" failed: {}", textEvent, e.what());
  }
}

// ---------------------------------------------------------------- foreground and the app-open ad

void AdsManager::OnAppStateChanged(engine::AppState state) {
  engine::Log::Error("AppState Here is : {}", engine::AppStateName(state));
  if (state != engine::AppState::Foreground) return;
  engine::Log::Error("AppState Here is ForeGround Got True: ");
  // On a return to the foreground a rewarded ad is offered only with a connection and outside the
  // two start-up scenes, which must run on without a break panel.
  if (!HasInternet) return;
  const std::string& scene = engine::SceneManager::GetActiveScene().name();
  if (scene == "Splash") return;
  if (scene == "AdsInitialization") return;
  // Set before the ad starts, because the receivedReward handler pays by this id and would
  // otherwise use the one left from an earlier offer.
  if (RewardManager* rewards = RewardManager::_instance.get()) rewards->_ID = kResumeRewardId;
  ShowResumeRewardedAds();
}

// Replaces any app-open ad already held, so at most one exists. The flag goes up only on a load
// without an error; after a failed one it stays false and ShowAdIfReady shows nothing.
void AdsManager::LoadAd() {
  if (_appOpenAd) {
    engine::Log::Info("Destroying app open ad.");
    engine::AppOpenSdk::Destroy();
    _appOpenAd = false;
  }
  engine::Ref<AdsManager> self = this;
  engine::AppOpenSdk::Load(AppOpenAd_ID, [self](bool loaded, const std::string& error) {
    if (!self) return;
    if (!loaded || !error.empty()) return;
    self->_appOpenAd = true;
    // The lifetime counts from the moment the load finishes, not from the request.
    self->_expireTime = self->now() + self->TIMEOUT;
    self->appOpenListening_ = true;
    engine::AppOpenSdk::SetListener([self](const engine::AppOpenEvent& event) {
      if (self) self->OnAppOpenEvent(event);
    });
  });
}

// Only a paid event does more than write to the log: it goes to attribution with this service's
// own app-open unit id.
void AdsManager::OnAppOpenEvent(const engine::AppOpenEvent& event) {
  switch (event.type) {
    case engine::AppOpenEventType::Paid:
      ReportBannerPaid(event.valueMicros, event.currency, std::string(engine::BannerSdk::NetworkName), AppOpenAd_ID,
                       kTypeAppOpen);
      engine::Log::Info("App open ad paid {0} {1}.", event.valueMicros, event.currency);
      break;
    case engine::AppOpenEventType::Impression:
      engine::Log::Info("App open ad recorded an impression.");
      break;
    case engine::AppOpenEventType::Clicked:
      engine::Log::Info("App open ad was clicked.");
      break;
    case engine::AppOpenEventType::FullScreenOpened:
      engine::Log::Info("App open ad full screen content opened.");
      break;
    case engine::AppOpenEventType::FullScreenClosed:
      engine::Log::Info("App open ad full screen content closed.");
      break;
    case engine::AppOpenEventType::FullScreenFailed:
      engine::Log::Error("App open ad failed to open full screen content with error : {}", event.error);
      break;
  }
}

void AdsManager::ShowAdIfReady() {
  // All three must hold: an ad was loaded, the SDK can show it now, and it has not expired. An ad
  // whose time is exactly _expireTime already counts as expired.
  if (_appOpenAd && engine::AppOpenSdk::CanShow() && now() < _expireTime) engine::AppOpenSdk::Show();
}

void AdsManager::StartAppOpen() { ShowAdIfReady(); }

void AdsManager::ShowAppOpen() { StartRoutine(AppOpenBreak()); }

// Readiness is checked after the wait, so an ad that expires during the five seconds is not shown.
engine::Routine AdsManager::AppOpenBreak() {
  SetShown(AdBreakAppopn, true);
  co_await engine::Wait(5);
  ShowAdIfReady();
  SetShown(AdBreakAppopn, false);
}

// ---------------------------------------------------------------- paid impressions

void AdsManager::ReportImpression(const engine::AdInfo& info, int adType) {
  // Analytics gets the revenue in dollars as text, while the attribution report below gets
  // thousandths: a revenue of 0.0025 is logged as "0.0025" and reported as 2.5.
  engine::Analytics::LogEvent("ad_impression", {{"ad_platform", std::string(kAdPlatform)},
                                                {"ad_source", info.networkName},
                                                {"ad_unit_name", info.adUnitIdentifier},
                                                {"ad_format", info.adFormat},
                                                {"value", fmt::format("{}", info.revenue)},
                                                {"currency", "USD"}});
  engine::AdImpressionReport report;
  report.network = info.networkName;
  report.unit = info.adUnitIdentifier;
  report.placement = info.placement;
  report.adType = adType;
  report.revenue = info.revenue * 1000.0;  // the SDK pays in dollars; attribution takes thousandths
  report.currency = "USD";
  report.platform = kAdPlatform;
  engine::Attribution::ReportAdImpression(std::move(report));
}

// Unpacks a banner event for the overload below, which the app-open ad shares by passing its
// values one by one.
void AdsManager::ReportBannerPaid(const engine::BannerEvent& event, int adType) {
  ReportBannerPaid(event.valueMicros, event.currency, event.network, event.unit, adType);
}

void AdsManager::ReportBannerPaid(std::int64_t valueMicros, const std::string& currency, const std::string& network,
                                  const std::string& unit, int adType) {
  // The banner SDK pays in millionths; attribution takes thousandths.
  engine::AdImpressionReport report;
  report.network = network;
  report.unit = unit;
  report.adType = adType;
  // Dividing millionths by 1000 gives thousandths: 2500 becomes 2.5, the same figure
  // ReportImpression reports for 0.0025 dollars. The currency is passed on as the SDK names it,
  // not converted.
  report.revenue = static_cast<double>(valueMicros) / 1000.0;
  report.currency = currency;
  report.platform = kSecondSdkPlatform;
  engine::Attribution::ReportAdImpression(std::move(report));
}

// ---------------------------------------------------------------- banners

void AdsManager::ShowBanner() {
  // An existing view is shown again without a new load; the first call creates and loads one. The
  // small and the big banner follow the same pattern.
  if (_adeptiveBannerView)
    engine::BannerSdk::Show(_adeptiveBannerView);
  else
    RequestAdeptiveBanner();
}

void AdsManager::RequestAdeptiveBanner() {
  // Only one adaptive view exists at a time. While the handle is set the call does nothing, and
  // the handle returns to 0 only in DestroyAdeptiveBannerAd and OnDestroy.
  if (_adeptiveBannerView) return;
  engine::Ref<AdsManager> self = this;
  _adeptiveBannerView = engine::BannerSdk::CreateView(AdeptiveBanner_ID, engine::BannerSize::Adaptive,
                                                      AdeptiveBannerPosition, [self](const engine::BannerEvent& e) {
                                                        if (self) self->OnAdeptiveBannerEvent(e);
                                                      });
  engine::BannerSdk::Load(_adeptiveBannerView);
}

void AdsManager::OnAdeptiveBannerEvent(const engine::BannerEvent& event) {
  if (event.type == engine::BannerEventType::LoadFailed) {
    engine::Log::Info("Banner view failed to load an ad with error : {}", event.error);
    CancelInvoke("RequestAdeptiveBanner");
    Invoke("RequestAdeptiveBanner", 7);
  } else if (event.type == engine::BannerEventType::Paid) {
    ReportBannerPaid(event, kTypeBanner);
  }
}

void AdsManager::ShowAdeptiveBannerAd() {
  if (!_adeptiveBannerView) return;
  engine::Log::Info("Showing banner view.");
  engine::BannerSdk::Show(_adeptiveBannerView);
}

// The view and its ad are kept, so a later ShowBanner brings the same one back.
void AdsManager::HideAdeptiveBannerAd() {
  if (!_adeptiveBannerView) return;
  engine::Log::Info("Hiding banner view.");
  engine::BannerSdk::Hide(_adeptiveBannerView);
}

void AdsManager::DestroyAdeptiveBannerAd() {
  if (!_adeptiveBannerView) return;
  engine::Log::Info("Destroying banner view.");
  engine::BannerSdk::Destroy(_adeptiveBannerView);
  // Without this reset ShowBanner would go on using the handle of a destroyed view; with it the
  // next call creates a new one.
  _adeptiveBannerView = 0;
}

void AdsManager::DesstroyBanner() { DestroyAdeptiveBannerAd(); }

void AdsManager::ShowSmallBanner() {
  if (smallbannerview)
    engine::BannerSdk::Show(smallbannerview);
  else
    RequestSmallBanner();
}

void AdsManager::ShowBottomBanner() { ShowSmallBanner(); }

void AdsManager::RequestSmallBanner() {
  if (smallbannerview) return;
  engine::Ref<AdsManager> self = this;
  smallbannerview = engine::BannerSdk::CreateView(SmallBanner_ID, engine::BannerSize::Banner, SmallBannerPosition,
                                                  [self](const engine::BannerEvent& e) {
                                                    if (self) self->OnSmallBannerEvent(e);
                                                  });
  engine::BannerSdk::Load(smallbannerview);
}

// Only a paid event has an effect beyond the log; types not listed, a failed load among them, are
// ignored.
void AdsManager::OnSmallBannerEvent(const engine::BannerEvent& event) {
  switch (event.type) {
    case engine::BannerEventType::Paid:
      ReportBannerPaid(event, kTypeBanner);
      break;
    case engine::BannerEventType::Impression:
      engine::Log::Info("Banner view recorded an impression.");
      break;
    case engine::BannerEventType::Clicked:
      engine::Log::Info("Banner view was clicked.");
      break;
    case engine::BannerEventType::FullScreenOpened:
      engine::Log::Info("Banner view full screen content opened.");
      break;
    case engine::BannerEventType::FullScreenClosed:
      engine::Log::Info("Banner view full screen content closed.");
      break;
    default:
      break;
  }
}

// Goes through Invoke, so the banner appears a tenth of a second later and not within the caller's
// own step.
void AdsManager::ShowBottomBannerWithDelay() { Invoke("ShowingBottomBannerAfterDelay", 0.1f); }

void AdsManager::ShowingBottomBannerAfterDelay() { ShowSmallBanner(); }

// Hides the view and keeps it, whatever the names of this method and the three below say: the
// handle stays set and ShowSmallBanner shows the same view again without a load. The view itself
// is destroyed only in OnDestroy.
void AdsManager::DestoryBannersmallnew() {
  if (smallbannerview) engine::BannerSdk::Hide(smallbannerview);
}
void AdsManager::DestroySmallBanner() { DestoryBannersmallnew(); }
void AdsManager::DestroyBottomBanner() { DestoryBannersmallnew(); }
void AdsManager::HideBottomBanner() { DestoryBannersmallnew(); }

void AdsManager::ShowBigBanner() {
  if (bigbannerview)
    engine::BannerSdk::Show(bigbannerview);
  else
    RequestBigBanner();
}

void AdsManager::RequestBigBanner() {
  if (bigbannerview) return;
  engine::Ref<AdsManager> self = this;
  bigbannerview = engine::BannerSdk::CreateView(BigBanner_ID, engine::BannerSize::MediumRectangle, BigBannerPosition,
                                                [self](const engine::BannerEvent& e) {
                                                  if (self) self->OnBigBannerEvent(e);
                                                });
  engine::BannerSdk::Load(bigbannerview);
}

void AdsManager::OnBigBannerEvent(const engine::BannerEvent& event) {
  // Reported under its own ad type, so attribution can tell the big banner from the small and
  // adaptive ones, which share kTypeBanner.
  if (event.type == engine::BannerEventType::Paid) ReportBannerPaid(event, kTypeBigBanner);
}

void AdsManager::HideBigBanner() {
  if (bigbannerview) engine::BannerSdk::Hide(bigbannerview);
}
// Only hides, as with the small banner, so the next ShowBigBanner reuses the view.
void AdsManager::DestroyBigBanner() { HideBigBanner(); }

}  // namespace game
