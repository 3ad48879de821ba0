/*
 * Passes RewardCoins to the policy's InstagramFollow on a click, if a policy is live.
 */
#include "ads/InstagramFollowHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void InstagramFollowHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [this](AdManager& policy) { policy.InstagramFollow(RewardCoins); });
}

}  // namespace game
