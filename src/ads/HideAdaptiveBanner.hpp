#pragma once
// Keeps the adaptive banner off a scene whose controls sit along the screen edges (the race): hidden while
// this object is active; the menu shows it again when it starts.
#include "platform/engine/Behaviour.hpp"

namespace game {

class HideAdaptiveBanner : public engine::Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace game
