#pragma once
// The privacy policy's address, a setting of assets/settings.json ("privacy": {"policyUrl": ...}).
#include <string>
#include <string_view>

namespace game {

class PrivacyLink {
 public:
  static constexpr const char* kFallback = "https://dirtline.example.com/privacy";

  // The address in the settings text; the fallback, with a warning, when it is missing or not text.
  static std::string Parse(std::string_view settingsJson);
  // Read from the settings file once per run.
  static const std::string& Current();
};

}  // namespace game
