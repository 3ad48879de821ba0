/*
 * Hides the adaptive banner on each enable; nothing here shows it again.
 */
#include "ads/HideAdaptiveBanner.hpp"

#include "ads/AdsManager.hpp"

namespace game {

void HideAdaptiveBanner::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->HideAdeptiveBannerAd();
}

}  // namespace game
