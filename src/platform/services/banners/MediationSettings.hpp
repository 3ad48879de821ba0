#pragma once
// Settings of the banner and app-open SDK: the ad units it serves, how often a request fills and how long
// a request takes. Read from the "banners" object of "settings.json" in the assets on first use; a missing
// or damaged file is logged and leaves no units, so every load fails with a reason. Main thread only.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace engine {

struct MediationSettings {
  std::string adaptiveBannerUnit;
  std::string smallBannerUnit;
  std::string bigBannerUnit;
  std::string appOpenUnit;
  double fillRate = 1.0;           // 0..1: share of requests that get an ad
  float latencySeconds = 0.6f;     // real seconds from a request to its result
  float closeDelaySeconds = 2.0f;  // real seconds before the app-open ad offers its close button
  std::uint32_t seed = 16;

  // The SDK's own test units: always served, whatever the settings name.
  static constexpr std::string_view TestAdaptiveBannerUnit = "test-banner-adaptive";
  static constexpr std::string_view TestSmallBannerUnit = "test-banner-320x50";
  static constexpr std::string_view TestBigBannerUnit = "test-banner-300x250";
  static constexpr std::string_view TestAppOpenUnit = "test-app-open";

  // Parses the text of a settings file; a damaged text or a missing "banners" object gives the defaults
  // (no units) and a warning.
  static MediationSettings Parse(std::string_view json);
  // The settings in use, read from the assets the first time.
  static MediationSettings& Current();
  // Uses these settings from now on (the fill sequence restarts from their seed).
  static void Use(MediationSettings settings);
  // Forgets the settings in use; the next Current() reads the file again (tests).
  static void Reset();

  // Why a request for this unit cannot be served; empty when it can (the fill is drawn separately).
  std::string RefusalFor(std::string_view unit) const;
  // Draws whether the next request fills, from the seeded sequence.
  static bool DrawFill();
};

}  // namespace engine
