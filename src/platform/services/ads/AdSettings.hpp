#pragma once
// What the simulated ad network serves, read from the "ads" object of assets/settings.json. Nothing here has
// a built-in unit identifier: without the file every unit is unknown and every load fails with its reason.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AdSettings {
  std::string sdkKey;
  std::string interstitialUnit;
  std::string forceInterstitialUnit;
  std::string resumeInterstitialUnit;
  std::string rewardedUnit;
  std::string resumeRewardedUnit;
  std::string networkName = "Test Network";
  double fillRate = 1.0;    // chance, 0..1, that a load comes back with an ad
  double minLatency = 0.3;  // real seconds from load to its answer
  double maxLatency = 2.0;
  double interstitialCloseDelay = 2.0;  // before the close button of an interstitial shows
  double rewardedSeconds = 15.0;        // the countdown a rewarded ad must run to pay
  double rewardedSkipDelay = 5.0;       // before a rewarded ad may be skipped (no reward)
  double interstitialRevenue = 0.0;     // dollars per shown ad
  double rewardedRevenue = 0.0;
  bool testMode = true;

  bool HasUnits() const;
};

struct AdSettingsRead {
  AdSettings settings;
  std::string problem;  // empty when the text was read as it is
};

// Reads the "ads" object of a settings file; a damaged file or value keeps the defaults for what it breaks.
AdSettingsRead ParseAdSettings(std::string_view text);
// settings.json of the asset folder; a missing or damaged file is logged and gives the defaults.
AdSettings LoadAdSettings();

}  // namespace engine
