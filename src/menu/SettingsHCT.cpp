/*
 * Drives a sound switch that sets the listener's overall volume, and two percent levels kept in
 * Prefs. A step reads the saved level, writes the new one back, then hands both levels to the
 * listener and redraws the texts from the store, so no second copy of a level can drift from it.
 */
#include "menu/SettingsHCT.hpp"

#include <algorithm>
#include <string>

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
  UpdateVolumeTexts();
  if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = PageHandler::pageTypeEnum::settings;
}

// soundValue holds the state the next call will apply, not the current one. It starts at 1, so the
// call from Start turns sound on and leaves 0; the call after that mutes and leaves 1.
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

int SettingsHCT::SavedVolume(std::string_view key) { return std::clamp(engine::Prefs::GetInt(key, 100), 0, 100); }

void SettingsHCT::ApplySavedVolumes() {
  engine::AudioListener::musicVolume = static_cast<float>(SavedVolume(kMusicVolumeKey)) * 0.01f;
  engine::AudioListener::effectsVolume = static_cast<float>(SavedVolume(kEffectsVolumeKey)) * 0.01f;
}

void SettingsHCT::StepVolume(std::string_view key, int step) {
  engine::Prefs::SetInt(key, std::clamp(SavedVolume(key) + step, 0, 100));
  ApplySavedVolumes();
  UpdateVolumeTexts();
}

void SettingsHCT::UpdateVolumeTexts() {
  if (musicVolumeText) musicVolumeText->text = std::to_string(SavedVolume(kMusicVolumeKey)) + "%";
  if (effectsVolumeText) effectsVolumeText->text = std::to_string(SavedVolume(kEffectsVolumeKey)) + "%";
}

}  // namespace game
