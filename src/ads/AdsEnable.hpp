#pragma once
// Asks for an interstitial each time its object is shown.
#include "platform/engine/Behaviour.hpp"

namespace game {

class AdsEnable : public engine::Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace game
