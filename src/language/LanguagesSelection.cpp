/*
 * Runs a list of language buttons from highlight to saved choice. Start and OnLanguageClicked both
 * call SetActive for the glow and the labels, then ApplyLocaleIndex for the interface. activeIndex
 * links a click to a later confirmation: Confirm saves the item it points to, and of the two
 * select buttons only OnSelectClicked then loads the next scene. An item's position in the list
 * and its locale index are separate numbers and must not be mixed.
 */
#include "language/LanguagesSelection.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/services/localization/Localization.hpp"

namespace game {

LanguagesSelection::LanguagesSelection() {
  RegisterInvokable("OnSelectClicked", [this] { OnSelectClicked(); });
  RegisterInvokable("OnSelectClickedMainMenu", [this] { OnSelectClickedMainMenu(); });
}

void LanguagesSelection::Awake() {
  for (LanguageItem& item : languages) {
    engine::GameObject* button = item.languageObject.get();
    if (!button) continue;
    // GetChild(2) needs at least three children; a button with fewer keeps the glowChild it
    // already had.
    if (button->transform().childCount() > 2) {
      engine::GameObject* glow = &button->transform().GetChild(2)->gameObject();
      item.glowChild = glow;
      // The glow must not catch clicks meant for the button, whose own image is made the target
      // below.
      if (auto* image = glow->GetComponent<engine::Image>()) image->raycastTarget = false;
      glow->SetActive(false);
    }
    if (auto* image = button->GetComponent<engine::Image>()) image->raycastTarget = true;
  }
}

void LanguagesSelection::Start() {
  if (engine::Prefs::HasKey(PrefLocaleKey)) {
    const int saved = engine::Prefs::GetInt(PrefLocaleKey, -1);
    for (int i = 0; i < static_cast<int>(languages.size()); ++i) {
      // Compares locale indices, not positions: with items for locales 0, 3 and 5, a saved 3
      // highlights item 1.
      if (languages[static_cast<std::size_t>(i)].localeIndex != saved) continue;
      SetActive(i);
      ApplyLocaleIndex(saved);
      return;
    }
  }
  // Reached without a saved locale or with one that no item holds. Both start on the first item,
  // and nothing is saved until a confirmation.
  if (languages.empty()) {
    SetActive(-1);
    return;
  }
  SetActive(0);
  ApplyLocaleIndex(languages.front().localeIndex);
}

// An index outside the list, such as -1, matches no item, so every glow goes off and both labels
// become empty.
void LanguagesSelection::SetActive(int index) {
  activeIndex = index;
  for (int i = 0; i < static_cast<int>(languages.size()); ++i)
    if (engine::GameObject* glow = languages[static_cast<std::size_t>(i)].glowChild.get()) glow->SetActive(i == index);
  const std::string name = IsItem(index) ? languages[static_cast<std::size_t>(index)].languageName : std::string();
  if (engine::Text* label = selectedLanguageText.get()) label->text = name;
  if (engine::Text* label = selectedLanguageText1.get()) label->text = name;
}

void LanguagesSelection::OnLanguageClicked(int index) {
  if (!IsItem(index)) return;
  SetActive(index);
  ApplyLocaleIndex(languages[static_cast<std::size_t>(index)].localeIndex);
}

bool LanguagesSelection::Confirm() {
  if (!IsItem(activeIndex)) return false;
  const LanguageItem& item = languages[static_cast<std::size_t>(activeIndex)];
  engine::Prefs::SetString(PrefLangKey, item.languageName);
  engine::Prefs::SetInt(PrefLocaleKey, item.localeIndex);
  engine::Prefs::Save();
  engine::Prefs::SetInt(kLanguageSelectedKey, 1);
  if (engine::GameObject* panel = LanguagePanel.get()) panel->SetActive(false);
  return true;
}

void LanguagesSelection::OnSelectClicked() {
  // Without a valid highlight nothing is saved and the player stays on the list.
  if (Confirm()) engine::SceneManager::LoadScene(kNextScene);
}

void LanguagesSelection::OnSelectClickedMainMenu() { Confirm(); }

void LanguagesSelection::ApplyLocaleIndex(int localeIndex) { StartRoutine(ApplyLocaleIndexRoutine(localeIndex)); }

engine::Routine LanguagesSelection::ApplyLocaleIndexRoutine(int localeIndex) {
  // Each request takes the next number and compares it after the wait. If requests 1 and 2 both
  // come before the service is up, the first finds _applyStamp at 2 and stops, so only the second
  // is applied whichever resumes first.
  const int stamp = ++_applyStamp;
  // Once the service is up the request takes effect at once, so a confirmation in the same frame that hides
  // the panel cannot drop it.
  if (!engine::Localization::IsInitialized()) co_await engine::Localization::WaitForInitialization();
  if (stamp != _applyStamp) co_return;
  const auto& locales = engine::Localization::AvailableLocales();
  if (localeIndex < 0 || localeIndex >= static_cast<int>(locales.size())) {
    engine::Log::Warning("[LanguageSelectionPanel] Invalid locale index: {0}", localeIndex);
    co_return;
  }
  // A request for the locale already in use is left out, so it sets off no needless switch.
  if (engine::Localization::SelectedLocaleIndex() != localeIndex) engine::Localization::SetSelectedLocale(localeIndex);
}

}  // namespace game
