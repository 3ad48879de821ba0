/*
 * Both overrides have empty bodies, so messages and exceptions alike are dropped.
 */
#include "ui/NullLogHandler.hpp"

namespace game {

void NullLogHandler::LogFormat(engine::LogType, std::string_view, std::string_view) {}

void NullLogHandler::LogException(const std::exception&, std::string_view) {}

}  // namespace game
