#pragma once
// The rider profile's pages: the first-run avatar and name page, the country picker (in the menu and in the
// start-up scene, where it hands over to the language panel) and the player's flag on the menu's profile
// card, which opens the picker.
#include <string>
#include <vector>

#include "art/FlagArt.hpp"
#include "profile/CountryFlagSpriteDisplay.hpp"

namespace engine {
class FocusNavigator;
class GameObject;
}  // namespace engine

namespace game {
class AvatarSelection;
class Menu;

// A country of the picker: the name saved as "SelectedCountry", its flag and its caption's string key.
struct CountryInfo {
  std::string name;
  Flag flag;
  std::string key;
};
// The picker's countries in display order; the saved index is a position in this list, so only append.
const std::vector<CountryInfo>& Countries();
// The flag of every country, keyed by its saved name, for the flag displays.
std::vector<CountryFlagSpriteDisplay::CountrySprite> CountryFlagSprites();

// The avatar and name page under `canvasRoot`, named "avatarSelectionPage", inactive (the menu shows it on
// the first run); returns its object and hands back the page's component.
engine::GameObject& BuildAvatarPage(engine::GameObject& canvasRoot, AvatarSelection*& page);

// The country picker under `canvasRoot`, named "countrySelection", inactive: show it to start. Select saves
// the highlighted country, hides the picker and shows `languagePanel` (nothing when it is null).
engine::GameObject& BuildCountryPanel(engine::GameObject& canvasRoot, engine::GameObject* languagePanel);

// The player's flag at the right of the menu's profile card, and the menu's own picker, which that flag
// opens; the picker can be closed without a choice and the flag shows a confirmed choice at once. Returns
// the picker.
engine::GameObject& BuildProfileCountry(engine::GameObject& canvasRoot, Menu& menu);

// Keys and gamepads on the menu's picker while it shows (register it after the pages it covers); the back key
// closes it.
void AddCountryPickerTo(engine::FocusNavigator& navigator, engine::GameObject& countryPicker);

}  // namespace game
