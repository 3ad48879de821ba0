#include "menu/SettingsHCT.hpp"

#include "career/GameEnum.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/audio/AudioListener.hpp"

namespace game {

void SettingsHCT::Start() {
  _instance = this;
  CheckSound();
}

void SettingsHCT::OnEnable() {
  UpdateCoinText();
  if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = PageHandler::pageTypeEnum::settings;
}

void SettingsHCT::CheckSound() {
  if (soundValue == 1) {
    if (soundBtn) soundBtn->sprite = soundOn;
    engine::Log::Info("SoundOn");
    engine::AudioListener::volume = 1;
    soundValue = 0;
  } else if (soundValue == 0) {
    if (soundBtn) soundBtn->sprite = soundOff;
    engine::Log::Info("SoundOff");
    engine::AudioListener::volume = 0;
    soundValue = 1;
  }
  engine::Log::Info("Value__{0}", soundValue);
}

void SettingsHCT::UpdateCoinText() {
  if (coinsText) coinsText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

}  // namespace game
