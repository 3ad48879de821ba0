#pragma once
// Promotion button: follow the maker on Instagram, for RewardCoins.
#include "ads/PromotionButton.hpp"

namespace game {

class InstagramFollowHandler : public PromotionButton {
 public:
  int RewardCoins = 0;

  void BuyClicked() override;
};

}  // namespace game
