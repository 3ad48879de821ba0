/*
 * Copies the saved country's flag picture and tint onto targetRenderer, leaving the surface as it
 * was when any step of the look-up fails.
 */
#include "profile/CountryFlagDisplay.hpp"

#include "platform/engine/Log.hpp"
#include "profile/CountrySelectionPanel.hpp"

namespace game {

void CountryFlagDisplay::OnEnable() { UpdateFlag(); }

void CountryFlagDisplay::UpdateFlag() {
  const std::optional<std::string> country = CountrySelectionPanel::SavedCountry("flag");
  if (!country) return;
  const CountryMaterial* match = FirstFlagOf(countryMaterials, *country);
  // An entry whose material has no picture counts as no match, and a later entry of the same name
  // is not tried.
  if (!match || !match->flagMaterial) {
    engine::Log::Warning("No matching flag material found for country: {0}", *country);
    return;
  }
  if (!targetRenderer) {
    engine::Log::Warning("No flag surface to show the flag of {0} on", *country);
    return;
  }
  targetRenderer->sprite = match->flagMaterial.mainTexture;
  targetRenderer->color = match->flagMaterial.color;
  engine::Log::Info("Flag updated for country: {0}", *country);
}

}  // namespace game
