#pragma once
// The lucky spin's timer and panel as the reward dispatcher reaches it: through its instance, which exists
// only where the menu scene has the spin panel. The rewarded ad for a spin makes the spin available at once.
#include "platform/engine/Behaviour.hpp"

namespace game {

class spintimer : public engine::Behaviour {
 public:
  static inline engine::Ref<spintimer> _instance;
  static spintimer* Instance() { return _instance.get(); }

  virtual void watchtospin() = 0;
};

}  // namespace game
