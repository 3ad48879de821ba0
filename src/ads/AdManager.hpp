#pragma once
// The page-based advertisement policy as the pages reach it: through its instance, created by the start-up
// scene and kept across scene loads. Pages check the instance before calling it.
#include <functional>

#include "ads/PageType.hpp"
#include "platform/engine/Behaviour.hpp"

namespace game {

// What a rewarded video pays.
enum class RewardType { WelcomeGift, Coins, DoubleCoins, Resume, WatchVideoAgain };

// Told whether the rewarded video was watched to the end.
using RewardVideoCallback = std::function<void(bool rewarded)>;

class AdManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdManager> _instance;

  virtual void RunActions(PageType page, int level = 1, int score = 0) = 0;
  virtual void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) = 0;
  virtual void ShowLeaderBoards() {}
  virtual void ShowAchievements() {}
  virtual void ShowMoreGames() {}
  virtual void SubmitScore(int /*score*/) {}
  virtual void ShowAd() {}
  virtual void FacebookShare(int /*page*/) {}
  virtual void ShowRewardVideo(int /*coins*/ = 1000, RewardType /*type*/ = RewardType::Coins) {}
};

}  // namespace game
