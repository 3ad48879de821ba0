#pragma once
// The settings of the advertisement policy: the game's category and package identifier, the default share
// link and the addresses of the maker's social pages. Read once from the "policy" object of
// assets/settings.json; a missing or damaged object leaves the category Racing and the links empty (an empty
// link opens nothing).
#include <string>
#include <string_view>

#include "ads/GameCategory.hpp"

namespace game {

struct PolicySettings {
  GameCategory gameCategory = GameCategory::Racing;
  // Names this game's element in the category promotion file; empty: the file's "common" element.
  std::string packageId;
  std::string shareUrl;
  std::string youtube;
  std::string twitter;
  std::string facebook;
  std::string instagram;

  static PolicySettings Parse(std::string_view json);
  static const PolicySettings& Current();
  static void Use(PolicySettings settings);
  // The next Current() reads the file again.
  static void Reset();
};

}  // namespace game
