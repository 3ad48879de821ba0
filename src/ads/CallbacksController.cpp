/*
 * Turns a finished video into a payout chosen by VideoRewardType; only the Coins kind changes the
 * store.
 */
#include "ads/CallbacksController.hpp"

#include "career/Store.hpp"
#include "platform/engine/Log.hpp"

namespace game {

void CallbacksController::VideoRewardCallback(bool isRewarded) {
  // An unrewarded video pays nothing: with Coins and VideoRewardCoins at 200, true adds 200 and
  // false adds 0.
  if (!isRewarded) return;
  switch (VideoRewardType) {
    case RewardType::Coins:
      engine::Log::Info("------ Give coins as reward");
      Store::AddCoins(VideoRewardCoins);
      break;
    case RewardType::DoubleCoins:
      engine::Log::Info("----- Give Double coins as reward");
      break;
    case RewardType::Resume:
      engine::Log::Info("----- Resume Game play");
      break;
    case RewardType::WelcomeGift:
    case RewardType::WatchVideoAgain:
      break;
  }
}

void CallbacksController::AddCoins(int coins, int /*rewardDescType*/, int /*rewardType*/) { Store::AddCoins(coins); }

}  // namespace game
