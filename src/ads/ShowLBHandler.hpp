#pragma once
// Promotion button: show the leaderboards.
#include "ads/PromotionButton.hpp"

namespace game {

class ShowLBHandler : public PromotionButton {
 public:
  void BuyClicked() override;
};

}  // namespace game
