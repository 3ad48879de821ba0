/*
 * Decides at start-up whether the player still has to choose a language. Start sets the frame rate
 * and branches on the saved flag kLanguageSelectedKey: without it a panel opens and the player's
 * confirmation leads on, with it LaterRun restores the locale and loads the next scene unaided.
 * ConfirmSettings sets that flag, and so does the confirmation in LanguagesSelection.
 */
#include "language/LanguageSelectionManager.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "language/LanguagesSelection.hpp"
#include "language/PanelSwitch.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/services/localization/Localization.hpp"

namespace game {
namespace {

// What a headless run reports of the start-up: the frame-rate policy and the language in use.
nlohmann::json Report() {
  // With no locale selected the report carries an empty code.
  const engine::Locale* locale = engine::Localization::SelectedLocale();
  return {{"systemMemoryMb", engine::Application::SystemMemorySize()},
          {"targetFrameRate", engine::Application::targetFrameRate()},
          {"vSyncCount", engine::Application::vSyncCount()},
          {"locale", locale ? locale->code : std::string()}};
}

}  // namespace

LanguageSelectionManager::LanguageSelectionManager() {
  RegisterInvokable("OpenLanguageSelection", [this] { OpenLanguageSelection(); });
  RegisterInvokable("OpenCountrySelection", [this] { OpenCountrySelection(); });
  RegisterInvokable("CloseBothPanel", [this] { CloseBothPanel(); });
  RegisterInvokable("ConfirmSettings", [this] { ConfirmSettings(); });
}

int LanguageSelectionManager::FrameRateFor(int systemMemoryMb) {
  // The limit itself counts as enough memory: 4095 MB gives 30 frames a second, 4096 MB gives 60.
  return systemMemoryMb < kLowMemoryMb ? kLowMemoryFrameRate : kFrameRate;
}

void LanguageSelectionManager::ApplyFrameRatePolicy() {
  const int memory = engine::Application::SystemMemorySize();
  engine::Application::SetTargetFrameRate(FrameRateFor(memory));
  engine::Application::SetVSyncCount(0);
  engine::Log::Info("Target frame rate {} ({} MB of memory)", engine::Application::targetFrameRate(), memory);
}

void LanguageSelectionManager::Start() {
  // The function is handed over, not its result, so the values are read when it is called and not
  // here.
  engine::Driver::SetReportSection(std::string(kReportSection), &Report);
  ApplyFrameRatePolicy();
  // The default of -1 stands for a missing key; any other stored value counts as a choice already
  // made.
  if (engine::Prefs::GetInt(LanguagesSelection::kLanguageSelectedKey, -1) == -1) {
    if (countrySelection)
      OpenCountrySelection();
    else
      OpenLanguageSelection();
    StartRoutine(FirstRun());
  } else {
    StartRoutine(LaterRun());
  }
}

// Only waits, first the 6 s and then for the localisation service. It loads no scene, since on
// this branch the player's confirmation does that.
engine::Routine LanguageSelectionManager::FirstRun() {
  co_await engine::Wait(kLaterRunSeconds);
  co_await engine::Localization::WaitForInitialization();
}

engine::Routine LanguageSelectionManager::LaterRun() {
  panels::Show(selectionPanel, false);
  panels::Show(languageSelection, false);
  panels::Show(countrySelection, false);
  co_await engine::Wait(kLaterRunSeconds);
  const int index = engine::Prefs::GetInt(LanguagesSelection::PrefLocaleKey, 0);
  const auto& locales = engine::Localization::AvailableLocales();
  // A negative index, or one past the end such as 10 with ten locales, leaves the current locale
  // in place. The next scene loads either way.
  if (index >= 0 && index < static_cast<int>(locales.size())) {
    engine::Localization::SetSelectedLocale(index);
    engine::Log::Info("Locale set to: {}", locales[static_cast<std::size_t>(index)].identifier);
  }
  engine::SceneManager::LoadScene(LanguagesSelection::kNextScene);
}

void LanguageSelectionManager::OpenLanguageSelection() { panels::ShowOnly(languageSelection, countrySelection); }

void LanguageSelectionManager::OpenCountrySelection() { panels::ShowOnly(countrySelection, languageSelection); }

void LanguageSelectionManager::CloseBothPanel() {
  panels::Show(languageSelection, false);
  panels::Show(countrySelection, false);
}

// Stores only the flag and no locale, so LaterRun falls back to index 0 unless a picker has saved
// one.
void LanguageSelectionManager::ConfirmSettings() {
  engine::Prefs::SetInt(LanguagesSelection::kLanguageSelectedKey, 1);
  engine::SceneManager::LoadScene(LanguagesSelection::kNextScene);
  panels::Show(selectionPanel, false);
}

}  // namespace game
