/*
 * Asks the preference store every frame but switches the strip only when the answer differs from
 * shown_, which Start first matches to the strip's real state.
 */
#include "ui/SaveNotice.hpp"

#include "platform/engine/Prefs.hpp"

namespace game {

void SaveNotice::Start() {
  if (engine::GameObject* shown = strip.get()) shown_ = shown->activeSelf();
  Show(engine::Prefs::SavingFails());
}

void SaveNotice::Update() { Show(engine::Prefs::SavingFails()); }

void SaveNotice::Show(bool failing) {
  if (failing == shown_) return;
  engine::GameObject* shown = strip.get();
  if (!shown) return;
  shown->SetActive(failing);
  shown_ = failing;
}

}  // namespace game
