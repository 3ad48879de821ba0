/*
 * Looks up the policy address in the settings text and keeps the result for the rest of the run.
 */
#include "startup/PrivacyLink.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {

std::string PrivacyLink::Parse(std::string_view settingsJson) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends at the fallback.
  const auto root = nlohmann::json::parse(settingsJson, nullptr, false);
  if (root.is_object()) {
    const auto privacy = root.find("privacy");
    if (privacy != root.end() && privacy->is_object()) {
      const auto url = privacy->find("policyUrl");
      if (url != privacy->end() && url->is_string() && !url->get<std::string>().empty()) return url->get<std::string>();
    }
  }
  engine::Log::Warning("Privacy settings: no \"privacy\".\"policyUrl\" text in settings.json; {}", kFallback);
  return kFallback;
}

const std::string& PrivacyLink::Current() {
  // The static is initialised on the first call only. A file that cannot be loaded is parsed as
  // empty text, which yields the fallback.
  static const std::string url = [] {
    const auto text = engine::Resources::LoadText("settings.json");
    return Parse(text ? *text : std::string());
  }();
  return url;
}

}  // namespace game
