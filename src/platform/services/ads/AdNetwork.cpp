/*
 * Simulates an ad network as a small state machine per unit: Load marks a unit as loading and sets
 * a due time, Tick turns due units into ready ones or failures, and Show spends a ready unit on
 * the test screen, which reports back through OnAdClosed. Results go out through Post, which
 * queues them, so listeners run later and not inside these methods. Settings are loaded on first
 * need. A static generation number, raised by ResetForTests, lets queued callbacks recognise that
 * their network is gone.
 */
#include "platform/services/ads/AdNetwork.hpp"

#include <memory>
#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Random.hpp"
#include "platform/services/ads/AdNetworkClock.hpp"
#include "platform/services/ads/TestAdScreen.hpp"

namespace engine {

namespace {

// Only the access point makes networks.
struct MadeNetwork final : AdNetwork {};

std::unique_ptr<MadeNetwork>& Slot() {
  static std::unique_ptr<MadeNetwork> network;
  return network;
}

// The clock object lives in the engine that made it; a later engine gets its own.
Ref<AdNetworkClock>& ClockRef() {
  static Ref<AdNetworkClock> clock;
  return clock;
}

const char* FormatName(AdFormat format) { return format == AdFormat::Rewarded ? "REWARDED" : "INTER"; }

}  // namespace

AdNetwork& AdNetwork::Get() {
  if (!Slot()) Slot() = std::make_unique<MadeNetwork>();
  return *Slot();
}

void AdNetwork::ResetForTests() {
  // The counter is static and so outlives the network: a callback queued under generation 3 finds
  // 4 when it runs, and returns without touching the new network.
  ++generation_;
  fillOverride_.reset();
  Slot().reset();
}

void AdNetwork::SetFillOverride(std::optional<double> rate) {
  fillOverride_ = rate;
  // Reaches a network that is already configured; Configure applies the override to later
  // settings. An empty rate only lifts the override and leaves the current fill rate as it stands.
  if (Slot() && Slot()->settings_ && rate) Slot()->settings_->fillRate = *rate;
}

void AdNetwork::Configure(AdSettings settings) {
  if (fillOverride_) settings.fillRate = *fillOverride_;
  settings_ = std::move(settings);
  // A key given earlier through SetSdkKey wins over the one in the settings.
  if (sdkKey_.empty()) sdkKey_ = settings_->sdkKey;
}

const AdSettings& AdNetwork::settings() {
  EnsureConfigured();
  return *settings_;
}

void AdNetwork::EnsureConfigured() {
  if (!settings_) Configure(LoadAdSettings());
}

void AdNetwork::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
void AdNetwork::SetUserId(std::string id) { userId_ = std::move(id); }

void AdNetwork::Initialize(std::function<void()> onInitialised) {
  EnsureConfigured();
  if (sdkKey_.empty()) Log::Warning("Ads: the ad network starts without an SDK key");
  // The callback carries the generation instead of a pointer to this network, which may be
  // destroyed before the queue runs; Get() finds the current one.
  const std::uint64_t generation = generation_;
  MainThreadQueue::Main().Post([generation, onInitialised = std::move(onInitialised)] {
    if (generation != generation_) return;
    Get().initialised_ = true;
    if (onInitialised) onInitialised();
  });
}

std::optional<AdFormat> AdNetwork::FormatOf(std::string_view unit) {
  EnsureConfigured();
  // Units left out of the settings are empty strings, so an empty identifier would otherwise match
  // one of them.
  if (unit.empty()) return std::nullopt;
  const AdSettings& s = *settings_;
  if (unit == s.interstitialUnit || unit == s.forceInterstitialUnit || unit == s.resumeInterstitialUnit)
    return AdFormat::Interstitial;
  if (unit == s.rewardedUnit || unit == s.resumeRewardedUnit) return AdFormat::Rewarded;
  return std::nullopt;
}

template <typename Raise>
void AdNetwork::Post(AdFormat format, Raise raise) {
  const std::uint64_t generation = generation_;
  MainThreadQueue::Main().Post([generation, format, raise = std::move(raise)] {
    if (generation != generation_) return;
    raise(Get().EventsOf(format));
  });
}

double AdNetwork::NextUnit() {
  if (!rngSeeded_) {
    // Its own sequence from the run's seed, so ads do not shift the game's random numbers (and back).
    rngState_ = Random::seed() ^ 0xAD5EED0000000000ull;
    rngSeeded_ = true;
  }
  // splitmix64
  std::uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  // The shifts and multiplications mix the counter's bits, while rngState_ itself only moves by
  // the fixed step. The same seed and the same order of calls therefore give the same latencies
  // and fills.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
  // largest result is 1 - 2^-53, so 1 is never returned.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

AdInfo AdNetwork::InfoFor(const std::string& unit, AdFormat format, std::string placement) const {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = FormatName(format);
  info.networkName = settings_ ? settings_->networkName : std::string();
  info.placement = std::move(placement);
  info.revenuePrecision = !settings_ || settings_->testMode ? "exact" : "estimated";
  return info;
}

void AdNetwork::EnsureClock() {
  // Without an engine no clock is made, and loads wait until something else calls Tick.
  if (ClockRef().get() || !Engine::TryGet()) return;
  GameObject& holder = Engine::Get().persistentScene().CreateObject("AdNetwork");
  ClockRef() = holder.AddComponent<AdNetworkClock>();
}

void AdNetwork::Load(const std::string& unit) {
  // FormatOf also makes sure the settings are loaded, which the uses of settings_ below depend on.
  auto format = FormatOf(unit);
  if (!format) {
    AdError error{kUnknownUnit, settings_->HasUnits() ? "ad unit \"" + unit + "\" is not in the settings"
                                                      : "no ad units are set (settings.json \"ads\".\"units\")"};
    Log::Warning("Ads: load of \"{}\" failed: {}", unit, error.message);
    // Unknown units have no format; both formats' listeners hear it and compare the unit as they must.
    Post(AdFormat::Interstitial, [unit, error](AdEvents& e) { e.loadFailed.Invoke(unit, error); });
    Post(AdFormat::Rewarded, [unit, error](AdEvents& e) { e.loadFailed.Invoke(unit, error); });
    return;
  }
  Unit& u = units_[unit];
  // A unit that is already ready answers "loaded" again without a new draw or wait. One still
  // loading keeps its due time, and the pending answer serves both calls.
  if (u.ready) {
    Post(*format, [info = InfoFor(unit, *format)](AdEvents& e) { e.loaded.Invoke(info.adUnitIdentifier, info); });
    return;
  }
  if (u.loading) return;
  EnsureClock();
  // With latencies 0.3 to 2.0 and a draw of 0.5 the answer is due after 0.3 + 0.5 * 1.7 = 1.15
  // seconds.
  const double latency = settings_->minLatency + NextUnit() * (settings_->maxLatency - settings_->minLatency);
  const Engine* engine = Engine::TryGet();
  u.loading = true;
  u.due = (engine ? engine->realtime() : 0) + latency;
}

void AdNetwork::Tick(double realNow) {
  for (auto& entry : units_) {
    const std::string& unit = entry.first;
    Unit& u = entry.second;
    // The small tolerance lets a load count as due when rounding leaves the clock a hair short of
    // its time.
    if (!u.loading || realNow + 1e-9 < u.due) continue;
    u.loading = false;
    const AdFormat format = FormatOf(unit).value_or(AdFormat::Interstitial);
    // The draw is below 1, so a fill rate of 1 fills every load and a rate of 0 fills none.
    if (NextUnit() < settings_->fillRate) {
      u.ready = true;
      Post(format, [info = InfoFor(unit, format)](AdEvents& e) { e.loaded.Invoke(info.adUnitIdentifier, info); });
    } else {
      Post(format, [unit, error = AdError{kNoFill, "No Fill"}](AdEvents& e) { e.loadFailed.Invoke(unit, error); });
    }
  }
}

void AdNetwork::ShowMediationDebugger() {
  EnsureConfigured();
  Log::Info("Ads: mediation debugger: network \"{}\", test mode {}, fill {}", settings_->networkName,
            settings_->testMode ? "on" : "off", settings_->fillRate);
  for (const std::string* unit : {&settings_->interstitialUnit, &settings_->forceInterstitialUnit,
                                  &settings_->resumeInterstitialUnit, &settings_->rewardedUnit,
                                  &settings_->resumeRewardedUnit}) {
    if (unit->empty()) continue;
    // A unit that was never loaded has no entry in the map and is listed as idle.
    auto found = units_.find(*unit);
    const char* state = found == units_.end()  ? "idle"
                        : found->second.ready   ? "ready"
                        : found->second.loading ? "loading"
                                                : "idle";
    Log::Info("Ads:   {} ({}) {}", *unit, FormatOf(*unit) == AdFormat::Rewarded ? "rewarded" : "interstitial", state);
  }
}

bool AdNetwork::IsReady(const std::string& unit) const {
  auto it = units_.find(unit);
  return it != units_.end() && it->second.ready;
}

void AdNetwork::Show(const std::string& unit, std::string placement) {
  const AdFormat format = FormatOf(unit).value_or(AdFormat::Interstitial);
  AdInfo info = InfoFor(unit, format, placement);
  // Copies info while its revenue is still 0, so a failed show reports no earnings.
  auto fail = [&](int code, std::string message) {
    Log::Warning("Ads: show of \"{}\" failed: {}", unit, message);
    Post(format, [unit, error = AdError{code, std::move(message)}, info](AdEvents& e) {
      e.displayFailed.Invoke(unit, error, info);
    });
  };
  if (!IsReady(unit)) return fail(kNotReady, "the ad is not ready");
  if (showing()) return fail(kAlreadyShowing, "another ad is showing");
  TestAdScreen::Options options;
  options.unit = unit;
  options.rewarded = format == AdFormat::Rewarded;
  options.closeDelay = settings_->interstitialCloseDelay;
  options.countdown = settings_->rewardedSeconds;
  options.skipDelay = settings_->rewardedSkipDelay;
  // The ad is spent only after the screen has opened; if opening fails, the unit stays ready for
  // another Show. After a successful one it needs a new Load.
  if (!TestAdScreen::Open(options)) return fail(kNoScreen, "there is no screen to show it on");
  units_[unit].ready = false;
  showingUnit_ = unit;
  showingPlacement_ = std::move(placement);
  info.revenue = format == AdFormat::Rewarded ? settings_->rewardedRevenue : settings_->interstitialRevenue;
  Post(format, [info](AdEvents& e) { e.revenuePaid.Invoke(info.adUnitIdentifier, info); });
}

void AdNetwork::OnAdClosed(const std::string& unit, bool watchedToEnd) {
  // Ignores a close for any unit but the one showing, so a repeated report cannot pay or hide
  // twice.
  if (unit.empty() || unit != showingUnit_) return;
  const AdFormat format = FormatOf(unit).value_or(AdFormat::Interstitial);
  // Built before the placement is cleared, because the events below still carry it.
  AdInfo info = InfoFor(unit, format, showingPlacement_);
  showingUnit_.clear();
  showingPlacement_.clear();
  // The reward is queued ahead of "hidden"; a rewarded ad closed early queues "hidden" alone.
  if (format == AdFormat::Rewarded && watchedToEnd)
    Post(format, [info](AdEvents& e) { e.receivedReward.Invoke(info.adUnitIdentifier, AdReward{"reward", 1}, info); });
  Post(format, [info](AdEvents& e) { e.hidden.Invoke(info.adUnitIdentifier, info); });
}

}  // namespace engine
