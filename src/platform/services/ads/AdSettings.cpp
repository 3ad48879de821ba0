/*
 * Turns the "ads" object of a settings text into AdSettings. ParseAdSettings starts from the
 * defaults, overwrites what it can read and collects complaints in one string, so one bad value
 * does not cost the others. LoadAdSettings fetches the file, logs those complaints and returns the
 * settings even when there were some.
 */
#include "platform/engine/JsonFields.hpp"
#include "platform/services/ads/AdSettings.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace engine {

using nlohmann::json;

bool AdSettings::HasUnits() const {
  return !interstitialUnit.empty() || !forceInterstitialUnit.empty() || !resumeInterstitialUnit.empty() ||
         !rewardedUnit.empty() || !resumeRewardedUnit.empty();
}

AdSettingsRead ParseAdSettings(std::string_view text) {
  AdSettingsRead read;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // check turns into a problem.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    read.problem = "not a JSON object";
    return read;
  }
  auto it = root.find("ads");
  if (it == root.end() || !it->is_object()) {
    read.problem = "no \"ads\" object";
    return read;
  }
  const json& ads = *it;
  AdSettings& s = read.settings;
  std::string& problem = read.problem;
  ReadTextField(ads, "sdkKey", s.sdkKey, problem);
  // A missing "units" object is no problem here; LoadAdSettings warns when no unit ends up named.
  if (auto units = ads.find("units"); units != ads.end()) {
    if (units->is_object()) {
      ReadTextField(*units, "interstitial", s.interstitialUnit, problem);
      ReadTextField(*units, "forceInterstitial", s.forceInterstitialUnit, problem);
      ReadTextField(*units, "resumeInterstitial", s.resumeInterstitialUnit, problem);
      ReadTextField(*units, "rewarded", s.rewardedUnit, problem);
      ReadTextField(*units, "resumeRewarded", s.resumeRewardedUnit, problem);
    } else {
      // Complaints are joined with "; ", so an earlier one is kept.
      problem += std::string(problem.empty() ? "" : "; ") + "\"units\" is not an object";
    }
  }
  ReadTextField(ads, "networkName", s.networkName, problem);
  ReadNumberField(ads, "fillRate", 0, 1, s.fillRate, problem);
  if (auto latency = ads.find("latencySeconds"); latency != ads.end()) {
    // The size is checked before the elements are read. The pair is taken whole or not at all:
    // [0.5, 3] sets both values, while [3, 0.5] keeps both defaults. An accepted pair has its low
    // value no greater than its high one, as the latency formula in AdNetwork::Load expects.
    if (latency->is_array() && latency->size() == 2 && (*latency)[0].is_number() && (*latency)[1].is_number() &&
        (*latency)[0].get<double>() >= 0 && (*latency)[0].get<double>() <= (*latency)[1].get<double>() &&
        (*latency)[1].get<double>() <= 60) {
      s.minLatency = (*latency)[0].get<double>();
      s.maxLatency = (*latency)[1].get<double>();
    } else {
      problem += std::string(problem.empty() ? "" : "; ") +
                 "\"latencySeconds\" is not a pair [low, high] of seconds from 0 to 60";
    }
  }
  ReadNumberField(ads, "interstitialCloseDelay", 0, 60, s.interstitialCloseDelay, problem);
  ReadNumberField(ads, "rewardedSeconds", 0, 120, s.rewardedSeconds, problem);
  ReadNumberField(ads, "rewardedSkipDelay", 0, 120, s.rewardedSkipDelay, problem);
  ReadNumberField(ads, "interstitialRevenue", 0, 100, s.interstitialRevenue, problem);
  ReadNumberField(ads, "rewardedRevenue", 0, 100, s.rewardedRevenue, problem);
  if (auto test = ads.find("testMode"); test != ads.end()) {
    if (test->is_boolean())
      s.testMode = test->get<bool>();
    else
      problem += std::string(problem.empty() ? "" : "; ") + "\"testMode\" is not true or false";
  }
  return read;
}

AdSettings LoadAdSettings() {
  auto text = Resources::LoadText("settings.json");
  if (!text) {
    Log::Warning("Ads: no settings.json in the assets; the ad network has no units and serves nothing");
    return {};
  }
  AdSettingsRead read = ParseAdSettings(*text);
  if (!read.problem.empty()) Log::Warning("Ads: settings.json: {}", read.problem);
  // Checked apart from the problem text, since a well-formed file can still name no units.
  if (!read.settings.HasUnits()) Log::Warning("Ads: settings.json names no ad units; every load will fail");
  return read.settings;
}

}  // namespace engine
