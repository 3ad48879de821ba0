#pragma once
// The social-buttons panel as the policy reaches it: through its instance, once the panel is in the scene.
// Callers check the instance first.
#include "platform/engine/Behaviour.hpp"

namespace game {

class SocialBtnsController : public engine::Behaviour {
 public:
  static inline engine::Ref<SocialBtnsController> instance;

  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace game
