#pragma once
// The one payout of every rewarded ad. The asking page stores its reward number here and asks the ad service
// for the ad; when the viewer has earned the reward, the ad service calls OnEndRewardedAds, which pays what
// that number stands for. The number stays after a payout, so a second report for the same ad pays again.
// One per menu and race scene; the live one is the instance.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RewardManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RewardManager> _instance;
  static RewardManager* Instance() { return _instance.get(); }

  int _ID = 0;

  void Awake() override { _instance = this; }

  // Stores `id`, then asks the ad service for a rewarded ad.
  void ShowRewaredAdmax(int id);
  void OnEndRewardedAds();

 private:
  static void AddCoins(int coins, bool raceCoinsToo = false);
  static void FreeCoins(int coins);
};

}  // namespace game
