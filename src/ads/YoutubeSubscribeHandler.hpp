#pragma once
// Promotion button: subscribe to the maker's video channel, for RewardCoins.
#include "ads/PromotionButton.hpp"

namespace game {

class YoutubeSubscribeHandler : public PromotionButton {
 public:
  int RewardCoins = 0;

  void BuyClicked() override;
};

}  // namespace game
