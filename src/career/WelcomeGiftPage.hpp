#pragma once
// The first-run welcome gift page as the start-up policy reaches it: through its instance, once the page is
// in the start-up scene. Callers check the instance first; the page hands back to the policy when it closes.
#include "platform/engine/Behaviour.hpp"

namespace game {

class WelcomeGiftPage : public engine::Behaviour {
 public:
  static inline engine::Ref<WelcomeGiftPage> instance;

  virtual void Open() = 0;
};

}  // namespace game
