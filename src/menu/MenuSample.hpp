#pragma once
// The menu page of the advertisement sample scenes: its own coin counter ("MyCoins", apart from the game's
// wallet), a rewarded video that pays into it, and buttons that forward to the advertisement policy.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class MenuSample : public engine::Behaviour {
 public:
  static constexpr int kStartCoins = 100;  // "MyCoins" before anything was earned
  static constexpr int kVideoCoins = 1000;

  engine::Ref<engine::Text> coinsText;

  void Start() override;

  void PlayClick();
  void WatchVideo();
  void LBClick();
  void ACHClick();
  void MoreGamesClick();
  void SubmitScore();
  void ShowAd();
  void ShowRewardVideoAd();

  void UpdateCoinText();
};

}  // namespace game
