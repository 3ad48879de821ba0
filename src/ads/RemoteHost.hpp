#pragma once
// The base address of the remote host that serves the promotion files (the "remote" settings, or the
// command line's --remote-base). Always ends in "/".
#include <string>

namespace game {

std::string RemoteHostBase();

}  // namespace game
