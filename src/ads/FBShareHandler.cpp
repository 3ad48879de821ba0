/*
 * Passes Click an empty action, so RewardCoins plays no part here.
 */
#include "ads/FBShareHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void FBShareHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [](AdManager&) {});
}

}  // namespace game
