#include "ads/ShowLBHandler.hpp"

#include "ads/AdManager.hpp"

namespace game {

void ShowLBHandler::BuyClicked() {
  Click("--- Show Leaderboards click", [this](AdManager& policy) { policy.ShowLeaderBoards(); });
}

}  // namespace game
