#pragma once
// Promotion button: follow the maker on Twitter, for RewardCoins.
#include "ads/PromotionButton.hpp"

namespace game {

class TwitterFollowHandler : public PromotionButton {
 public:
  int RewardCoins = 0;

  void BuyClicked() override;
};

}  // namespace game
