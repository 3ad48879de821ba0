#include "language/LanguageSelectionInMain.hpp"

#include "platform/engine/Log.hpp"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

LanguageSelectionInMain::LanguageSelectionInMain() {
  RegisterInvokable("OpenLanuageSelectionPanel", [this] { OpenLanuageSelectionPanel(); });
  RegisterInvokable("OpenLanguageSelection", [this] { OpenLanguageSelection(); });
  RegisterInvokable("OpenCountrySelection", [this] { OpenCountrySelection(); });
  RegisterInvokable("CloseBothPanel", [this] { CloseBothPanel(); });
  RegisterInvokable("CloseLanguagePanel", [this] { CloseLanguagePanel(); });
}

void LanguageSelectionInMain::Awake() { _instance = this; }

void LanguageSelectionInMain::OpenLanuageSelectionPanel() { Show(languageSelectionPanel, true); }

void LanguageSelectionInMain::OpenLanguageSelection() {
  engine::Log::Info("open langu");
  Show(languageSelection, true);
  Show(countrySelection, false);
}

void LanguageSelectionInMain::OpenCountrySelection() {
  Show(countrySelection, true);
  Show(languageSelection, false);
}

void LanguageSelectionInMain::CloseBothPanel() {
  Show(countrySelection, false);
  Show(languageSelection, false);
}

void LanguageSelectionInMain::CloseLanguagePanel() {
  engine::Log::Info("close");
  Show(languageSelectionPanel, false);
}

}  // namespace game
