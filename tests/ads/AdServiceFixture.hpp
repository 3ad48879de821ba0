/*
 * Prepares a predictable world for tests of the ad service. SetUp clears the state that outlives a
 * test, such as the SDK singletons, the main-thread queue and static flags, and binds the
 * preferences to a store owned by the fixture. A test then calls Service to configure both SDKs
 * and start an AdsManager, and adds Dispatcher when rewards should be paid. Time passes through
 * RunSeconds and Step, and the wall clock the service sees is a member that tests can move.
 */
#pragma once
// A headless engine with the interface, both ad SDKs set to known units (half a second of latency, short
// ads) and the ad service made on demand with its overlays.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "ads/AdsManager.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/attribution/Attribution.hpp"
#include "platform/services/banners/BannerTestSupport.hpp"
#include "platform/services/banners/MediationSdk.hpp"
#include "platform/services/banners/MediationSettings.hpp"

namespace adstest {

using engine::GameObject;
using engine::Prefs;
using game::AdsManager;
using game::RewardManager;

// Each unit has its own name because network events carry it, and the service's handlers tell
// their events apart by it. The same names go into the SDK settings and into the service, and they
// must match for a load to be answered.
inline constexpr const char* kInter = "unit-inter";
inline constexpr const char* kForce = "unit-force";
inline constexpr const char* kResumeInter = "unit-resume-inter";
inline constexpr const char* kRewarded = "unit-rewarded";
inline constexpr const char* kResumeRewarded = "unit-resume-rewarded";

inline engine::AdSettings NetworkSettings(double fill) {
  engine::AdSettings s;
  s.sdkKey = "key";
  s.interstitialUnit = kInter;
  s.forceInterstitialUnit = kForce;
  s.resumeInterstitialUnit = kResumeInter;
  s.rewardedUnit = kRewarded;
  s.resumeRewardedUnit = kResumeRewarded;
  s.fillRate = fill;
  // Equal bounds take the randomness out of loading: a request is answered after exactly half a
  // second.
  s.minLatency = s.maxLatency = 0.5;
  s.interstitialCloseDelay = 1;
  s.rewardedSeconds = 4;
  // With a length of 4 seconds this leaves a span, from second 1 to second 4, in which the ad can
  // be closed without having earned its reward.
  s.rewardedSkipDelay = 1;
  s.interstitialRevenue = 0.004;
  s.rewardedRevenue = 0.012;
  return s;
}

class AdServiceFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Prefs::Bind(&prefs_);
    engine::MainThreadQueue::Main().Clear();
    engine::AdNetwork::ResetForTests();
    engine::MediationSdk::Reset();
    engine::Analytics::Clear();
    engine::Attribution::Clear();
    engine::AudioListener::pause = false;
    engine::Random::Seed(3);
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A static flag, so it would otherwise carry over from the previous test's service.
    AdsManager::isSecondSdkInitialized = false;
    engine_->RegisterScene("InGame", [](engine::Scene& s) { s.CreateObject("Race"); });
    engine_->RegisterScene("Splash", [](engine::Scene& s) { s.CreateObject("SplashPage"); });
    engine_->RegisterScene("AdsInitialization", [](engine::Scene& s) { s.CreateObject("Start"); });
    MakeEventSystem();
  }
  void TearDown() override {
    // The engine goes down first, while the SDKs and the bound store still exist for components
    // that use them as they are destroyed. The static pointers are cleared after that.
    engine_->Shutdown();
    AdsManager::_instance = nullptr;
    RewardManager::_instance = nullptr;
    engine::AdNetwork::ResetForTests();
    engine::MediationSdk::Reset();
    engine::MainThreadQueue::Main().Clear();
    engine::Application::SetReachabilityOverride(std::nullopt);
    engine::AudioListener::pause = false;
    // The bound store is a member of this fixture and dies with it, so the global pointer must be
    // dropped.
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }

  // The service with every unit set and its four overlays, started and with its first loads answered.
  AdsManager& Service(double fill = 1.0, double bannerFill = 1.0) {
    // Both SDKs are configured before the component is added, because the service starts loading
    // against them. The fill arguments set how often a request finds an ad: 1 for every time, 0
    // for no ad at all.
    engine::AdNetwork::Get().Configure(NetworkSettings(fill));
    engine::MediationSettings::Use(bannertest::KnownUnits(bannerFill));
    GameObject& object = scene().CreateObject("AdsManager");
    auto* ads = object.AddComponent<AdsManager>();
    ads->SDKKey_ID = "key";
    ads->Interstitial_ID = kInter;
    ads->ForceInterstitial_ID = kForce;
    ads->ResumeInterstitial_ID = kResumeInter;
    ads->Rewarded_ID = kRewarded;
    ads->ResumeRewarded_ID = kResumeRewarded;
    ads->AppOpenAd_ID = "unit-app-open";
    ads->AdeptiveBanner_ID = "unit-adaptive";
    ads->SmallBanner_ID = "unit-small";
    ads->BigBanner_ID = "unit-big";
    // Replaces the service's clock, so a test can age an ad by hours without running the engine
    // that long.
    ads->now = [this] { return wallClock_; };
    for (auto [field, name] : {std::pair{&ads->AdBreak, "AdBreak"},
                               {&ads->RewardAdBreak, "RewardAdBreak"},
                               {&ads->AdBreakAppopn, "AdBreakAppopn"},
                               {&ads->loadingWithBigBanner, "loadingWithBigBanner"}}) {
      GameObject& overlay = scene().CreateObject(name, &object.transform());
      // A child of the service's object, so the overlay stays with it when another scene is
      // loaded.
      overlay.SetActive(false);
      *field = &overlay;
    }
    // Covers the first frame and the half second of latency, so the first loads are answered on
    // return.
    RunSeconds(1);
    return *ads;
  }
  // Needed by tests that expect coins; without a dispatcher a reward is dropped.
  RewardManager& Dispatcher() {
    auto* rewards = scene().CreateObject("RewardManager").AddComponent<RewardManager>();
    Step();
    return *rewards;
  }
  static engine::AdNetwork& net() { return engine::AdNetwork::Get(); }
  static int Coins() { return Prefs::GetInt("totalCoins", 0); }
  static int RaceCoins() { return Prefs::GetInt("Mycoins", 0); }
  static bool AdShowing() { return GameObject::Find("TestAd") != nullptr; }
  // Watches the shown rewarded ad to its end and closes it.
  void WatchToEnd() {
    // Just past the 4 seconds of a rewarded ad, so closing it counts as watched. A failed press
    // ends this helper only, not the calling test.
    RunSeconds(4.1);
    ASSERT_TRUE(engine::Ui::PressByName("AdClose"));
    Step(3);
  }

  engine::PrefsStore prefs_;
  AdsManager::Clock::time_point wallClock_ = AdsManager::Clock::now();
};

}  // namespace adstest
