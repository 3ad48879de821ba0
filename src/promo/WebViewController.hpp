#pragma once
// The game's end of the native promotion web view as the policy reaches it: through its instance, once the
// controller exists. Callers check the instance first.
#include <string>

#include "platform/engine/Behaviour.hpp"

namespace game {

class WebViewController : public engine::Behaviour {
 public:
  static inline engine::Ref<WebViewController> instance;

  virtual void ShowMoreGames() = 0;
  virtual void ShowToastMsg(const std::string& msg) = 0;
};

}  // namespace game
