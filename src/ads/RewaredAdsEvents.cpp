/*
 * Sends a press without a number to AdsManager and one with a number to RewardManager, each looked
 * up anew at every press.
 */
#include "ads/RewaredAdsEvents.hpp"

#include "ads/AdsManager.hpp"
#include "career/RewardManager.hpp"

namespace game {

void RewaredAdsEvents::ShowRewaredAd() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAds();
}

void RewaredAdsEvents::ShowRewaredAdmax(int id) {
  if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewaredAdmax(id);
}

}  // namespace game
