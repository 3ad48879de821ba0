/*
 * Keeps one highlighted index, activeIndex, and writes it to Prefs with the country's name only
 * when Select is clicked. Awake has to find the glow objects before ApplyGlow can switch them,
 * from Start or from a click. SavedCountry hands the confirmed name to the flag displays.
 */
#include "profile/CountrySelectionPanel.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

void CountrySelectionPanel::Awake() {
  for (CountryItem& item : countries) {
    engine::GameObject* button = item.countryObject.get();
    if (!button) continue;
    engine::Transform& shape = button->transform();
    // GetChild(2) is the third child, so at least three are needed; with fewer, glowChild stays as
    // it was.
    if (shape.childCount() > 2) {
      engine::GameObject* glow = &shape.GetChild(2)->gameObject();
      item.glowChild = glow;
      if (auto* image = glow->GetComponent<engine::Image>()) image->raycastTarget = false;
      glow->SetActive(false);
    }
    if (auto* image = button->GetComponent<engine::Image>()) image->raycastTarget = true;
  }
}

void CountrySelectionPanel::Start() {
  int index = 0;
  if (engine::Prefs::HasKey(PrefKey)) {
    index = engine::Prefs::GetInt(PrefKey, -1);
    // A saved 7 with only five countries falls back to 0, so the first country is highlighted and
    // can be confirmed without clicking any.
    if (index < 0 || index >= static_cast<int>(countries.size())) index = 0;
  }
  activeIndex = index;
  ApplyGlow(index);
}

void CountrySelectionPanel::ApplyGlow(int index) {
  for (std::size_t i = 0; i < countries.size(); ++i)
    if (engine::GameObject* glow = countries[i].glowChild.get()) glow->SetActive(static_cast<int>(i) == index);
}

void CountrySelectionPanel::OnCountryClicked(int index) {
  activeIndex = index;
  ApplyGlow(index);
}

void CountrySelectionPanel::SetActive(int index) { OnCountryClicked(index); }

std::optional<std::string> CountrySelectionPanel::SavedCountry(std::string_view flag) {
  if (engine::Prefs::HasKey(NameKey)) return engine::Prefs::GetString(NameKey);
  engine::Log::Warning("No country saved: the {0} stays as it is", flag);
  return std::nullopt;
}

void CountrySelectionPanel::OnSelectClicked() {
  if (activeIndex < 0 || activeIndex >= static_cast<int>(countries.size())) return;
  engine::Prefs::SetInt(PrefKey, activeIndex);
  const std::string& name = countries[static_cast<std::size_t>(activeIndex)].countryName;
  // The index is already stored by now, so an unnamed country moves the saved highlight but not
  // the flags.
  if (name.empty())
    engine::Log::Warning("Country {0} has no name: the flags keep the last saved one", activeIndex);
  else
    engine::Prefs::SetString(NameKey, name);
  engine::Prefs::Save();
  if (CountryPanel) CountryPanel->SetActive(false);
  if (LanguagePanel) LanguagePanel->SetActive(true);
  // Comes last so that a display refreshed from here finds the new name stored.
  if (onConfirmed) onConfirmed();
}

}  // namespace game
