/*
 * Moves configuration values through three maps held in one static State. FetchAsync asks the
 * server, Arrived parses the answer into `fetched`, ActivateAsync copies that to `active`, and the
 * getters look in `active` before `defaults` and convert the stored text on every read. Callers
 * that ask during a fetch queue up in `waiting` and are answered together by Finish. Clear raises
 * a generation number, by which posted steps and HTTP callbacks from before it recognise that they
 * are stale.
 */
#include "platform/services/remoteconfig/RemoteConfig.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/RemoteHost.hpp"

namespace engine {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;
using Clock = ConfigInfo::Clock;
constexpr auto kThrottleWindow = std::chrono::minutes(1);

struct Source {
  std::string url;
  HttpOptions options;
};

struct State {
  Values defaults;
  Values active;
  Values fetched;
  bool fetchedNew = false;  // fetched since the last activation
  ConfigInfo info;
  std::optional<Clock::time_point> lastSuccess;
  // Start times of network fetches, oldest first, so the front entry decides when a throttled
  // caller may try again.
  std::deque<Clock::time_point> recentFetches;
  std::optional<Source> source;
  int fetchesPerMinute = 0;  // 0: the remote host's setting
  std::function<Clock::time_point()> now;
  std::vector<RemoteConfig::FetchDone> waiting;  // of the fetch under way
  // Non-zero while a fetch is under way; FetchAsync then joins that fetch and starts none of its
  // own.
  HttpRequestId request = 0;
  std::uint64_t generation = 1;
  int networkFetches = 0;
};

State& S() {
  static State state;
  return state;
}

Clock::time_point Now() { return S().now ? S().now() : Clock::now(); }

std::optional<std::string> Raw(std::string_view key) {
  auto& s = S();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return std::nullopt;
}

std::string_view Trim(std::string_view v) {
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  // std::from_chars accepts no leading plus sign, so "+5" becomes "5"; a lone "+" stays as it is.
  if (v.size() > 1 && v.front() == '+') v.remove_prefix(1);
  return v;
}

// A finite number at the start of the text ("45.9", "1e3", "7 laps"); nullopt when there is none.
std::optional<double> LeadingNumber(std::string_view v, bool whole) {
  // With `whole` set the number must fill the text: "7 laps" gives 7 without it and nullopt with
  // it. from_chars also reads "inf" and "nan", hence the test for a finite value.
  double value = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (error != std::errc() || !std::isfinite(value) || (whole && end != v.data() + v.size())) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Values> RemoteConfig::ParseDocument(std::string_view body, std::string& why) {
  nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    why = "the document is not a JSON object";
    return std::nullopt;
  }
  // Scalars are kept as text, so true becomes "true" and 45.9 becomes "45.9". A single null, array
  // or nested object rejects the whole document, so no partial set gets through.
  Values values;
  for (auto& [key, value] : root.items()) {
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_boolean() || value.is_number())
      values[key] = value.dump();
    else {
      why = "the value of \"" + key + "\" is not true, false, a number or text";
      return std::nullopt;
    }
  }
  return values;
}

namespace {

void Finish(TaskStatus status, const std::string& error) {
  // The list is moved out and the request cleared before any callback runs. A callback may thus
  // start a new fetch or call Clear without touching the list being walked.
  auto waiting = std::move(S().waiting);
  S().waiting.clear();
  S().request = 0;
  for (auto& done : waiting)
    if (done) done(status, error);
}

// Only the status changes here: the fetched values, the time of the last success and the active
// set stay, so an earlier success can still satisfy a later cache check.
void Fail(FetchFailureReason reason) {
  S().info.lastFetchStatus = LastFetchStatus::Failure;
  S().info.lastFetchFailureReason = reason;
}

void Arrived(HttpResult result) {
  auto& s = S();
  if (!result.ok()) {
    Fail(FetchFailureReason::Error);
    Finish(TaskStatus::Faulted,
           std::string("remote configuration: ") + HttpStatusName(result.status) + ": " + result.error);
    return;
  }
  std::string why;
  auto values = RemoteConfig::ParseDocument(result.body, why);
  if (!values) {
    Fail(FetchFailureReason::Error);
    Finish(TaskStatus::Faulted, "remote configuration: " + why);
    return;
  }
  s.fetched = std::move(*values);
  // Set even when the document equals the previous one, so the next activation reports true.
  s.fetchedNew = true;
  s.lastSuccess = Now();
  s.info.lastFetchStatus = LastFetchStatus::Success;
  s.info.lastFetchFailureReason = FetchFailureReason::None;
  s.info.fetchTime = *s.lastSuccess;
  Finish(TaskStatus::Completed, {});
}

// Posted, so that a completion never runs inside the call that asked for it.
void Later(std::function<void()> step) {
  MainThreadQueue::Main().Post([generation = S().generation, step = std::move(step)] {
    if (generation == S().generation) step();
  });
}

}  // namespace

std::string ConfigInfo::ThrottledEndText() const {
  const std::time_t t = Clock::to_time_t(throttledEndTime);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet:
      return "NoFetchYet";
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "?";
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
  // Replaces all earlier defaults; keys missing from the new map are gone.
  S().defaults = {defaults.begin(), defaults.end()};
}

void RemoteConfig::Activate(std::map<std::string, std::string> values) {
  // Merges key by key, so active keys not named here keep their values, whereas ActivateAsync
  // replaces the whole map.
  for (auto& [k, v] : values) S().active[k] = v;
}

