#pragma once
// Gives the ad network the frame's real time, so loads answer on the unscaled clock even while the game is
// paused. Lives on the persistent "AdNetwork" object, made by the network on its first load.
#include "platform/engine/Behaviour.hpp"

namespace engine {

class AdNetworkClock : public Behaviour {
 public:
  void Update() override;
};

}  // namespace engine
