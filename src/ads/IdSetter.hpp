#pragma once
// A button target that stores its reward number in the dispatcher, for the rewarded ad asked for next.
#include "platform/engine/Behaviour.hpp"

namespace game {

class IdSetter : public engine::Behaviour {
 public:
  int ID = 0;

  void GetId();
};

}  // namespace game
