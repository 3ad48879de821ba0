#pragma once
// Typed values of the remote configuration service, read at the moment of use. A key has the activated
// remote value if there is one, else its in-app default, else the type's empty value (false, 0, "").
// Values come from a JSON document (a flat object of key -> true/false, number or text) at a configured
// URL: FetchAsync keeps it as the fetched set, ActivateAsync makes that set the active one. A fetch within
// the cache age of the last successful one asks no server; more than a few fetches a minute are throttled;
// a fetch that fails keeps the values as they were. Completions run on the main thread, never inside the
// call that asked. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/http/Http.hpp"

namespace engine {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
// How a fetch task ended.
enum class TaskStatus { Completed, Faulted, Canceled };

struct ConfigInfo {
  using Clock = std::chrono::system_clock;
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  Clock::time_point fetchTime{};         // of the last successful fetch
  Clock::time_point throttledEndTime{};  // when the last throttled fetch was refused: until when
  // "2026-12-26 08:43:09 UTC"
  std::string ThrottledEndText() const;
};

class RemoteConfig {
 public:
  using FetchDone = std::function<void(TaskStatus status, const std::string& error)>;
  using ActivateDone = std::function<void(bool activated)>;

  static void SetDefaults(std::map<std::string, std::string> defaults);
  // Makes these values the active ones (what a fetch followed by an activation delivers).
  static void Activate(std::map<std::string, std::string> values);
  // Forgets every value, the fetched set, the fetch history and the settings below; a fetch under way never
  // completes.
  static void Clear();

  static bool GetBool(std::string_view key);
  static std::int64_t GetLong(std::string_view key);
  static double GetDouble(std::string_view key);
  static std::string GetString(std::string_view key);
  static bool Has(std::string_view key);

  // Where the document is fetched from; until set, the remote host's configuration document.
  static void SetSource(std::string url, HttpOptions options);
  // Network fetches allowed in any minute; the next one is throttled until the oldest is a minute old.
  static void SetFetchesPerMinute(int fetches);
  // The wall clock the cache age and the throttle use (tests); empty restores the system's.
  static void SetClock(std::function<ConfigInfo::Clock::time_point()> now);

  // A second fetch while one is under way waits for the same answer.
  static void FetchAsync(double cacheAgeSeconds, FetchDone done);
  // Makes the fetched set the active one; `activated` is false when there was nothing new to activate.
  static void ActivateAsync(ActivateDone done);
  static ConfigInfo Info();
  // Keys and values of the last fetched document (activated or not).
  static const std::map<std::string, std::string, std::less<>>& Fetched();
  // Network fetches made since the last Clear (cache hits and throttled fetches not counted).
  static int NetworkFetches();
  // A fetched document as values: a flat JSON object of true, false, numbers and texts; nullopt and `why`
  // set for anything else.
  static std::optional<std::map<std::string, std::string, std::less<>>> ParseDocument(std::string_view body,
                                                                                     std::string& why);
};

const char* LastFetchStatusName(LastFetchStatus status);

}  // namespace engine
