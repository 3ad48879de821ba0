/*
 * Hides the race's loading overlay whenever the page is enabled, while the coin text is written
 * once at Start, so a later wallet change needs another call to UpdateCoinText.
 */
#include "career/LevelFail.hpp"

#include <string>

#include "career/GameEnum.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "race/GameManager.hpp"

namespace game {

void LevelFail::OnEnable() {
  isLevelFail = true;
  if (GameManager* gm = GameManager::_instance.get())
    if (gm->loading) gm->loading->SetActive(false);
}

void LevelFail::Start() {
  _instance = this;
  UpdateCoinText();
}

void LevelFail::UpdateCoinText() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

}  // namespace game
