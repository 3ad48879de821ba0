#pragma once
// Still pictures of the garage bikes, side view, for the pages that offer or show a bike: the race's own bike
// drawables (chassis, fork, swing arm, wheels, in the bike's look, without its rider) drawn once into a
// picture, standing on a soft shadow. Shared while anything shows them, like the interface's icons.
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace game {

class BikePictureArt {
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 320;
  // Garage bikes 0..9 (an index beyond the catalog wraps into it).
  static engine::Sprite Get(int bikeIndex);
  static engine::Pixmap Draw(int bikeIndex);
  // Width / height of a picture.
  static constexpr float Aspect() { return static_cast<float>(kWidth) / kHeight; }
};

}  // namespace game
