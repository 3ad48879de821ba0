/*
 * Turns the "policy" object into a PolicySettings and keeps one shared copy. Current() fills that
 * copy on first use, Use() replaces it and Reset() empties it. Current() returns a reference to
 * the shared copy, so don't hold it across Use() or Reset().
 */
#include "ads/PolicySettings.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {

namespace {

// A local static is built on the first call, so it doesn't depend on the order in which other
// statics are set up.
std::optional<PolicySettings>& InUse() {
  static std::optional<PolicySettings> settings;
  return settings;
}

}  // namespace

PolicySettings PolicySettings::Parse(std::string_view json) {
  PolicySettings settings;
  // The false turns exceptions off: bad text gives a discarded value, which is no object, and so
  // ends in the defaults below.
  auto root = nlohmann::json::parse(json, nullptr, false);
  auto policy = root.is_object() ? root.find("policy") : root.end();
  if (policy == root.end() || !policy->is_object()) {
    engine::Log::Warning("Policy settings: no \"policy\" object in settings.json; no social links, category Racing");
    return settings;
  }
  std::string category;
  engine::ReadField(*policy, "gameCategory", category, "Policy settings");
  if (auto named = GameCategoryNamed(category))
    settings.gameCategory = *named;
  else if (!category.empty())
    engine::Log::Warning("Policy settings: \"{}\" is no game category; Racing", category);
  engine::ReadField(*policy, "packageId", settings.packageId, "Policy settings");
  engine::ReadField(*policy, "shareUrl", settings.shareUrl, "Policy settings");
  engine::ReadField(*policy, "youtube", settings.youtube, "Policy settings");
  engine::ReadField(*policy, "twitter", settings.twitter, "Policy settings");
  engine::ReadField(*policy, "facebook", settings.facebook, "Policy settings");
  engine::ReadField(*policy, "instagram", settings.instagram, "Policy settings");
  return settings;
}

const PolicySettings& PolicySettings::Current() {
  auto& settings = InUse();
  if (!settings) {
    auto text = engine::Resources::LoadText("settings.json");
    // When no text comes back, empty text is parsed, which takes the same path as damaged JSON.
    // The resulting defaults are kept, so the file isn't tried again until Reset().
    settings = Parse(text ? *text : std::string());
  }
  return *settings;
}

void PolicySettings::Use(PolicySettings settings) { InUse() = std::move(settings); }

void PolicySettings::Reset() { InUse().reset(); }

}  // namespace game
