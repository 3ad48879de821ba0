#pragma once
// The exit pop-up of the main menu as the menu reaches it: through its instance, once the pop-up exists. On
// the main menu the back key is the pop-up's; the menu's key navigation hands the key over here, so the
// pop-up acts on it through BackKeyDown alone.
#include "platform/engine/Behaviour.hpp"

namespace game {

class ExitPopUp : public engine::Behaviour {
 public:
  static inline engine::Ref<ExitPopUp> instance;
  bool isNativeExtiOpened = false;

  // The back key went down while the main menu is open.
  virtual void BackKeyDown() = 0;
};

}  // namespace game