void RemoteConfig::Clear() {
  auto& s = S();
  if (s.request) Http::Cancel(s.request);
  // The counter survives the reset. Starting again at 1 could let a callback from before the reset
  // match the new state.
  const std::uint64_t generation = s.generation + 1;
  s = State{};
  s.generation = generation;
}

bool RemoteConfig::Has(std::string_view key) { return Raw(key).has_value(); }

bool RemoteConfig::GetBool(std::string_view key) {
  auto raw = Raw(key);
  if (!raw) return false;
  // The comparison ignores case and outer spaces, so " Yes " is true; any text outside the four
  // accepted words, such as "2", is false.
  std::string v(Trim(*raw));
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true" || v == "1" || v == "yes" || v == "on";
}

std::int64_t RemoteConfig::GetLong(std::string_view key) {
  auto raw = Raw(key);
  if (!raw) return 0;
  const std::string_view v = Trim(*raw);
  // "45.9" and "1e3" count as numbers too, cut towards zero.
  if (auto number = LeadingNumber(v, true); number && std::fabs(*number) < 9.2e18)
    return static_cast<std::int64_t>(*number);
  // Reached by text with a tail and by magnitudes from 9.2e18 up, which are kept from the cast
  // because it is undefined outside the 64-bit range. "7 laps" gives 7 and "9223372036854775807"
  // is read exactly; text without leading digits, or a number too large, leaves 0.
  std::int64_t value = 0;
  std::from_chars(v.data(), v.data() + v.size(), value);
  return value;
}

double RemoteConfig::GetDouble(std::string_view key) {
  auto raw = Raw(key);
  return raw ? LeadingNumber(Trim(*raw), false).value_or(0) : 0;
}

std::string RemoteConfig::GetString(std::string_view key) { return Raw(key).value_or(std::string()); }

void RemoteConfig::SetSource(std::string url, HttpOptions options) {
  S().source = Source{std::move(url), std::move(options)};
}

// Zero or less hands the limit back to the remote host's setting.
void RemoteConfig::SetFetchesPerMinute(int fetches) { S().fetchesPerMinute = std::max(0, fetches); }

void RemoteConfig::SetClock(std::function<Clock::time_point()> now) { S().now = std::move(now); }

void RemoteConfig::FetchAsync(double cacheAgeSeconds, FetchDone done) {
  auto& s = S();
  // A joining caller's cache age is not looked at; it gets the answer of the running fetch
  // whatever it asked for.
  if (s.request) {
    s.waiting.push_back(std::move(done));
    return;
  }
  const auto now = Now();
  // With a cache age of 3600, a success ten minutes old completes without a request; an age of 0
  // or less skips this shortcut.
  if (s.lastSuccess && cacheAgeSeconds > 0 && now - *s.lastSuccess < std::chrono::duration<double>(cacheAgeSeconds)) {
    s.info.lastFetchStatus = LastFetchStatus::Success;
    s.info.lastFetchFailureReason = FetchFailureReason::None;
    Later([done = std::move(done)] {
      if (done) done(TaskStatus::Completed, {});
    });
    return;
  }
  while (!s.recentFetches.empty() && now - s.recentFetches.front() >= kThrottleWindow) s.recentFetches.pop_front();
  // With a limit of 3 and fetches at 0, 10 and 20 seconds, one at 30 is refused until 60, when the
  // first entry is a full minute old and drops out. Refused fetches are not recorded, so retrying
  // does not lengthen the wait.
  const int perMinute = s.fetchesPerMinute > 0 ? s.fetchesPerMinute : RemoteHost::Settings().fetchesPerMinute;
  if (static_cast<int>(s.recentFetches.size()) >= perMinute) {
    Fail(FetchFailureReason::Throttled);
    s.info.throttledEndTime = std::chrono::time_point_cast<Clock::duration>(s.recentFetches.front() + kThrottleWindow);
    Later([done = std::move(done)] {
      if (done) done(TaskStatus::Faulted, "remote configuration: fetch throttled until " + S().info.ThrottledEndText());
    });
    return;
  }
  // The default source is resolved at the first network fetch and then kept until SetSource or
  // Clear, so later changes to the host's URL setting are not picked up.
  if (!s.source) s.source = Source{RemoteHost::Resolve(RemoteHost::Settings().configUrl), RemoteHost::ConfigOptions()};
  s.recentFetches.push_back(now);
  ++s.networkFetches;
  s.info.lastFetchStatus = LastFetchStatus::Pending;
  s.waiting.push_back(std::move(done));
  s.request = Http::Get(s.source->url, s.source->options, [generation = s.generation](HttpResult result) {
    if (generation == S().generation) Arrived(std::move(result));
  });
}

void RemoteConfig::ActivateAsync(ActivateDone done) {
  Later([done = std::move(done)] {
    auto& s = S();
    // Read when the step runs, not when it was asked for, so a fetch that arrives in between is
    // activated too.
    const bool activated = s.fetchedNew;
    if (activated) {
      // A copy, so that Fetched still shows the document. Keys the document lacks leave the active
      // set and fall back to their defaults.
      s.active = s.fetched;
      s.fetchedNew = false;
    }
    if (done) done(activated);
  });
}

ConfigInfo RemoteConfig::Info() { return S().info; }

const std::map<std::string, std::string, std::less<>>& RemoteConfig::Fetched() { return S().fetched; }

int RemoteConfig::NetworkFetches() { return S().networkFetches; }

}  // namespace engine
