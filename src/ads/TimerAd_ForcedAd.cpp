/*
 * Counts seconds in a routine and asks AdsManager for the forced interstitial when the count
 * reaches AdAfterTime. Start takes the interval from TimerClass before it starts the routine, and
 * keeps the field's own value when there is no timer. StartTimer does nothing while a routine is
 * running, and OneTime ends the loop.
 */
#include "ads/TimerAd_ForcedAd.hpp"

#include <fmt/format.h>

#include "ads/AdsManager.hpp"
#include "ads/TimerClass.hpp"
#include "platform/engine/Log.hpp"

namespace game {

void TimerAd_ForcedAd::Awake() {
  if (instance) {
    engine::Log::Info("Instance Already Created");
    return;
  }
  instance = this;
}

void TimerAd_ForcedAd::Start() {
  if (TimerClass* timer = TimerClass::Instance.get()) AdAfterTime = static_cast<float>(timer->GamePlayAdInterval);
  StartTimer();
}

void TimerAd_ForcedAd::StartTimer() {
  if (!timerRoutine || !IsRunning(timerRoutine)) timerRoutine = StartRoutine(Countdown());
}

engine::Routine TimerAd_ForcedAd::Countdown() {
  for (;;) {
    if (OneTime) co_return;
    // A pause only holds the count; the loop keeps ticking, so counting resumes by itself.
    if (!IsGamePaused && !onGameBg) {
      elapsedTime += 1;
      // With AdAfterTime 30 the overlay appears at 27 and shows "3", then "2" and "1"; at 30 it is
      // hidden.
      if (elapsedTime >= AdAfterTime - 3) {
        if (adBreak) adBreak->SetActive(true);
        if (TimmerText) TimmerText->text = fmt::format("{:.0f}", AdAfterTime - elapsedTime);
      }
      if (elapsedTime >= AdAfterTime) {
        if (adBreak) adBreak->SetActive(false);
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialForce();
        ResetTimer();
        OneTime = true;
      }
    }
    co_await engine::Wait(1);
  }
}

void TimerAd_ForcedAd::StopTimer() {
  if (timerRoutine) StopRoutine(timerRoutine);
  timerRoutine = {};
}

void TimerAd_ForcedAd::ResetTimer() {
  if (adBreak) adBreak->SetActive(false);
  elapsedTime = 0;
}

void TimerAd_ForcedAd::OnDisable() { StopTimer(); }

void TimerAd_ForcedAd::OnDestroy() {
  StopTimer();
  // Only the registered object clears the pointer, so a duplicate's end leaves it alone.
  if (instance.get() == this) instance = nullptr;
}

void TimerAd_ForcedAd::OnApplicationPause(bool paused) { onGameBg = paused; }

}  // namespace game
