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
  std::mt19937 fill;
};

State& S() {
  static State state;
  return state;
}

// A fraction beyond an integer field's range, or a number beyond a float's, has no value of the field's type.
template <typename T>
bool Fits(const nlohmann::json& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    if (!value.is_number_float()) return true;
    const double v = value.get<double>();
    if constexpr (std::is_floating_point_v<T>)
      return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    else
      return v > static_cast<double>(std::numeric_limits<T>::min()) - 1 &&
             v < static_cast<double>(std::numeric_limits<T>::max()) + 1;
  }
  return true;
}

template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!Fits<T>(*it)) {
    Log::Warning("Banner settings: \"{}\" is out of range; keeping its default", key);
    return;
  }
  try {
    field = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("Banner settings: \"{}\" has the wrong type; keeping its default", key);
  }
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
  Read(*banners, "adaptiveBannerUnit", settings.adaptiveBannerUnit);
  Read(*banners, "smallBannerUnit", settings.smallBannerUnit);
  Read(*banners, "bigBannerUnit", settings.bigBannerUnit);
  Read(*banners, "appOpenUnit", settings.appOpenUnit);
  Read(*banners, "fillRate", settings.fillRate);
  Read(*banners, "latencySeconds", settings.latencySeconds);
  Read(*banners, "closeDelaySeconds", settings.closeDelaySeconds);
  Read(*banners, "seed", settings.seed);
  // NaN fails both comparisons of clamp's contract, so it is caught first.
  if (!(settings.fillRate == settings.fillRate)) settings.fillRate = 1.0;
  settings.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
  if (!(settings.latencySeconds >= 0)) settings.latencySeconds = 0;
  if (!(settings.closeDelaySeconds >= 0)) settings.closeDelaySeconds = 0;
  return settings;
}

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
  double rate = Current().fillRate;
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(S().fill) < rate;
}

}  // namespace engine
