#pragma once
// The seven-day daily reward as the reward dispatcher reaches it: through its instance, which exists only
// while the menu scene has the panel. The rewarded ad on its double button pays the doubled claim.
#include "platform/engine/Behaviour.hpp"

namespace game {

class DailyRewardNew : public engine::Behaviour {
 public:
  static inline engine::Ref<DailyRewardNew> _instance;
  static DailyRewardNew* Instance() { return _instance.get(); }

  virtual void DailyRewardOnAd() = 0;
};

}  // namespace game
