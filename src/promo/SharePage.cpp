/*
 * Runs the sharing pop-up. ShareClick records the share, starts the coin payment, copies the text
 * with its link and closes the page.
 */
#include "promo/SharePage.hpp"

#include "ads/AdManager.hpp"
#include "ads/PolicySettings.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/localization/Localization.hpp"
#include "promo/PanelEntrance.hpp"
#include "promo/PromoCoins.hpp"
#include "promo/PromoText.hpp"

namespace game {

SharePage::SharePage() {
  RegisterInvokable("Open", [this] { Open(); });
  RegisterInvokable("Close", [this] { Close(); });
}

void SharePage::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void SharePage::Open() {
  gameObject()->SetActive(true);
  if (AdManager* policy = AdManager::_instance.get()) promo::ShowRemoteText(Desc, policy->ShareDesc);
  promo::PanelEntrance(PopUp.get());
  // The close button starts growing after 2.5 seconds and takes 0.5, so it is full size about 3
  // seconds after opening.
  promo::GrowIn(CloseBtn.get(), kCloseGrowSeconds, kCloseGrowDelay);
}

// A non-empty link from the policy wins; otherwise the result is the setting, which may itself be
// empty.
std::string SharePage::ShareLink() {
  if (AdManager* policy = AdManager::_instance.get())
    if (!policy->ShareUrl.empty()) return policy->ShareUrl;
  return PolicySettings::Current().shareUrl;
}

void SharePage::ShareClick() {
  // The record and the coins come before the link is looked up, so they don't depend on there
  // being one.
  engine::Prefs::SetString("IsFBShared", "true");
  if (const AdManager* policy = AdManager::_instance.get())
    promo::PayAfterWait(policy->ShareCoins, RewardDescType::Sharing);
  const std::string link = ShareLink();
  // With no link, both the clipboard and the toast are left alone, so the player isn't told of a
  // copy that didn't happen.
  if (!link.empty()) {
    engine::Application::SetClipboardText(engine::Localization::GetString("UI", "promo_share_text") + " " + link);
    if (engine::GameObject* toast = CopiedToast.get()) {
      // Shown again from the start when it still shows from an earlier share.
      toast->SetActive(false);
      toast->SetActive(true);
    }
  }
  Close();
}

void SharePage::Close() { gameObject()->SetActive(false); }

}  // namespace game
