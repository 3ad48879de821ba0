#include "scenes/RacerPictures.hpp"

#include "scenes/art/BikePictureArt.hpp"
#include "scenes/art/RiderIconArt.hpp"

namespace game {

// Held for the whole run and never torn down at exit (the pictures are plain pixels in memory).
const std::vector<engine::Sprite>& RacerPictures::RacerIcons() {
  static const auto* icons = [] {
    auto* list = new std::vector<engine::Sprite>();
    for (int i = 0; i < kRacerIcons; ++i) list->push_back(RiderIconArt::Get(i));
    return list;
  }();
  return *icons;
}

const engine::Sprite& RacerPictures::RewardBike(int bike) {
  static auto* bikes = new std::vector<engine::Sprite>(kRewardBikes + 1);
  static const engine::Sprite none;
  if (bike < 1 || bike > kRewardBikes) return none;
  engine::Sprite& picture = (*bikes)[static_cast<std::size_t>(bike)];
  if (!picture) picture = BikePictureArt::Get(bike);
  return picture;
}

}  // namespace game
