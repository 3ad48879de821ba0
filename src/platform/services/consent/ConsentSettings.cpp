/*
 * Keeps one process-wide set of consent settings, taken from the "consent" object of
 * settings.json. Current() fills the shared slot on first use by passing the asset text through
 * Parse, Use() replaces the slot's content, and Reset() empties it. Missing or damaged input ends
 * in the defaults plus a warning, so Current() still has a value to return. Nothing here takes a
 * lock.
 */
#include "platform/engine/JsonFields.hpp"
#include "platform/services/consent/ConsentSettings.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace engine {
namespace {

std::optional<ConsentSettings>& InUse() {
  static std::optional<ConsentSettings> settings;
  return settings;
}

}  // namespace

ConsentSettings ConsentSettings::Parse(std::string_view json) {
  ConsentSettings settings;
  // The last argument turns exceptions off: damaged text comes back as a discarded value, which
  // the next check catches.
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("Consent settings: settings.json is damaged; the device counts as outside the EEA");
    return settings;
  }
  auto consent = root.find("consent");
  if (consent == root.end() || !consent->is_object()) {
    Log::Warning("Consent settings: settings.json has no \"consent\" object; the device counts as outside the EEA");
    return settings;
  }
  // Starts at the default, so when the field leaves this text unchanged, neither branch below runs
  // and geography stays NotEEA.
  std::string geography = "notEEA";
  ReadField(*consent, "geography", geography, "Consent settings");
  if (geography == "EEA")
    settings.geography = ConsentGeography::EEA;
  else if (geography != "notEEA")
    Log::Warning("Consent settings: \"geography\" is \"{}\", not \"EEA\" or \"notEEA\"; outside the EEA", geography);
  ReadField(*consent, "deviceId", settings.deviceId, "Consent settings");
  ReadField(*consent, "testDeviceId", settings.testDeviceId, "Consent settings");
  ReadField(*consent, "formAvailable", settings.formAvailable, "Consent settings");
  ReadField(*consent, "failUpdate", settings.failUpdate, "Consent settings");
  ReadField(*consent, "failLoad", settings.failLoad, "Consent settings");
  ReadField(*consent, "failShow", settings.failShow, "Consent settings");
  return settings;
}

ConsentSettings& ConsentSettings::Current() {
  auto& settings = InUse();
  if (!settings) {
    if (auto text = Resources::LoadText("settings.json")) {
      settings = Parse(*text);
    } else {
      Log::Warning("Consent settings: no settings.json; the device counts as outside the EEA");
      settings = ConsentSettings{};
    }
  }
  // The reference points into the shared slot, so changes made through it stay in use. Reset()
  // destroys the object it refers to.
  return *settings;
}

void ConsentSettings::Use(ConsentSettings settings) { InUse() = std::move(settings); }

void ConsentSettings::Reset() { InUse().reset(); }

}  // namespace engine
