/*
 * Adds coins to the stored total and carries the new figure to the coin labels of the live pages;
 * the store's own label is also filled on enable.
 */
#include "career/Store.hpp"

#include <string>

#include "career/Counters.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "career/LevelSelection.hpp"
#include "career/Upgrade.hpp"
#include "menu/Menu.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

void Store::Start() { _instance = this; }

// Coins paid while the page was off show as soon as it comes back.
void Store::OnEnable() {
  if (coinsText) coinsText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

void Store::AddCoins(int coins) {
  const int total = SaturatingAdd(engine::Prefs::GetInt(GameEnum::totalCoins), coins);
  // Stored before the pages are told, because a page such as Upgrade reads the total back from
  // Prefs; told first, it would show the old sum.
  engine::Prefs::SetInt(GameEnum::totalCoins, total);
  engine::Log::Info("TotalCoins::{0}", total);
  if (Menu* menu = Menu::_instance.get()) menu->UpdateCoinText();
  if (LevelSelection* levels = LevelSelection::_instance.get()) levels->UpdateCoinText();
  if (SettingsHCT* settings = SettingsHCT::_instance.get()) settings->UpdateCoinText();
  if (Upgrade* garage = Upgrade::_instance.get()) garage->UpdateCoinText();
  if (LevelComplete* page = LevelComplete::_instance.get()) page->UpdateCoinText(coins);
  if (LevelFail* page = LevelFail::_instance.get()) page->UpdateCoinText();
  if (Store* store = _instance.get())
    if (store->coinsText) store->coinsText->text = std::to_string(total);
}

}  // namespace game
