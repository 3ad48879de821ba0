/*
 * Hands the engine's real time to Tick, which answers due loads.
 */
#include "platform/services/ads/AdNetworkClock.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/services/ads/AdNetwork.hpp"

namespace engine {

void AdNetworkClock::Update() { AdNetwork::Get().Tick(Engine::Get().realtime()); }

}  // namespace engine
