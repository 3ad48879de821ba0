#pragma once
// Promotion button: show the achievements.
#include "ads/PromotionButton.hpp"

namespace game {

class ShowAchHandler : public PromotionButton {
 public:
  void BuyClicked() override;
};

}  // namespace game
