/*
 * Enabling the object shows an interstitial if one is ready.
 */
#include "ads/AdsEnable.hpp"

#include "ads/AdsManager.hpp"

namespace game {

void AdsEnable::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace game
