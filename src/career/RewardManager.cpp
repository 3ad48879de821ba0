#include "career/RewardManager.hpp"

#include <string_view>

#include "ads/AdsManager.hpp"
#include "career/Counters.hpp"
#include "career/DailyRewardNew.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelSelection.hpp"
#include "career/Upgrade.hpp"
#include "career/WelcomBackPanel.hpp"
#include "career/spintimer.hpp"
#include "menu/Menu.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "race/GameManager.hpp"

namespace game {

namespace {

void AddToStored(std::string_view key, int amount) {
  engine::Prefs::SetInt(key, SaturatingAdd(engine::Prefs::GetInt(key, 0), amount));
}

// Bike b of the garage owned: through the live garage when the menu has one, so its buttons
// follow; straight into the store otherwise (the race, where the bike offers are earned).
void UnlockBike(int bike) {
  if (Upgrade* garage = Upgrade::instance.get())
    garage->FreeClick(bike);
  else
    Upgrade::WriteOwned(bike);
}

void UnlockNextLevels() {
  for (std::string_view key :
       {GameEnum::levelUnlocked_twoPlayers, GameEnum::levelUnlocked_fourPlayers, GameEnum::levelUnlocked_sixPlayers})
    AddToStored(key, 1);
  if (LevelSelection* levels = LevelSelection::_instance.get(); levels && levels->isActiveAndEnabled())
    levels->OnEnable();
}

void SpinNow() {
  if (spintimer* spin = spintimer::Instance())
    spin->watchtospin();
  else
    engine::Prefs::DeleteKey("SavedDate");  // the next spin is free, as the panel would have made it
}

// Only while the race still waits at its snow offer: once it has gone on (the offer declined while the ad
// was coming), setting the race up again would move every bike back to the start.
void GrantSnowLevel() {
  GameManager* race = GameManager::_instance.get();
  if (!race) return;
  if (race->snowPanel && !race->snowPanel->activeSelf()) {
    engine::Log::Warning("Snow level reward after the race went on: not granted");
    return;
  }
  race->isSnowLevelGranted = true;
  race->AfterSnowLevelCheck();
}

}  // namespace

void RewardManager::ShowRewaredAdmax(int id) {
  _ID = id;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAds();
}

void RewardManager::AddCoins(int coins, bool raceCoinsToo) {
  AddToStored(GameEnum::totalCoins, coins);
  if (raceCoinsToo) AddToStored("Mycoins", coins);
}

void RewardManager::FreeCoins(int coins) {
  AddCoins(coins);
  AddToStored("RewardUnlocked", 1);
  if (Menu* menu = Menu::_instance.get(); menu && menu->freeCoinsStore) menu->freeCoinsStore->SetActive(false);
}

void RewardManager::OnEndRewardedAds() {
  switch (_ID) {
    case 0:  // free-coin buttons
      AddCoins(500);
      break;
    case 1:
      UnlockBike(Upgrade::carIndex);
      break;
    case 2:
      UnlockNextLevels();
      break;
    case 3:
      if (LevelComplete* page = LevelComplete::_instance.get()) page->Two_X();
      break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      FreeCoins((_ID - 3) * 1000);
      break;
    case 9:
      SpinNow();
      break;
    case 10:  // a resume rewarded ad
      AddCoins(500, true);
      break;
    case 11:  // a forced or resume interstitial
      engine::Log::Info("Force int coins");
      AddCoins(100, true);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      Upgrade::carIndex = _ID - 11;  // the offer after level b is for bike b
      UnlockBike(Upgrade::carIndex);
      break;
    case 21:
      if (DailyRewardNew* daily = DailyRewardNew::Instance()) daily->DailyRewardOnAd();
      break;
    case 22:
      GrantSnowLevel();
      break;
    case 23:
      if (WelcomBackPanel* welcome = WelcomBackPanel::Instance()) welcome->DoubleBackReward();
      break;
    default:
      break;
  }
}

}  // namespace game
