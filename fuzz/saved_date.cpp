// The lucky spin's and the daily reward's saved dates are strings in the preference store, written by this
// game or by an older one in a phone's locale, and easily damaged: any text either reads as a point in time
// that writing gives back unchanged, or reads as now.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "career/DateTimeExtension.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace {

const game::DateTime kNow = std::chrono::system_clock::from_time_t(1'800'000'000);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Central European time with its summer time rules, spelled out so that no time zone files are needed:
  // local dates then fall into the skipped and the repeated hour too.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  engine::Log::SetEcho(false);
  static engine::PrefsStore store;
  engine::Prefs::Bind(&store);
  game::datetime::SetNowForTests([] { return kNow; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<game::DateTime> parsed = game::datetime::Parse(text);
  if (parsed) {
    std::string written = game::datetime::Format(*parsed);
    std::optional<game::DateTime> again = game::datetime::Parse(written);
    FUZZ_CHECK(again && *again == *parsed);
  }
  engine::Prefs::SetString(game::DateTimeExtension::kKey, text);
  FUZZ_CHECK(game::DateTimeExtension::GetSavedDate() == parsed.value_or(kNow));
  engine::Prefs::SetString(game::DateTimeExtension_New::kKey, text);
  FUZZ_CHECK(game::DateTimeExtension_New::GetSavedDate_New() == parsed.value_or(kNow));
  return 0;
}
