/*
 * Swaps the throttle sound on this object with the race's idle sound while the pedal is held.
 * Start begins with the throttle off.
 */
#include "race/bikesound.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "race/GameManager.hpp"

namespace game {

void bikesound::Start() {
  if (auto* throttle = gameObject()->GetComponent<engine::AudioSource>()) throttle->SetEnabled(false);
}

// Either sound may be missing; the other is still switched.
void bikesound::SetThrottleSound(bool on) {
  if (auto* throttle = gameObject()->GetComponent<engine::AudioSource>()) throttle->SetEnabled(on);
  GameManager* gm = GameManager::_instance.get();
  if (gm && gm->bikeidle) gm->bikeidle->SetEnabled(!on);
}

void bikesound::OnPointerDown(const engine::PointerEventData&) {
  GameManager* gm = GameManager::_instance.get();
  // The hint call is made only on level 1 with tutAcc set; the sound changes on every press.
  if (tutAcc && gm && gm->levelNumber == 1) gm->SetFalseTut();
  engine::Log::Info("mouseclick");
  SetThrottleSound(true);
}

void bikesound::OnPointerUp(const engine::PointerEventData&) {
  engine::Log::Info("mouseup");
  SetThrottleSound(false);
}

}  // namespace game
