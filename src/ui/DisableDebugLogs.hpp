#pragma once
// Placed in the first scene: from its creation on, every log line of the run is discarded. Silencing is
// one-way; nothing puts the previous handler back.
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Log.hpp"

namespace game {

class DisableDebugLogs : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SuppressLogs(std::string_view condition, std::string_view stackTrace, engine::LogType type);

 private:
  engine::Log::ListenerId subscription_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
