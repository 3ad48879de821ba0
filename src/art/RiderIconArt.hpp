#pragma once
// The racers' portraits, drawn in code: a round badge with a rider's motocross helmet (goggles, peak and chin
// bar in its own colours and pattern) over the jersey's shoulders, inside a coloured ring. Twenty of them:
// 0..4 wear the kit of the five computer riders (assets/bikes.json "rivals"), 9 is the player's in the first
// garage bike's kit with a gold ring and a crown, the rest are lobby opponents. Shared while anything shows
// them and drawn again once nothing does, like the interface's icons.
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace game {

class RiderIconArt {
 public:
  static constexpr int kCount = 20;
  static constexpr int kPlayer = 9;
  static constexpr int kSize = 256;

  static constexpr int Count() { return kCount; }
  // The shared sprite of portrait `index` (wraps into 0..Count()-1).
  static engine::Sprite Get(int index);
  // The portrait's picture, kSize square, transparent outside its round badge.
  static engine::Pixmap Draw(int index);
};

}  // namespace game
