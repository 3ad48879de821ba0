/*
 * The label is rewritten from the stored total each frame, so a balance changed elsewhere shows up
 * without a call; the gift is paid through Store.
 */
#include "career/Coinmanager.hpp"

#include <string>

#include "career/GameEnum.hpp"
#include "career/Store.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {

Coinmanager::Coinmanager() {
  RegisterInvokable("FreeCoins", [this] { FreeCoins(); });
}

void Coinmanager::Update() {
  if (coinsText) coinsText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

void Coinmanager::FreeCoins() {
  Store::AddCoins(kFreeCoins);
  engine::Log::Info("rewarded");
}

}  // namespace game
