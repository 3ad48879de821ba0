/*
 * Keeps the chosen language, its two labels and the interface locale in step with a set of
 * toggles. Start attaches the listeners and picks the saved entry or the first one, and later
 * picks arrive through OnToggleChanged. Both paths end in Take, which records the entry and starts
 * ApplyLocale; SaveSelectedLanguage writes out whatever Take recorded last.
 */
#include "language/LanguageSelectionPanel.hpp"

#include "language/LanguagesSelection.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/localization/Localization.hpp"

namespace game {

LanguageSelectionPanel::LanguageSelectionPanel() {
  RegisterInvokable("SaveSelectedLanguage", [this] { SaveSelectedLanguage(); });
}

void LanguageSelectionPanel::Start() {
  for (std::size_t i = 0; i < languageToggles.size(); ++i) {
    engine::Toggle* toggle = languageToggles[i].toggle.get();
    if (!toggle) continue;
    engine::Ref<LanguageSelectionPanel> self = this;
    // The listener keeps the entry's position and not a reference to it, so OnToggleChanged can
    // check it against the list as it is then.
    toggle->onValueChanged.AddListener([self, i](bool isOn) {
      if (LanguageSelectionPanel* panel = self.get()) panel->OnToggleChanged(i, isOn);
    });
  }
  if (engine::Prefs::HasKey(LanguagesSelection::PrefLocaleKey)) {
    selectedLocaleIndex = engine::Prefs::GetInt(LanguagesSelection::PrefLocaleKey, 0);
    for (const LanguageToggle& entry : languageToggles) {
      if (entry.localeIndex != selectedLocaleIndex) continue;
      if (engine::Toggle* toggle = entry.toggle.get()) toggle->SetIsOn(true);
      // Called directly and not left to the listener, so an entry without a toggle is taken too.
      Take(entry);
      return;
    }
    return;
  }
  if (languageToggles.empty()) return;
  const LanguageToggle& first = languageToggles.front();
  if (engine::Toggle* toggle = first.toggle.get()) toggle->SetIsOn(true);
  Take(first);
  // Saving here creates the locale key, so the next start takes the branch above.
  SaveSelectedLanguage();
}

void LanguageSelectionPanel::OnToggleChanged(std::size_t toggleIndex, bool isOn) {
  // A pick in the group also switches the old toggle off. That report is dropped, or it could take
  // the old language back.
  if (!isOn || toggleIndex >= languageToggles.size()) return;
  Take(languageToggles[toggleIndex]);
}

void LanguageSelectionPanel::Take(const LanguageToggle& entry) {
  selectedLanguage = entry.languageName;
  selectedLocaleIndex = entry.localeIndex;
  if (engine::Text* label = selectedLanguageText.get()) label->text = selectedLanguage;
  if (engine::Text* label = selectedLanguageText1.get()) label->text = selectedLanguage;
  // A hidden panel records the choice and updates its labels but starts no routine, so the locale
  // stays as it is.
  if (gameObject()->activeInHierarchy()) StartRoutine(ApplyLocale(selectedLocaleIndex));
}

void LanguageSelectionPanel::SaveSelectedLanguage() {
  engine::Prefs::SetString(LanguagesSelection::PrefLangKey, selectedLanguage);
  engine::Prefs::SetInt(LanguagesSelection::PrefLocaleKey, selectedLocaleIndex);
  engine::Prefs::Save();
}

engine::Routine LanguageSelectionPanel::ApplyLocale(int localeIndex) {
  if (!engine::Localization::IsInitialized()) co_await engine::Localization::WaitForInitialization();
  const auto& locales = engine::Localization::AvailableLocales();
  if (localeIndex < 0 || localeIndex >= static_cast<int>(locales.size())) {
    engine::Log::Warning("Invalid locale index: {}", localeIndex);
    co_return;
  }
  engine::Localization::SetSelectedLocale(localeIndex);
}

}  // namespace game
