/*
 * Shows the menu advertisement after a delay and opens its link on a tap. Open merely schedules
 * Show, which picks picture and link from what the policy holds at that moment, then starts the
 * fade and the close button's growth.
 */
#include "promo/MenuAdPage.hpp"

#include "ads/AdManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "promo/PanelEntrance.hpp"

namespace game {

MenuAdPage::MenuAdPage() {
  RegisterInvokable("Show", [this] { Show(); });
}

void MenuAdPage::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void MenuAdPage::Open() {
  const AdManager* policy = AdManager::_instance.get();
  // The delay runs while the page is hidden: delayed calls go on for inactive objects.
  Invoke("Show", policy ? policy->menuAdDelay : 1.0f);
}

void MenuAdPage::Show() {
  gameObject()->SetActive(true);
  // Chosen afresh at each showing, from weakest to strongest: the page's own link, the policy's
  // general link, then the first game's link. The last applies just when that game's picture was
  // put in the slot, so picture and link agree.
  link_ = GameLink;
  if (const AdManager* policy = AdManager::_instance.get()) {
    if (!policy->MgLink.empty()) link_ = policy->MgLink;
    engine::Image* icon = GameIcon.get();
    if (icon && !policy->MgImgList.empty() && policy->MgImgList.front()) {
      icon->sprite = policy->MgImgList.front();
      if (!policy->MgLinkToList.empty() && !policy->MgLinkToList.front().empty()) link_ = policy->MgLinkToList.front();
    }
  }
  if (engine::Image* picture = MenuAdImg.get()) {
    engine::GameObject& poster = *picture->gameObject();
    // Zero duration makes the poster transparent at once, giving the fade below its starting
    // point.
    engine::Tween::FadeTo(poster, 0, engine::TweenParams{}.Duration(0));
    engine::Tween::FadeTo(poster, 1, engine::TweenParams{}.Duration(kFadeSeconds).IgnoreTimeScale());
  }
  promo::GrowIn(CloseBtn.get(), kCloseGrowSeconds, kCloseGrowDelay);
}

void MenuAdPage::Close() {
  // Without this, a Show still waiting would bring the page up after it was closed.
  CancelInvoke("Show");
  gameObject()->SetActive(false);
}

void MenuAdPage::MenuAdClick() {
  if (!link_.empty()) engine::Application::OpenURL(link_);
  Close();
}

}  // namespace game
