/*
 * Keeps a drop-down connected to the localisation service while the picker is enabled. OnEnable
 * starts Connect, which shows the saved index and then adds a listener; a pick reaches
 * OnLanguageSelected, which switches the locale first and stores the index only if that worked.
 * OnDisable takes the listener off.
 */
#include "language/ChangeLanguage.hpp"

#include "language/LanguagesSelection.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/localization/Localization.hpp"

namespace game {

void ChangeLanguage::OnEnable() { StartRoutine(Connect()); }

void ChangeLanguage::OnDisable() { Disconnect(); }

engine::Routine ChangeLanguage::Connect() {
  if (!engine::Localization::IsInitialized()) co_await engine::Localization::WaitForInitialization();
  engine::Dropdown* dropdown = languageDropdown.get();
  if (!dropdown) co_return;
  // A listener from an earlier Connect may still be attached at this point, and showing the saved
  // choice must not count as a pick.
  dropdown->SetValueWithoutNotify(engine::Prefs::GetInt(LanguagesSelection::PrefLocaleKey, 0));
  Disconnect();
  // The lambda tests this reference on each call, so a pick that arrives after the picker is gone
  // does nothing.
  engine::Ref<ChangeLanguage> self = this;
  listener_ = dropdown->onValueChanged.AddListener([self](int index) {
    if (ChangeLanguage* picker = self.get()) picker->OnLanguageSelected(index);
  });
}

void ChangeLanguage::Disconnect() {
  if (!listener_) return;
  if (engine::Dropdown* dropdown = languageDropdown.get()) dropdown->onValueChanged.RemoveListener(*listener_);
  listener_.reset();
}

void ChangeLanguage::OnLanguageSelected(int index) {
  // The options match the locales one to one; a list that does not still must not switch to nothing.
  if (!engine::Localization::SetSelectedLocale(index)) return;
  engine::Prefs::SetInt(LanguagesSelection::PrefLocaleKey, index);
  engine::Log::Info("Language set to: {}", engine::Localization::SelectedLocale()->code);
}

}  // namespace game
