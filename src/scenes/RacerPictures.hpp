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
  // Garage bike `bike`'s picture, offered after level `bike` (1..9); drawn the first time it is asked for.
  static const engine::Sprite& RewardBike(int bike);
  static constexpr int kRewardBikes = 9;
};

}  // namespace game
