// A remote configuration document: any text is refused with a reason or gives values whose typed reads are
// plain numbers (the interval of the race's forced ad is cut from one).
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto values = engine::RemoteConfig::ParseDocument(text, why);
  if (!values) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  engine::RemoteConfig::Activate(std::map<std::string, std::string>(values->begin(), values->end()));
  for (const auto& [key, value] : *values) {
    FUZZ_CHECK(engine::RemoteConfig::Has(key));
    FUZZ_CHECK(std::isfinite(engine::RemoteConfig::GetDouble(key)));
    (void)engine::RemoteConfig::GetBool(key);
    (void)engine::RemoteConfig::GetLong(key);
    FUZZ_CHECK(engine::RemoteConfig::GetString(key) == value);
  }
  engine::RemoteConfig::Clear();
  return 0;
}
