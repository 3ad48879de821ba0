/*
 * Lets game code read the engine's base address without including the http header.
 */
#include "ads/RemoteHost.hpp"

#include "platform/services/http/RemoteHost.hpp"

namespace game {

std::string RemoteHostBase() { return engine::RemoteHost::Base(); }

}  // namespace game
