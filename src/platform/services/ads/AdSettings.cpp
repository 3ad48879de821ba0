#include "platform/services/ads/AdSettings.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Each reader leaves the default in place and names the key when the value has the wrong type or range.
void ReadText(const json& ads, const char* key, std::string& out, std::string& problem) {
  auto it = ads.find(key);
  if (it == ads.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    problem += std::string(problem.empty() ? "" : "; ") + "\"" + key + "\" is not text";
}

void ReadNumber(const json& ads, const char* key, double low, double high, double& out, std::string& problem) {
  auto it = ads.find(key);
  if (it == ads.end()) return;
  if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= low && it->get<double>() <= high)
    out = it->get<double>();
  else
    problem += std::string(problem.empty() ? "" : "; ") + "\"" + key + "\" is not a number from " +
               std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace

bool AdSettings::HasUnits() const {
  return !interstitialUnit.empty() || !forceInterstitialUnit.empty() || !resumeInterstitialUnit.empty() ||
         !rewardedUnit.empty() || !resumeRewardedUnit.empty();
}

AdSettingsRead ParseAdSettings(std::string_view text) {
  AdSettingsRead read;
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
  ReadText(ads, "sdkKey", s.sdkKey, problem);
  if (auto units = ads.find("units"); units != ads.end()) {
    if (units->is_object()) {
      ReadText(*units, "interstitial", s.interstitialUnit, problem);
      ReadText(*units, "forceInterstitial", s.forceInterstitialUnit, problem);
      ReadText(*units, "resumeInterstitial", s.resumeInterstitialUnit, problem);
      ReadText(*units, "rewarded", s.rewardedUnit, problem);
      ReadText(*units, "resumeRewarded", s.resumeRewardedUnit, problem);
    } else {
      problem += std::string(problem.empty() ? "" : "; ") + "\"units\" is not an object";
    }
  }
  ReadText(ads, "networkName", s.networkName, problem);
  ReadNumber(ads, "fillRate", 0, 1, s.fillRate, problem);
  if (auto latency = ads.find("latencySeconds"); latency != ads.end()) {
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
  ReadNumber(ads, "interstitialCloseDelay", 0, 60, s.interstitialCloseDelay, problem);
  ReadNumber(ads, "rewardedSeconds", 0, 120, s.rewardedSeconds, problem);
  ReadNumber(ads, "rewardedSkipDelay", 0, 120, s.rewardedSkipDelay, problem);
  ReadNumber(ads, "interstitialRevenue", 0, 100, s.interstitialRevenue, problem);
  ReadNumber(ads, "rewardedRevenue", 0, 100, s.rewardedRevenue, problem);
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
  if (!read.settings.HasUnits()) Log::Warning("Ads: settings.json names no ad units; every load will fail");
  return read.settings;
}

}  // namespace engine
