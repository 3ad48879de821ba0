/*
 * Shows the gift pop-up with a short drop-in move, pays its coins on a claim and closes. Closing
 * runs the same way with or without a claim: the object is hidden, onClosed is called, and
 * AdManager is asked to load the first scene. Awake hides the object, so the page stays out of
 * sight until Open is called.
 */
#include "career/WelcomeGiftPage.hpp"

#include "ads/AdManager.hpp"

#include "career/Store.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

WelcomeGiftPage::WelcomeGiftPage() {
  RegisterInvokable("Open", [this] { Open(); });
  RegisterInvokable("claimBtnClick", [this] { claimBtnClick(); });
  RegisterInvokable("Close", [this] { Close(); });
}

WelcomeGiftPage::~WelcomeGiftPage() = default;

void WelcomeGiftPage::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void WelcomeGiftPage::Open() {
  gameObject()->SetActive(true);
  // Open re-arms the claim, because claimBtnClick leaves the button non-interactable and would
  // refuse a tap on a page opened again.
  if (ClaimBtn) ClaimBtn->interactable = true;
  engine::GameObject* popUp = PopUp.get();
  if (!popUp) return;
  // Both positions go back to zero before the tween, so the drop ends at the origin wherever the
  // pop-up was left.
  if (auto* rect = popUp->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {};
  popUp->transform().localPosition = {};
  engine::Tween::MoveFrom(*popUp, engine::Axes::Y(kPopUpRise),
                          engine::TweenParams{}.Duration(kPopUpSeconds).Easing(engine::EaseType::spring).Local());
}

void WelcomeGiftPage::claimBtnClick() {
  if (ClaimBtn) {
    // The one claim: a second tap while the page closes pays nothing.
    if (!ClaimBtn->interactable) return;
    ClaimBtn->interactable = false;
  }
  if (giftCoins != 0) {
    Store::AddCoins(giftCoins);
    engine::Log::Info("Welcome gift: {} coins", giftCoins);
  }
  Close();
}

void WelcomeGiftPage::Close() {
  gameObject()->SetActive(false);
  if (onClosed) onClosed();
  // The start-up policy goes on to the menu.
  if (AdManager* policy = AdManager::_instance.get()) policy->LoadFirstScene();
}

}  // namespace game
