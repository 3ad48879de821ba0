#pragma once
// The base address of the remote host that serves the promotion files: "remote"/"host" of
// assets/settings.json, else the "remote" folder of the assets as a file:// address. Always ends in "/".
#include <string>

namespace game {

std::string RemoteHostBase();

}  // namespace game
