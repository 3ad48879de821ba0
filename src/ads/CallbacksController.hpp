#pragma once
// Pays the outcome of a rewarded video by its kind. Nothing in the game calls it today; it stays for the
// pages that hand a video result over by name.
#include "ads/RewardType.hpp"
#include "platform/engine/Behaviour.hpp"

namespace game {

class CallbacksController : public engine::Behaviour {
 public:
  RewardType VideoRewardType = RewardType::Coins;
  int VideoRewardCoins = 0;

  void VideoRewardCallback(bool isRewarded);
  void AddCoins(int coins, int rewardDescType, int rewardType);
};

}  // namespace game
