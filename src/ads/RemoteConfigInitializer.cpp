/*
 * Runs a chain of callbacks: the dependency check, InitializeServices, FetchDataAsync,
 * FetchComplete, activation, and finally ApplyInterval, which writes the interval into TimerClass.
 * The result of the first step is kept in dependencyStatus, and anything but Available ends the
 * chain. Callbacks that use this object hold a Ref and test it, since an answer may come after the
 * object is gone. TimerClass must be live by the time ApplyInterval runs, or the fetched interval
 * is not applied.
 */
#include "ads/RemoteConfigInitializer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ads/TimerClass.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/remoteconfig/CrashReporting.hpp"

namespace game {
namespace {

void ApplyInterval() {
  if (!TimerClass::Instance) return;
  // A document without the key keeps the interval: no default is registered, and 0 s would force the ad at once.
  if (!engine::RemoteConfig::Has(RemoteConfigInitializer::intervalKey)) {
    engine::Log::Warning("Remote configuration has no \"{}\"; the forced ad interval stays {} s",
                         RemoteConfigInitializer::intervalKey, TimerClass::Instance->GamePlayAdInterval);
    return;
  }
  // Fractions are cut toward zero, so 45.9 becomes 45. The clamp comes before the cast because
  // converting a double beyond the range of int is undefined; 1e12 ends as INT_MAX.
  const double seconds = std::trunc(engine::RemoteConfig::GetDouble(RemoteConfigInitializer::intervalKey));
  TimerClass::Instance->GamePlayAdInterval =
      static_cast<int>(std::clamp(seconds, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void RemoteConfigInitializer::Awake() {
  engine::DontDestroyOnLoad(*gameObject());
  instance = this;
}

void RemoteConfigInitializer::Start() {
  engine::AnalyticsPlatform::CheckAndFixDependenciesAsync(
      [self = engine::Ref<RemoteConfigInitializer>(this)](engine::DependencyStatus status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status != engine::DependencyStatus::Available) {
          engine::Log::Error("Could not resolve all analytics platform dependencies: {}",
                             engine::DependencyStatusName(status));
          return;
        }
        [[maybe_unused]] const engine::PlatformApp& app = engine::AnalyticsPlatform::DefaultInstance();
        self->InitializeServices();
        engine::CrashReporting::SetReportUncaughtExceptionsAsFatal(true);
      });
}

void RemoteConfigInitializer::InitializeServices() {
  engine::RemoteConfig::SetDefaults({});
  FetchDataAsync();
}

void RemoteConfigInitializer::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::RemoteConfig::FetchAsync(
      0, [self = engine::Ref<RemoteConfigInitializer>(this)](engine::TaskStatus task, const std::string&) {
        if (self) self->FetchComplete(task);
      });
}

void RemoteConfigInitializer::FetchComplete(engine::TaskStatus task) {
  // This switch only logs. Whether the values are activated depends on the fetch status read
  // below, not on the task's own status.
  switch (task) {
    case engine::TaskStatus::Canceled:
      engine::Log::Info("Fetch canceled.");
      break;
    case engine::TaskStatus::Faulted:
      engine::Log::Info("Fetch encountered an error.");
      break;
    case engine::TaskStatus::Completed:
      engine::Log::Info("Fetch completed successfully!");
      break;
  }
  const engine::ConfigInfo info = engine::RemoteConfig::Info();
  // Success alone leads to ApplyInterval; in the other cases TimerClass keeps the interval it has.
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      // The flag is ignored, as ApplyInterval checks for the key itself. It touches only
      // TimerClass, so no Ref to this object is needed.
      engine::RemoteConfig::ActivateAsync([](bool) { ApplyInterval(); });
      break;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Log::Info("Fetch throttled until {}", info.ThrottledEndText());
      else
        engine::Log::Info("Fetch failed for unknown reason");
      break;
    case engine::LastFetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
    case engine::LastFetchStatus::NoFetchYet:
      break;
  }
}

}  // namespace game
