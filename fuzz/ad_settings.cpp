// The "ads" object of settings.json: any text gives settings inside the ranges the ad network relies on.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.hpp"
#include "platform/services/ads/AdSettings.hpp"

namespace {

// Both ends are allowed. NaN and infinities fail even before the bounds are compared.
bool Within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes carry no terminating zero, so the length must travel with them; an empty input is a
  // case too.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::AdSettingsRead read = engine::ParseAdSettings(text);
  const engine::AdSettings& s = read.settings;
  FUZZ_CHECK(Within(s.fillRate, 0, 1));
  // The minimum is checked first, then serves as the maximum's lower bound: 2 and 1 would abort.
  FUZZ_CHECK(Within(s.minLatency, 0, 60) && Within(s.maxLatency, s.minLatency, 60));
  FUZZ_CHECK(Within(s.interstitialCloseDelay, 0, 60));
  FUZZ_CHECK(Within(s.rewardedSeconds, 0, 120) && Within(s.rewardedSkipDelay, 0, 120));
  FUZZ_CHECK(Within(s.interstitialRevenue, 0, 100) && Within(s.rewardedRevenue, 0, 100));
  (void)s.HasUnits();
  return 0;
}
