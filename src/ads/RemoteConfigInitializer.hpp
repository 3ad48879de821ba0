#pragma once
// Starts the remote configuration in the start-up scene: checks the analytics platform's dependencies,
// fetches the remote switches with no cache, activates them and hands the forced interstitial's interval to
// TimerClass. Once per app start; any failure stops it with a log line, and the switches then read false.
// Kept across scene loads.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/services/remoteconfig/AnalyticsPlatform.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

namespace game {

class RemoteConfigInitializer : public engine::Behaviour {
 public:
  static inline engine::Ref<RemoteConfigInitializer> instance;
  // The seconds of play before the forced interstitial.
  static constexpr const char* intervalKey = "force_ad_gameplay_bike";

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

  void Awake() override;
  void Start() override;

  void InitializeServices();
  void FetchDataAsync();
  void FetchComplete(engine::TaskStatus task);
};

}  // namespace game
