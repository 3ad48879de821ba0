// The "banners" object of settings.json: any text gives settings the banner and app-open SDK can run on.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.hpp"
#include "platform/engine/Log.hpp"
#include "platform/services/banners/MediationSettings.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::MediationSettings s = engine::MediationSettings::Parse(text);
  // A NaN fails both comparisons, so the range check also proves that the rate is a number.
  FUZZ_CHECK(s.fillRate >= 0 && s.fillRate <= 1);
  FUZZ_CHECK(std::isfinite(s.latencySeconds) && s.latencySeconds >= 0);
  FUZZ_CHECK(std::isfinite(s.closeDelaySeconds) && s.closeDelaySeconds >= 0);
  // RefusalFor gives the reason a unit is refused, and an empty text means it is accepted.
  // Whatever the settings say, the test unit is accepted, a configured unit is accepted, and an
  // empty unit is refused.
  FUZZ_CHECK(s.RefusalFor(engine::MediationSettings::TestAppOpenUnit).empty());
  FUZZ_CHECK(s.appOpenUnit.empty() || s.RefusalFor(s.appOpenUnit).empty());
  FUZZ_CHECK(!s.RefusalFor("").empty());
  return 0;
}
