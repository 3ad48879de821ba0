/*
 * Runs the rating pop-up from opening to answer. Open resets the stars and buttons, StarClick
 * offers one of two buttons, and RateClick or ThankYouClick records the answer. Both end in
 * Answered, which tells the subscribers and closes the page; RateClick also opens the store and
 * starts the coin payment.
 */
#include "promo/RatePage.hpp"

#include "ads/AdManager.hpp"
#include "ads/PolicySettings.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "promo/PanelEntrance.hpp"
#include "promo/PromoCoins.hpp"
#include "promo/PromoText.hpp"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

std::string StoreListing() {
  const std::string& package = PolicySettings::Current().packageId;
  // Without a package id the address stays empty, which RateClick takes as nothing to open.
  return package.empty() ? std::string() : "https://play.google.com/store/apps/details?id=" + package;
}

}  // namespace

RatePage::RatePage() : StoreUrl(StoreListing()) {
  RegisterInvokable("Open", [this] { Open(); });
  RegisterInvokable("Close", [this] { Close(); });
}

void RatePage::Awake() {
  instance = this;
  gameObject()->SetActive(false);
}

void RatePage::Open() {
  gameObject()->SetActive(true);
  // Clears the previous opening's choice, since StarClick lights stars but doesn't put them out.
  for (const auto& star : FillStars) Show(star, false);
  Show(ThankYouBtn, false);
  Show(RateBtn, false);
  if (AdManager* policy = AdManager::_instance.get()) promo::ShowRemoteText(Desc, policy->RateDesc);
  promo::PanelEntrance(PopUp.get());
}

void RatePage::StarClick(int StarCount) {
  // Both buttons go first, so a changed choice swaps them: 3 stars show the thank-you button, then
  // 4 show the rate button instead.
  Show(RateBtn, false);
  Show(ThankYouBtn, false);
  // Stars above the choice keep what they showed: a lower second choice leaves the earlier ones lit.
  for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i)
    Show(FillStars[static_cast<std::size_t>(i)], true);
  Show(StarCount >= kStoreStars ? RateBtn : ThankYouBtn, true);
}

void RatePage::RateClick() {
  engine::Prefs::SetString("IsRated", "true");
  if (!StoreUrl.empty()) engine::Application::OpenURL(StoreUrl);
  if (const AdManager* policy = AdManager::_instance.get())
    promo::PayAfterWait(policy->RateCoins, RewardDescType::Rating);
  Answered();
}

void RatePage::ThankYouClick() {
  engine::Prefs::SetString("IsRated", "true");
  Answered();
}

void RatePage::Answered() {
  // A subscriber may subscribe or leave while told: tell the ones there now.
  const std::vector<RateSuccessCheck> subscribers = RateSuccessCallBack;
  // A subscriber may destroy this page, so Close is reached just when the reference still holds
  // afterwards.
  const engine::Ref<RatePage> self = this;
  for (const auto& subscriber : subscribers)
    if (subscriber) subscriber();
  if (self) Close();
}

void RatePage::Close() { gameObject()->SetActive(false); }

}  // namespace game
