#pragma once
// What a reward of the advertisement policy is, and what it is described as.
#include <functional>

namespace game {

// What a rewarded video pays.
enum class RewardType { WelcomeGift, Coins, DoubleCoins, Resume, WatchVideoAgain };

// Why coins are handed over, for the text that announces them.
enum class RewardDescType { WelcomeGift, WatchVideo, Sharing, Rating, Notification, Other };

// Told whether the rewarded video was watched to the end.
using RewardVideoCallback = std::function<void(bool rewarded)>;

}  // namespace game
