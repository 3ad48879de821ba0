#pragma once
// The advertisement service: the one object through which every page shows full-screen ads and banners.
// It drives the ad SDK (interstitial and rewarded units) and the banner SDK (banners, the app-open ad and
// the app-state notifier), keeps each unit loading and retrying, shows the short ad-break overlays, pays the
// forced and resume ads through the reward dispatcher and reports paid impressions. One instance lives
// across scene loads; pages check the instance before every call.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/banners/AppOpenSdk.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"
#include "platform/services/banners/BannerSdk.hpp"

namespace game {

class AdsManager : public engine::Behaviour {
 public:
  using Clock = std::chrono::system_clock;

  static inline engine::Ref<AdsManager> _instance;
  static AdsManager* Instance() { return _instance.get(); }
  // The banner SDK's first initialisation was asked for (once per process).
  static inline bool isSecondSdkInitialized = false;

  // The names the paid-impression reports give the two SDKs.
  static constexpr std::string_view kAdPlatform = "Dirtline Mediation";
  static constexpr std::string_view kSecondSdkPlatform = "Dirtline Banner Mediation";
  // Ad type codes of the attribution reports.
  static constexpr int kTypeRewarded = 1, kTypeAppOpen = 2, kTypeInterstitial = 3, kTypeBanner = 5, kTypeBigBanner = 10;
  // Reward numbers the service stores itself.
  static constexpr int kResumeRewardId = 10, kForcedRewardId = 11;

  // Settings (the scene gives them from the settings file; nothing is built in).
  std::string SDKKey_ID;
  std::string Interstitial_ID;
  std::string ForceInterstitial_ID;
  std::string ResumeInterstitial_ID;
  std::string Rewarded_ID;
  std::string ResumeRewarded_ID;
  std::string AppOpenAd_ID;
  bool MediationDebugTest = false;
  bool SecondSdkTestAds = false;
  std::string AdeptiveBanner_ID;
  std::string SmallBanner_ID;
  std::string BigBanner_ID;
  engine::BannerPosition AdeptiveBannerPosition = engine::BannerPosition::Bottom;
  engine::BannerPosition SmallBannerPosition = engine::BannerPosition::Bottom;
  engine::BannerPosition BigBannerPosition = engine::BannerPosition::Center;

  // Overlays of the ad breaks and the loading panel.
  engine::Ref<engine::GameObject> AdBreak;
  engine::Ref<engine::GameObject> RewardAdBreak;
  engine::Ref<engine::GameObject> AdBreakAppopn;
  engine::Ref<engine::GameObject> loadingWithBigBanner;

  // Consecutive load failures: the interstitial and forced units share retryAttempt.
  int retryAttempt = 0;
  int retryAttempt1 = 0;    // rewarded
  int retryAttempt2 = 0;    // resume rewarded
  bool _appOpenAd = false;  // an app-open ad is held
  Clock::time_point _expireTime{};
  const Clock::duration TIMEOUT = std::chrono::hours(4);
  bool HasInternet = false;
  engine::RoutineHandle rewardRoutine;
  engine::RoutineHandle resumeRoutine;

  engine::BannerViewId _adeptiveBannerView = 0;
  engine::BannerViewId smallbannerview = 0;
  engine::BannerViewId bigbannerview = 0;

  // Where "now" comes from for the app-open ad's expiry: the game's wall clock (tests move it).
  std::function<Clock::time_point()> now;

  AdsManager();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // Full-screen ads. The page-facing ones are virtual so page tests can count the calls.
  virtual void ShowInterstitial();
  void interstitialwithloading();
  void ShowInterstitialForce();
  void Forceinterstitialwithloading();
  void ShowInterstitialResume();
  void Resumeinterstitialwithloading();
  virtual void ShowRewardedAds();
  void ShowResumeRewardedAds();
  void ShowAdIfReady();
  void StartAppOpen();
  void ShowAppOpen();
  void ActivateLoading();
  void CustomAnalyticsEvent(const std::string& textEvent);

  void LoadInterstitial();
  void LoadForceInterstitial();
  void LoadResumeInterstitial();
  void LoadRewardedAd();
  void LoadResumeRewardedAd();
  void ResumeInitializeInterstitialAds();

  void OnAppStateChanged(engine::AppState state);
  void LoadAd();

  // Banners.
  virtual void ShowBanner();
  void RequestAdeptiveBanner();
  void ShowAdeptiveBannerAd();
  void HideAdeptiveBannerAd();
  void DestroyAdeptiveBannerAd();
  void DesstroyBanner();
  virtual void ShowSmallBanner();
  void ShowBottomBanner();
  void RequestSmallBanner();
  void ShowBottomBannerWithDelay();
  void ShowingBottomBannerAfterDelay();
  virtual void DestoryBannersmallnew();
  void DestroySmallBanner();
  void DestroyBottomBanner();
  void HideBottomBanner();
  virtual void ShowBigBanner();
  void RequestBigBanner();
  virtual void HideBigBanner();
  void DestroyBigBanner();

 private:
  void SetUpUnits();
  void SetUpUnit(engine::AdEvents& events, const std::string& unit, int AdsManager::*counter, const char* loadName,
                 int adType, bool rewarded);
  void ReportImpression(const engine::AdInfo& info, int adType);
  void OnAppOpenEvent(const engine::AppOpenEvent& event);
  void OnAdeptiveBannerEvent(const engine::BannerEvent& event);
  void OnSmallBannerEvent(const engine::BannerEvent& event);
  void OnBigBannerEvent(const engine::BannerEvent& event);
  void ReportBannerPaid(const engine::BannerEvent& event, int adType);
  void ReportBannerPaid(std::int64_t valueMicros, const std::string& currency, const std::string& network,
                        const std::string& unit, int adType);
  void UnsubscribeAll();
  engine::Routine RewardBreak();
  engine::Routine ResumeRewardBreak();
  engine::Routine InterstitialBreak();
  engine::Routine ForceBreak();
  engine::Routine ResumeInterstitialBreak();
  engine::Routine AppOpenBreak();
  engine::Routine HideLoadingLater();
  engine::Routine InternetCheck();

  bool duplicate_ = false;
  bool appOpenListening_ = false;
  struct Subscription {
    engine::AdEvents* events;
    std::size_t loaded, loadFailed, displayFailed, hidden, revenuePaid, receivedReward;
  };
  std::vector<Subscription> subscriptions_;
  std::optional<engine::AppStateNotifier::ListenerId> appStateListener_;
};

}  // namespace game
