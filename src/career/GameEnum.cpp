/*
 * Gives each progress key its first value separately, so a store that already holds some of them
 * gains just the absent ones and a returning player's coins and unlocked levels survive every
 * start.
 */
#include "career/GameEnum.hpp"

#include "platform/engine/Prefs.hpp"

namespace game {

void GameEnum::SetFirstRunKeys() {
  using engine::Prefs;
  if (!Prefs::HasKey(totalCoins)) Prefs::SetInt(totalCoins, 0);
  if (!Prefs::HasKey(vehiclePurchased)) Prefs::SetString(vehiclePurchased, "1000000000");
  if (!Prefs::HasKey(levelUnlocked_twoPlayers)) Prefs::SetInt(levelUnlocked_twoPlayers, 1);
  if (!Prefs::HasKey(levelUnlocked_fourPlayers)) Prefs::SetInt(levelUnlocked_fourPlayers, 1);
  if (!Prefs::HasKey(levelUnlocked_sixPlayers)) Prefs::SetInt(levelUnlocked_sixPlayers, 1);
  if (!Prefs::HasKey(isShareDone)) Prefs::SetString(isShareDone, "false");
}

}  // namespace game
