/*
 * Records the player's answer and returns to the menu. Both answers pass through Choose, so
 * saving, logging and the scene load happen in one place.
 */
#include "startup/PushController.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"

namespace game {

PushController::PushController() {
  RegisterInvokable("AllowNotifications", [this] { AllowNotifications(); });
  RegisterInvokable("NotNow", [this] { NotNow(); });
}

void PushController::Awake() { _instance = this; }

void PushController::AllowNotifications() { Choose(true); }

void PushController::NotNow() { Choose(false); }

void PushController::Choose(bool allowed) {
  // The first answer counts: a second tap while the menu loads changes nothing.
  if (chosen_) return;
  // Never reset, so each page object accepts one answer and starts one menu load.
  chosen_ = true;
  engine::Prefs::SetInt(kChoiceKey, allowed ? 1 : 0);
  engine::Log::Info("Push notifications {}", allowed ? "allowed" : "not now");
  engine::SceneManager::LoadSceneAsync(kMenuScene);
}

}  // namespace game
