#pragma once
// Brings up the adaptive banner when its object first starts.
#include "platform/engine/Behaviour.hpp"

namespace game {

class topbanner : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace game
