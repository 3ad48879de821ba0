/*
 * Passes the click to the policy's ShowLeaderBoards, if a policy is live.
 */
#include "ads/ShowLBHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void ShowLBHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [](AdManager& policy) { policy.ShowLeaderBoards(); });
}

}  // namespace game
