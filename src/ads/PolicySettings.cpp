#include "ads/PolicySettings.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {

namespace {

std::optional<PolicySettings>& InUse() {
  static std::optional<PolicySettings> settings;
  return settings;
}

void ReadText(const nlohmann::json& policy, const char* key, std::string& out) {
  auto it = policy.find(key);
  if (it == policy.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    engine::Log::Warning("Policy settings: \"{}\" is not text; left empty", key);
}

}  // namespace

PolicySettings PolicySettings::Parse(std::string_view json) {
  PolicySettings settings;
  auto root = nlohmann::json::parse(json, nullptr, false);
  auto policy = root.is_object() ? root.find("policy") : root.end();
  if (policy == root.end() || !policy->is_object()) {
    engine::Log::Warning("Policy settings: no \"policy\" object in settings.json; no social links, category Racing");
    return settings;
  }
  std::string category;
  ReadText(*policy, "gameCategory", category);
  if (auto named = GameCategoryNamed(category))
    settings.gameCategory = *named;
  else if (!category.empty())
    engine::Log::Warning("Policy settings: \"{}\" is no game category; Racing", category);
  ReadText(*policy, "packageId", settings.packageId);
  ReadText(*policy, "shareUrl", settings.shareUrl);
  ReadText(*policy, "youtube", settings.youtube);
  ReadText(*policy, "twitter", settings.twitter);
  ReadText(*policy, "facebook", settings.facebook);
  ReadText(*policy, "instagram", settings.instagram);
  return settings;
}

const PolicySettings& PolicySettings::Current() {
  auto& settings = InUse();
  if (!settings) {
    auto text = engine::Resources::LoadText("settings.json");
    settings = Parse(text ? *text : std::string());
  }
  return *settings;
}

void PolicySettings::Use(PolicySettings settings) { InUse() = std::move(settings); }

void PolicySettings::Reset() { InUse().reset(); }

}  // namespace game
