/*
 * Shows the hand on the first start, pulses its first child, and hides it through the delayed
 * HideHand.
 */
#include "career/UpgradeHandHelp.hpp"

#include "platform/engine/Prefs.hpp"
#include "platform/engine/tween/Tween.hpp"

namespace game {

UpgradeHandHelp::UpgradeHandHelp() {
  RegisterInvokable("HideHand", [this] { HideHand(); });
}

void UpgradeHandHelp::Start() {
  if (!handHelpObj) return;
  if (handHelpObj->transform().childCount() > 0) handImg = &handHelpObj->transform().GetChild(0)->gameObject();
  handHelpObj->SetActive(false);
  if (engine::Prefs::HasKey(kShownKey)) return;
  handHelpObj->SetActive(true);
  // Written as the hand appears, so leaving before the five seconds are up still uses the hint.
  engine::Prefs::SetInt(kShownKey, 1);
  if (handImg)
    engine::Tween::ScaleTo(*handImg, engine::Axes(0.8f, 0.8f), {.duration = 0.5f, .loop = engine::LoopType::pingPong});
  Invoke("HideHand", 5);
}

void UpgradeHandHelp::HideHand() {
  // The ping-pong scaling has no end of its own.
  if (handImg) engine::Tween::Stop(*handImg);
  if (handHelpObj) handHelpObj->SetActive(false);
}

}  // namespace game
