#pragma once
// The welcome-back bonus as the reward dispatcher reaches it: through its instance, which exists only while
// the menu scene shows the panel. The rewarded ad on its double button doubles and pays the bonus.
#include "platform/engine/Behaviour.hpp"

namespace game {

class WelcomBackPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<WelcomBackPanel> _instance;
  static WelcomBackPanel* Instance() { return _instance.get(); }

  virtual void DoubleBackReward() = 0;
};

}  // namespace game
