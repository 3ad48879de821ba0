#pragma once
// Promotion button for sharing on Facebook; the click only logs (the share page does the sharing).
#include "ads/PromotionButton.hpp"

namespace game {

class FBShareHandler : public PromotionButton {
 public:
  int RewardCoins = 0;

  void BuyClicked() override;
};

}  // namespace game
