/*
 * Gives the banner and app-open tests one common starting point. Each test begins with the SDK
 * reset and known settings applied, creates views through a helper that records their events, and
 * ends with the SDK and the main thread queue emptied again.
 */
#pragma once
// A headless engine with the interface, the banner and app-open SDK set to known units, a full fill and
// half a second of latency, and every SDK event kept in order.
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/banners/AppOpenSdk.hpp"
#include "platform/services/banners/BannerSdk.hpp"
#include "platform/services/banners/MediationSdk.hpp"
#include "platform/services/banners/MediationSettings.hpp"

namespace bannertest {

// Fields not set here, the seed among them, keep their defaults, so repeated runs draw the same
// fills.
inline engine::MediationSettings KnownUnits(double fillRate = 1.0) {
  engine::MediationSettings settings;
  settings.adaptiveBannerUnit = "unit-adaptive";
  settings.smallBannerUnit = "unit-small";
  settings.bigBannerUnit = "unit-big";
  settings.appOpenUnit = "unit-app-open";
  settings.fillRate = fillRate;
  settings.latencySeconds = 0.5f;
  settings.closeDelaySeconds = 2.0f;
  return settings;
}

class BannerFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::MainThreadQueue::Main().Clear();
    engine::MediationSdk::Reset();
    // Applied after the reset, so that the known units are what the test starts with.
    engine::MediationSettings::Use(KnownUnits());
    MakeEventSystem();
  }
  void TearDown() override {
    // The SDK goes first, so that clearing the queue also drops what the reset may leave there.
    engine::MediationSdk::Reset();
    engine::MainThreadQueue::Main().Clear();
    UiFixture::TearDown();
  }

  engine::BannerViewId MakeView(const std::string& unit, engine::BannerSize size = engine::BannerSize::Banner,
                                engine::BannerPosition position = engine::BannerPosition::Bottom) {
    // The callback captures the fixture, so views must not outlive it.
    return engine::BannerSdk::CreateView(unit, size, position,
                                         [this](const engine::BannerEvent& e) { bannerEvents.push_back(e); });
  }
  std::vector<engine::BannerEventType> BannerTypes() const {
    std::vector<engine::BannerEventType> types;
    for (auto& e : bannerEvents) types.push_back(e.type);
    return types;
  }

  std::vector<engine::BannerEvent> bannerEvents;
};

}  // namespace bannertest
