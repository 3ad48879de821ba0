/*
 * Hands out sprites whose pictures come from LazyArt under a text key, so asking again with the
 * same key can reuse a picture.
 */
#include "scenes/RacerPictures.hpp"

#include <string>

#include "art/BikePictureArt.hpp"
#include "art/LazyArt.hpp"
#include "art/RiderIconArt.hpp"

namespace game {

std::vector<engine::Sprite> RacerPictures::RacerIcons() {
  std::vector<engine::Sprite> icons;
  for (int i = 0; i < kRacerIcons; ++i) {
    // The keys run from "ridericon0" to "ridericon9". The painter copies `i` because it may run
    // after the loop has ended.
    icons.push_back(engine::Sprite::Create(LazyArt::Kept("ridericon" + std::to_string(i), RiderIconArt::kSize,
                                                         RiderIconArt::kSize, [i] { return RiderIconArt::Draw(i); })));
  }
  return icons;
}

engine::Sprite RacerPictures::RewardBike(int bike) {
  // Numbers 0 and 10 both stop here, before a key is made or a painter is registered.
  if (bike < 1 || bike > kRewardBikes) return {};
  return engine::Sprite::Create(LazyArt::Kept("bikepicture" + std::to_string(bike), BikePictureArt::kWidth,
                                              BikePictureArt::kHeight, [bike] { return BikePictureArt::Draw(bike); }));
}

}  // namespace game
