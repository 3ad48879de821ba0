/*
 * Awake swaps the engine's log handler for a NullLogHandler and adds a listener that does nothing;
 * Start keeps the object alive across scene loads. OnDestroy ends the listener only.
 */
#include "ui/DisableDebugLogs.hpp"

#include <memory>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "ui/NullLogHandler.hpp"

namespace game {

void DisableDebugLogs::Awake() {
  subscription_ = engine::Log::Subscribe([this](std::string_view condition, std::string_view stackTrace,
                                                engine::LogType type) { SuppressLogs(condition, stackTrace, type); });
  subscribed_ = true;
  engine::Log::SetHandler(std::make_unique<NullLogHandler>());
}

void DisableDebugLogs::Start() { engine::DontDestroyOnLoad(*gameObject()); }

void DisableDebugLogs::OnDestroy() {
  if (!subscribed_) return;
  // The listener captures this, so it must not outlive the component.
  engine::Log::Unsubscribe(subscription_);
  subscribed_ = false;
}

void DisableDebugLogs::SuppressLogs(std::string_view, std::string_view, engine::LogType) {}

}  // namespace game
