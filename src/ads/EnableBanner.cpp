/*
 * Ties the small banner to enable and disable, skipping the call while no ad service exists.
 */
#include "ads/EnableBanner.hpp"

#include "ads/AdsManager.hpp"

namespace game {

void EnableBanner::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowSmallBanner();
}

void EnableBanner::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->DestoryBannersmallnew();
}

}  // namespace game
