#include "ads/RemoteHost.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.hpp"

namespace game {

std::string RemoteHostBase() {
  std::string base;
  if (auto text = engine::Resources::LoadText("settings.json")) {
    auto root = nlohmann::json::parse(*text, nullptr, false);
    auto remote = root.is_object() ? root.find("remote") : root.end();
    if (remote != root.end() && remote->is_object()) {
      auto host = remote->find("host");
      if (host != remote->end() && host->is_string()) base = host->get<std::string>();
    }
  }
  if (base.empty()) base = "file://" + (engine::Resources::Root() / "remote").generic_string();
  if (!base.ends_with('/')) base += '/';
  return base;
}

}  // namespace game
