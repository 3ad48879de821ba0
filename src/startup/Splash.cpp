/*
 * Both ways to the loading page run through changepannel: OnEnable starts it at once when the
 * stored flag is set, otherwise okbtn starts it after hiding the notice. They share handOff_,
 * which is how okbtn knows that a hand-off is already under way.
 */
#include "startup/Splash.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

Splash::Splash() {
  RegisterInvokable("okbtn", [this] { okbtn(); });
}

void Splash::OnEnable() {
  if (engine::Prefs::GetInt("privacy", 0) != 0) {
    handOff_ = StartRoutine(changepannel());
    return;
  }
  if (engine::GameObject* notice = privacypol.get()) notice->SetActive(true);
  engine::Prefs::SetInt("privacy", 1);
}

void Splash::okbtn() {
  if (engine::GameObject* notice = privacypol.get()) notice->SetActive(false);
  // A second tap while the notice closes must not start a second hand-off.
  if (IsRunning(handOff_)) return;
  handOff_ = StartRoutine(changepannel());
}

engine::Routine Splash::changepannel() {
  co_await engine::Wait(kHandOffSeconds);
  if (engine::GameObject* page = loading.get())
    page->SetActive(true);
  else
    engine::Log::Warning("Splash: no loading page to show");
}

}  // namespace game
