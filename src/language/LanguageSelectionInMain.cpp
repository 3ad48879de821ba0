/*
 * Shows and hides the menu's language panel and the two lists, language and country. The outer
 * panel and the lists are switched separately: opening the panel leaves the lists as they were,
 * and opening one list hides the other.
 */
#include "language/LanguageSelectionInMain.hpp"

#include "language/PanelSwitch.hpp"
#include "platform/engine/Log.hpp"

namespace game {

LanguageSelectionInMain::LanguageSelectionInMain() {
  // Callers by name depend on these exact strings, spelling included, so renaming a method must
  // leave them alone.
  RegisterInvokable("OpenLanuageSelectionPanel", [this] { OpenLanuageSelectionPanel(); });
  RegisterInvokable("OpenLanguageSelection", [this] { OpenLanguageSelection(); });
  RegisterInvokable("OpenCountrySelection", [this] { OpenCountrySelection(); });
  RegisterInvokable("CloseBothPanel", [this] { CloseBothPanel(); });
  RegisterInvokable("CloseLanguagePanel", [this] { CloseLanguagePanel(); });
}

// The last object to wake replaces an earlier one as the shared instance.
void LanguageSelectionInMain::Awake() { _instance = this; }

void LanguageSelectionInMain::OpenLanuageSelectionPanel() { panels::Show(languageSelectionPanel, true); }

void LanguageSelectionInMain::OpenLanguageSelection() {
  engine::Log::Info("open langu");
  panels::ShowOnly(languageSelection, countrySelection);
}

void LanguageSelectionInMain::OpenCountrySelection() { panels::ShowOnly(countrySelection, languageSelection); }

// Hides the lists but leaves languageSelectionPanel as it is.
void LanguageSelectionInMain::CloseBothPanel() {
  panels::Show(countrySelection, false);
  panels::Show(languageSelection, false);
}

void LanguageSelectionInMain::CloseLanguagePanel() {
  engine::Log::Info("close");
  panels::Show(languageSelectionPanel, false);
}

}  // namespace game
