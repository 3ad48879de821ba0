#pragma once
// Names of the progress keys in the preference store. Each constant equals its own name; the other keys of
// the game are literals where they are used.
#include <string_view>

namespace game {

struct GameEnum {
  static constexpr std::string_view totalCoins = "totalCoins";
  static constexpr std::string_view vehiclePurchased = "vehiclePurchased";
  static constexpr std::string_view levelUnlocked_twoPlayers = "levelUnlocked_twoPlayers";
  static constexpr std::string_view levelUnlocked_fourPlayers = "levelUnlocked_fourPlayers";
  static constexpr std::string_view levelUnlocked_sixPlayers = "levelUnlocked_sixPlayers";
  static constexpr std::string_view isShareDone = "isShareDone";

  // Writes the first-run values of the progress keys that are absent; present keys are left alone.
  static void SetFirstRunKeys();
};

}  // namespace game
