#include "profile/CountryFlagDisplay.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "profile/CountrySelectionPanel.hpp"

namespace game {

void CountryFlagDisplay::OnEnable() { UpdateFlag(); }

void CountryFlagDisplay::UpdateFlag() {
  if (!engine::Prefs::HasKey(CountrySelectionPanel::NameKey)) {
    engine::Log::Warning("No country saved: the flag stays as it is");
    return;
  }
  const std::string country = engine::Prefs::GetString(CountrySelectionPanel::NameKey);
  const CountryMaterial* match = nullptr;
  for (const CountryMaterial& entry : countryMaterials)
    if (entry.countryName == country) {
      match = &entry;
      break;
    }
  if (!match || !match->flagMaterial) {
    engine::Log::Warning("No matching flag material found for country: {0}", country);
    return;
  }
  if (!targetRenderer) {
    engine::Log::Warning("No flag surface to show the flag of {0} on", country);
    return;
  }
  targetRenderer->sprite = match->flagMaterial.mainTexture;
  targetRenderer->color = match->flagMaterial.color;
  engine::Log::Info("Flag updated for country: {0}", country);
}

}  // namespace game
