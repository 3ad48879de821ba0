/*
 * Passes Click an action that reads RewardCoins when it runs, not beforehand.
 */
#include "ads/FBLikeHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void FBLikeHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [this](AdManager& policy) { policy.FBLike(RewardCoins); });
}

}  // namespace game
