#pragma once
// Pictures of the reward panels, painted in code and shared like the icons: the claimed tick, the daily
// coin piles and the lucky wheel's pointer.
#include "platform/engine/render/Sprite.hpp"

namespace game {

class RewardArt {
 public:
  // A white tick on a green disc.
  static engine::Sprite Tick();
  // A pile of `coins` gold coins (1 to 7), bigger for later days.
  static engine::Sprite CoinPile(int coins);
  // A gold pointer pointing down, its pivot at the hinge on top.
  static engine::Sprite Pointer();
};

}  // namespace game
