#pragma once
// The welcome-back bonus: on a start after the first, the menu greets the player with coins, doubled for a
// rewarded ad.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class WelcomBackPanel : public engine::Behaviour {
 public:
  static constexpr int kDoubleRewardId = 23;

  static inline engine::Ref<WelcomBackPanel> _instance;
  static WelcomBackPanel* Instance() { return _instance.get(); }

  engine::Ref<engine::GameObject> panel;
  int welcomeBackReward = 0;
  engine::Ref<engine::Text> coinsTxt;

  WelcomBackPanel();
  ~WelcomBackPanel() override;

  void Start() override;

  void DoubleReward();
  virtual void DoubleBackReward();
  void ClosePanel();
};

}  // namespace game
