#pragma once
// The race's portraits (the ranking rows' and the pop-up icons') and the bike offer's pictures, drawn once per
// run and kept: every race scene shows the same ones, and drawing them takes a noticeable moment.
#include <vector>

#include "platform/engine/render/Sprite.hpp"

namespace game {

class RacerPictures {
 public:
  static constexpr int kRacerIcons = 10;  // 0..4 the computer riders, 9 the player
  static const std::vector<engine::Sprite>& RacerIcons();
  // Element L-1 is garage bike L, offered after level L (1..9).
  static const std::vector<engine::Sprite>& RewardBikes();
};

}  // namespace game
