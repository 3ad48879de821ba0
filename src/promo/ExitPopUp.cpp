#include "promo/ExitPopUp.hpp"

#include "ads/AdManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "promo/PanelEntrance.hpp"
#include "promo/WebViewController.hpp"

namespace game {

void ExitPopUp::Awake() {
  instance = this;
  isNativeExtiOpened = false;
  if (engine::GameObject* popUp = ExitInNoNet.get()) popUp->SetActive(false);
}

void ExitPopUp::BackKeyDown() {
  WebViewController* web = WebViewController::instance.get();
  std::string link;
  if (const AdManager* policy = AdManager::_instance.get()) {
    link = policy->ExitLink;
    // Online, the key belongs to the promotion web view, which answers it with its own exit page.
    if (policy->isWifi_OR_Data_Availble()) {
      if (web) web->BackPressedAction();
      return;
    }
  }
  // The web view's promotion or exit page is up: the key closes that first.
  if (web && (web->showWebView || web->showExitView) && !isNativeExtiOpened && !link.empty()) {
    web->BackPressedAction();
    return;
  }
  if (isNativeExtiOpened) {
    NoClick();
    return;
  }
  OpenPopUp();
}

void ExitPopUp::OpenPopUp() {
  if (engine::GameObject* popUp = ExitInNoNet.get()) popUp->SetActive(true);
  promo::PanelEntrance(PopUp.get());
  promo::GrowIn(YesBtn.get(), kButtonGrowSeconds, kYesDelay);
  promo::GrowIn(NoBtn.get(), kButtonGrowSeconds, kNoDelay);
  isNativeExtiOpened = true;
}

void ExitPopUp::YesClick() {
  engine::Log::Info("---- Exit: quitting");
  engine::Application::Quit();
}

void ExitPopUp::NoClick() {
  if (engine::GameObject* popUp = ExitInNoNet.get()) popUp->SetActive(false);
  isNativeExtiOpened = false;
}

}  // namespace game
