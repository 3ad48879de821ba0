#pragma once
// A log sink that throws every line away, so a shipped game prints nothing.
#include "platform/engine/Log.hpp"

namespace game {

class NullLogHandler final : public engine::LogHandler {
 public:
  void LogFormat(engine::LogType logType, std::string_view context, std::string_view message) override;
  void LogException(const std::exception& exception, std::string_view context) override;
};

}  // namespace game
