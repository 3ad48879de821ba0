#include "profile/CountryFlagSpriteDisplay.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "profile/CountrySelectionPanel.hpp"

namespace game {

void CountryFlagSpriteDisplay::OnEnable() { UpdateFlagSprite(); }

void CountryFlagSpriteDisplay::UpdateFlagSprite() {
  targetSpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  targetImage = gameObject()->GetComponent<engine::Image>();
  if (!engine::Prefs::HasKey(CountrySelectionPanel::NameKey)) {
    engine::Log::Warning("No country saved: the flag sprite stays as it is");
    return;
  }
  const std::string country = engine::Prefs::GetString(CountrySelectionPanel::NameKey);
  const CountrySprite* match = nullptr;
  for (const CountrySprite& entry : countrySprites)
    if (entry.countryName == country) {
      match = &entry;
      break;
    }
  if (!match || !match->flagSprite) {
    engine::Log::Warning("No matching flag sprite found for country: {0}", country);
    return;
  }
  if (!targetSpriteRenderer && !targetImage) {
    engine::Log::Warning("No picture renderer to show the flag of {0} in", country);
    return;
  }
  if (targetSpriteRenderer) targetSpriteRenderer->sprite = match->flagSprite;
  if (targetImage) targetImage->sprite = match->flagSprite;
  engine::Log::Info("Flag sprite updated for country: {0}", country);
}

}  // namespace game
