#pragma once
// The settings page: the wallet, the sound switch (not saved; sound starts on every run) and the levels of
// music and effects, in steps of a tenth, kept across runs.
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class SettingsHCT : public engine::Behaviour {
 public:
  static inline engine::Ref<SettingsHCT> _instance;

  engine::Ref<engine::Text> coinsText;
  int soundValue = 1;
  engine::Ref<engine::Image> soundBtn;
  engine::Sprite soundOn;
  engine::Sprite soundOff;
  engine::Ref<engine::Text> musicVolumeText;  // "80%"
  engine::Ref<engine::Text> effectsVolumeText;

  static constexpr std::string_view kMusicVolumeKey = "MusicVolume";      // percent, 100 when absent
  static constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";  // percent, 100 when absent
  static constexpr int kVolumeStep = 10;

  void Start() override;
  void OnEnable() override;
  void CheckSound();
  void UpdateCoinText();

  void MusicVolumeUp() { StepVolume(kMusicVolumeKey, kVolumeStep); }
  void MusicVolumeDown() { StepVolume(kMusicVolumeKey, -kVolumeStep); }
  void EffectsVolumeUp() { StepVolume(kEffectsVolumeKey, kVolumeStep); }
  void EffectsVolumeDown() { StepVolume(kEffectsVolumeKey, -kVolumeStep); }
  void UpdateVolumeTexts();
  // Hands the saved levels to the listener; every scene's sound list does this when it is made.
  static void ApplySavedVolumes();
  // A saved level as used: 0 to 100 whatever the store holds.
  static int SavedVolume(std::string_view key);

 private:
  void StepVolume(std::string_view key, int step);
};

}  // namespace game
