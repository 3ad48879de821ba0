#pragma once
// The five free-coin buttons (1000 to 5000 coins, one rewarded ad each). They unlock one after another as
// "RewardUnlocked" counts the used ones, and each can be used once.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class RewardCoinButtons : public engine::Behaviour {
 public:
  static constexpr int kButtons = 5;
  static constexpr int kFirstReward = 4;  // the reward number of the first button; the others follow

  std::vector<engine::Ref<engine::Button>> RewardCoinsButtons;
  std::vector<engine::Ref<engine::GameObject>> RewardCheck;
  engine::Ref<engine::Text> RewardCounterText;

  void OnEnable() override;
  void Update() override;

  void CheckForRewardCoinsStatus();

 private:
  int shown_ = -1;  // the "RewardUnlocked" the buttons show
};

}  // namespace game
