/*
 * Answers the dependency check with a status picked in a fixed order: the simulated one, then the
 * one named in the remote host's settings, then UnavailableOther with a warning. One table serves
 * both directions between status and name, and the answer travels through the main thread queue.
 */
#include "platform/services/remoteconfig/AnalyticsPlatform.hpp"

#include <array>
#include <utility>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/RemoteHost.hpp"

namespace engine {
namespace {

// A new status needs a row here and a higher count. Raising the count alone would leave a zeroed
// pair, whose null name the parser would then compare with.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

std::optional<DependencyStatus>& Simulated() {
  static std::optional<DependencyStatus> status;
  return status;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  for (auto& [value, name] : kNames)
    if (value == status) return name;
  return "?";
}

// The match is exact, including case: "available" gives nullopt, which the check turns into
// UnavailableOther.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (auto& [value, text] : kNames)
    if (name == text) return value;
  return std::nullopt;
}

void AnalyticsPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (Simulated()) {
    status = *Simulated();
  } else if (auto named = ParseDependencyStatus(RemoteHost::Settings().dependencyStatus)) {
    status = *named;
  } else {
    Log::Warning("Remote: \"dependencyStatus\" {} is no dependency status; the check answers UnavailableOther",
                 RemoteHost::Settings().dependencyStatus);
    status = DependencyStatus::UnavailableOther;
  }
  // The status is captured by value, so a SimulateStatus call made before the queue runs does not
  // alter an answer already on its way.
  MainThreadQueue::Main().Post([status, done = std::move(done)] {
    if (done) done(status);
  });
}

void AnalyticsPlatform::SimulateStatus(std::optional<DependencyStatus> status) { Simulated() = status; }

const PlatformApp& AnalyticsPlatform::DefaultInstance() {
  static const PlatformApp app;
  return app;
}

}  // namespace engine
