#pragma once
// The reward dispatcher's number: a page stores the reward number here before asking for a rewarded ad.
#include "platform/engine/Behaviour.hpp"

namespace game {

class RewardManager : public engine::Behaviour {
 public:
  static inline engine::Ref<RewardManager> _instance;
  int _ID = 0;

  void Awake() override { _instance = this; }
  void OnEndRewardedAds();
};

}  // namespace game
