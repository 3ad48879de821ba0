#pragma once
// The settings page: the wallet and the one sound switch (not saved; sound starts on every run).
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

  void Start() override;
  void OnEnable() override;
  void CheckSound();
  void UpdateCoinText();
};

}  // namespace game
