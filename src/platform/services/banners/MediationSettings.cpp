/*
 * Turns the text of the settings file into unit ids, a fill rate and two delays, and judges ad
 * requests by them. One shared state holds the settings in use and the random generator behind the
 * fill draws. Current fills that state on first need through Use, which also seeds the generator,
 * so the two change together. RefusalFor judges the unit alone and DrawFill the luck of the
 * request; neither calls the other.
 */
#include "platform/engine/JsonFields.hpp"
#include "platform/services/banners/MediationSettings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace engine {
namespace {

struct State {
  std::optional<MediationSettings> settings;
  // Reset leaves this as it is: the next settings arrive through Use, which seeds it again before
  // a draw.
  std::mt19937 fill;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

MediationSettings MediationSettings::Parse(std::string_view json) {
  MediationSettings settings;
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("Banner settings: settings.json is damaged; no ad units, every banner and app-open load fails");
    return settings;
  }
  auto banners = root.find("banners");
  if (banners == root.end() || !banners->is_object()) {
    Log::Warning("Banner settings: settings.json has no \"banners\" object; no ad units");
    return settings;
  }
  ReadField(*banners, "adaptiveBannerUnit", settings.adaptiveBannerUnit, "Banner settings");
  ReadField(*banners, "smallBannerUnit", settings.smallBannerUnit, "Banner settings");
  ReadField(*banners, "bigBannerUnit", settings.bigBannerUnit, "Banner settings");
  ReadField(*banners, "appOpenUnit", settings.appOpenUnit, "Banner settings");
  ReadField(*banners, "fillRate", settings.fillRate, "Banner settings");
  ReadField(*banners, "latencySeconds", settings.latencySeconds, "Banner settings");
  ReadField(*banners, "closeDelaySeconds", settings.closeDelaySeconds, "Banner settings");
  ReadField(*banners, "seed", settings.seed, "Banner settings");
  // NaN fails both comparisons of clamp's contract, so it is caught first.
  if (!(settings.fillRate == settings.fillRate)) settings.fillRate = 1.0;
  settings.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
  // Negated so that NaN, for which >= is false, becomes 0 along with negatives such as -1.
  if (!(settings.latencySeconds >= 0)) settings.latencySeconds = 0;
  if (!(settings.closeDelaySeconds >= 0)) settings.closeDelaySeconds = 0;
  return settings;
}

// The reference points into the shared state: Use changes what it shows, and it must not be kept
// across Reset.
MediationSettings& MediationSettings::Current() {
  auto& s = S();
  if (!s.settings) {
    if (auto text = Resources::LoadText("settings.json")) {
      Use(Parse(*text));
    } else {
      Log::Warning("Banner settings: no settings.json; no ad units, every banner and app-open load fails");
      Use({});
    }
  }
  return *s.settings;
}

void MediationSettings::Use(MediationSettings settings) {
  auto& s = S();
  s.fill.seed(settings.seed);
  s.settings = std::move(settings);
}

void MediationSettings::Reset() { S().settings.reset(); }

std::string MediationSettings::RefusalFor(std::string_view unit) const {
  if (unit.empty()) return "no ad unit id";
  for (std::string_view known : {TestAdaptiveBannerUnit, TestSmallBannerUnit, TestBigBannerUnit, TestAppOpenUnit})
    if (unit == known) return {};
  for (const std::string* known : {&adaptiveBannerUnit, &smallBannerUnit, &bigBannerUnit, &appOpenUnit})
    if (!known->empty() && unit == *known) return {};
  return "unknown ad unit " + std::string(unit);
}

bool MediationSettings::DrawFill() {
  // Current() comes first because it may seed the generator used below. Rates at either end return
  // without a draw and leave the sequence where it was. Draws lie in [0, 1): at a rate of 0.25, a
  // drawn 0.1 fills and a drawn 0.25 does not.
  double rate = Current().fillRate;
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(S().fill) < rate;
}

}  // namespace engine
