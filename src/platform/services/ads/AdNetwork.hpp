#pragma once
// The ad SDK for interstitial and rewarded units, simulated: a load answers "loaded" or "load failed" after a
// latency on the real clock (the fill decided by a seeded generator of its own, so runs repeat), and a show
// puts the full-screen test ad (TestAdScreen) over the game. Events of one format are shared by every unit
// of that format and carry the unit identifier; they reach the game only through the main-thread queue,
// never from inside the call that caused them. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/ui/UiEvent.hpp"
#include "platform/services/ads/AdSettings.hpp"

namespace engine {

enum class AdFormat { Interstitial, Rewarded };

// What the SDK tells about a served ad (the paid-impression report reads its revenue fields).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "INTER" or "REWARDED"
  std::string networkName;
  std::string placement;
  double revenue = 0;            // dollars; meaningful in "revenue paid"
  std::string revenuePrecision;  // "exact" in test mode, else "estimated"
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdEvents {
  UiEvent<const std::string&, const AdInfo&> loaded;
  UiEvent<const std::string&, const AdError&> loadFailed;
  UiEvent<const std::string&, const AdError&, const AdInfo&> displayFailed;
  UiEvent<const std::string&, const AdInfo&> hidden;
  UiEvent<const std::string&, const AdInfo&> revenuePaid;
  UiEvent<const std::string&, const AdReward&, const AdInfo&> receivedReward;  // rewarded units only
};

class AdNetwork {
 public:
  // Error codes in "load failed" and "display failed".
  static constexpr int kNoFill = 204;
  static constexpr int kUnknownUnit = -5601;
  static constexpr int kNotReady = -24;
  static constexpr int kAlreadyShowing = -23;
  static constexpr int kNoScreen = -1;

  // The process's network. Its settings come from settings.json on first use unless Configure came first.
  static AdNetwork& Get();
  // A fresh network for the next test: no settings, no listeners, no fill override; events still queued
  // from before are dropped when they come up.
  static void ResetForTests();
  // Overrides the settings' fill rate (the command line's --ads-fill), for this and any later configuration.
  static void SetFillOverride(std::optional<double> rate);

  void Configure(AdSettings settings);
  const AdSettings& settings();
  void SetSdkKey(std::string key);
  void SetUserId(std::string id);
  const std::string& sdkKey() const { return sdkKey_; }
  const std::string& userId() const { return userId_; }
  // Answers "initialised" (through the queue) once the SDK key is set; a missing key is logged.
  void Initialize(std::function<void()> onInitialised);
  bool initialised() const { return initialised_; }
  // The mediation debugger of a test build: every unit's state, written to the log.
  void ShowMediationDebugger();

  AdEvents interstitial;
  AdEvents rewarded;

  void Load(const std::string& unit);
  bool IsReady(const std::string& unit) const;
  // Shows the ready ad of the unit over everything; "display failed" when there is none or an ad shows.
  void Show(const std::string& unit, std::string placement = {});
  bool showing() const { return !showingUnit_.empty(); }
  const std::string& showingUnit() const { return showingUnit_; }

  // The frame's real time; answers the loads that are due. AdNetworkClock calls it every frame.
  void Tick(double realNow);
  // The test ad is gone: watched to the end (a rewarded ad pays) or closed early.
  void OnAdClosed(const std::string& unit, bool watchedToEnd);
  // The format of a configured unit; nullopt for identifiers the settings do not name.
  std::optional<AdFormat> FormatOf(std::string_view unit);

 protected:
  AdNetwork() = default;

 private:
  struct Unit {
    bool loading = false;
    bool ready = false;
    double due = 0;  // real time the load answers
  };
  void EnsureConfigured();
  void EnsureClock();
  double NextUnit();  // uniform in [0, 1)
  AdInfo InfoFor(const std::string& unit, AdFormat format, std::string placement = {}) const;
  AdEvents& EventsOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
  // Raises an event of the unit's format from the main-thread queue, unless the network was reset meanwhile.
  template <typename Raise>
  void Post(AdFormat format, Raise raise);

  std::optional<AdSettings> settings_;
  std::string sdkKey_, userId_;
  bool initialised_ = false;
  std::map<std::string, Unit, std::less<>> units_;
  std::string showingUnit_, showingPlacement_;
  std::uint64_t rngState_ = 0;
  bool rngSeeded_ = false;
  static inline std::uint64_t generation_ = 0;
  static inline std::optional<double> fillOverride_;
};

}  // namespace engine
