#pragma once
// The language list panel, one build for the start-up scene and the menu: a button per available locale
// (named "Language_<code>", showing the language's own name), the highlighted one glowing, its name on the
// card and on the SELECT button ("SelectLanguage").
namespace engine {
class FocusNavigator;
class GameObject;
}  // namespace engine

namespace game {

class LanguagesSelection;
class LanguageSelectionInMain;

enum class LanguagePanelUse {
  StartUp,  // over the start-up backdrop; SELECT saves and goes on to "AdsInitialization"
  Menu,     // a dimmed pop-up with a close button; SELECT saves and closes it
};

// The panel "LanguagePanel" under `canvasRoot`, active; returns its list component (on the panel object).
LanguagesSelection& BuildLanguagePanel(engine::GameObject& canvasRoot, LanguagePanelUse use);

// The menu's language pop-up over `canvasRoot`, hidden, and the keeper "LanguageSelectionInMain" that opens
// and closes it; returns the keeper.
LanguageSelectionInMain& BuildMenuLanguagePanel(engine::GameObject& canvasRoot);

// Keys and gamepad on the panel under `canvasRoot`: the focus starts on SELECT, and in the menu the back
// key closes the panel (not the settings page under it). Register it after the pages it covers.
void AddLanguagePageTo(engine::FocusNavigator& navigator, engine::GameObject& canvasRoot);

}  // namespace game
