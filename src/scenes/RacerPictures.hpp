#pragma once
// The race's portraits (the ranking rows' and the pop-up icons') and the bike offer's pictures. Each is painted
// when something first draws it and kept while the next race scene asks for it too (LazyArt::Kept): every
// race shows the same ones, and painting them takes a noticeable moment.
#include <vector>

#include "platform/engine/render/Sprite.hpp"

namespace game {

class RacerPictures {
 public:
  static constexpr int kRacerIcons = 10;  // 0..4 the computer riders, 9 the player
  static std::vector<engine::Sprite> RacerIcons();
  // Garage bike `bike`'s picture, offered after level `bike` (1..9); empty for any other number.
  static engine::Sprite RewardBike(int bike);
  static constexpr int kRewardBikes = 9;
};

}  // namespace game
