#pragma once
// The menu advertisement page as the policy reaches it: through its instance, once the page is in the menu
// scene. Callers check the instance first.
#include "platform/engine/Behaviour.hpp"

namespace game {

class MenuAdPage : public engine::Behaviour {
 public:
  static inline engine::Ref<MenuAdPage> instance;

  virtual void Open() = 0;
};

}  // namespace game
