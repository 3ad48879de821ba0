#pragma once
// The analytics platform's start-up check: whether the services behind analytics, remote configuration and
// crash reporting can run on this device. Simulated: the answer is the "dependencyStatus" setting of the
// remote host ("Available" unless a test or a settings file says otherwise). Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// The platform's default app, what its services hang off.
struct PlatformApp {
  std::string name = "[DEFAULT]";
};

class AnalyticsPlatform {
 public:
  // The answer comes on the main thread, never inside the call.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Replaces the setting's answer (tests); nullopt restores it.
  static void SimulateStatus(std::optional<DependencyStatus> status);
  static const PlatformApp& DefaultInstance();
};

}  // namespace engine
