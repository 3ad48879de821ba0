#pragma once
// Promotion button: like the maker's Facebook page, for RewardCoins.
#include "ads/PromotionButton.hpp"

namespace game {

class FBLikeHandler : public PromotionButton {
 public:
  int RewardCoins = 0;

  void BuyClicked() override;
};

}  // namespace game
