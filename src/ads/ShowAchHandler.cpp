/*
 * Passes the click to the policy's ShowAchievements, if a policy is live.
 */
#include "ads/ShowAchHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void ShowAchHandler::BuyClicked() {
  Click("--- Show Achievements click", [](AdManager& policy) { policy.ShowAchievements(); });
}

}  // namespace game
