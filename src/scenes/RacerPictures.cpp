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

const std::vector<engine::Sprite>& RacerPictures::RewardBikes() {
  static const auto* bikes = [] {
    auto* list = new std::vector<engine::Sprite>();
    for (int bike = 1; bike <= 9; ++bike) list->push_back(BikePictureArt::Get(bike));
    return list;
  }();
  return *bikes;
}

}  // namespace game
