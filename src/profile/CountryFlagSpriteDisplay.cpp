/*
 * Looks up the saved country's sprite and puts it on whichever of the two renderers this object
 * has, leaving the picture as it was when any look-up fails.
 */
#include "profile/CountryFlagSpriteDisplay.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "profile/CountrySelectionPanel.hpp"

namespace game {

void CountryFlagSpriteDisplay::OnEnable() { UpdateFlagSprite(); }

void CountryFlagSpriteDisplay::UpdateFlagSprite() {
  // Both are fetched anew on each call, replacing whatever the fields held; an absent one is
  // skipped below, and if both exist both get the sprite.
  targetSpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  targetImage = gameObject()->GetComponent<engine::Image>();
  const std::optional<std::string> country = CountrySelectionPanel::SavedCountry("flag sprite");
  if (!country) return;
  const CountrySprite* match = FirstFlagOf(countrySprites, *country);
  if (!match || !match->flagSprite) {
    engine::Log::Warning("No matching flag sprite found for country: {0}", *country);
    return;
  }
  if (!targetSpriteRenderer && !targetImage) {
    engine::Log::Warning("No picture renderer to show the flag of {0} in", *country);
    return;
  }
  if (targetSpriteRenderer) targetSpriteRenderer->sprite = match->flagSprite;
  if (targetImage) targetImage->sprite = match->flagSprite;
  engine::Log::Info("Flag sprite updated for country: {0}", *country);
}

}  // namespace game
