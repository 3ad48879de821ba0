/*
 * Passes RewardCoins to the policy's TwitterFollow on a click, if a policy is live.
 */
#include "ads/TwitterFollowHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void TwitterFollowHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [this](AdManager& policy) { policy.TwitterFollow(RewardCoins); });
}

}  // namespace game
