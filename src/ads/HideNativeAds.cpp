/*
 * Switches a page's ad objects off 0.2 seconds after the page is enabled, and on every frame too
 * while forceCheckInUpdate is set; disabling the page swaps the replacement objects.
 */
#include "ads/HideNativeAds.hpp"

#include "platform/engine/Log.hpp"

namespace game {

void HideNativeAds::OnEnable() { StartRoutine(HideAfterAWhile()); }

engine::Routine HideNativeAds::HideAfterAWhile() {
  // Realtime, so the wait also ends while the time scale is 0.
  co_await engine::WaitRealtime(0.2f);
  for (auto& ad : adsToHide) {
    engine::Log::Info("Hiding Ads");
    if (ad) ad->SetActive(false);
  }
  if (adToShow) {
    engine::Log::Info("showing Ads");
    adToShow->SetActive(true);
  }
}

void HideNativeAds::HideAll() {
  for (auto& ad : adsToHide)
    if (ad) ad->SetActive(false);
}

void HideNativeAds::Update() {
  if (forceCheckInUpdate) HideAll();
}

void HideNativeAds::OnDisable() {
  if (adToShow) adToShow->SetActive(false);
  if (onDisableAdShow) {
    engine::Log::Info("on disable showing Ads");
    onDisableAdShow->SetActive(true);
  }
}

}  // namespace game
