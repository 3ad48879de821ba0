/*
 * Passes each click to Click with a callback that requests YoutubeSubscribe for RewardCoins.
 */
#include "ads/YoutubeSubscribeHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void YoutubeSubscribeHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [this](AdManager& policy) { policy.YoutubeSubscribe(RewardCoins); });
}

}  // namespace game
