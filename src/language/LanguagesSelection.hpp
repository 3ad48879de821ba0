#pragma once
// The language list panel of the start-up scene and the menu: a button per language, the highlighted one
// glowing and named in two labels. A click switches the interface language at once; only a confirmation
// saves it. Locale requests wait for the localisation service, and only the newest pending one is applied.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

struct LanguageItem {
  std::string languageName;
  int localeIndex = 0;  // position in the localisation service's available locales
  engine::Ref<engine::GameObject> languageObject;
  engine::Ref<engine::GameObject> glowChild;  // the button's third child, found when the panel wakes
};

class LanguagesSelection : public engine::Behaviour {
 public:
  static constexpr std::string_view PrefLangKey = "SelectedLanguage";
  static constexpr std::string_view PrefLocaleKey = "SelectedLocaleIndex";
  static constexpr std::string_view kLanguageSelectedKey = "LanguageSelected";
  static constexpr const char* kNextScene = "AdsInitialization";

  std::vector<LanguageItem> languages;
  engine::Ref<engine::Text> selectedLanguageText;
  engine::Ref<engine::Text> selectedLanguageText1;
  int activeIndex = -1;
  engine::Ref<engine::GameObject> LanguagePanel;

  LanguagesSelection();

  void Awake() override;
  void Start() override;

  void OnLanguageClicked(int index);
  void OnSelectClicked();
  void OnSelectClickedMainMenu();
  void SetActive(int index);

  int applyStamp() const { return _applyStamp; }

 private:
  bool IsItem(int index) const { return index >= 0 && index < static_cast<int>(languages.size()); }
  void ApplyLocaleIndex(int localeIndex);
  engine::Routine ApplyLocaleIndexRoutine(int localeIndex);
  // Saves the highlighted language and hides the panel; false when nothing valid is highlighted.
  bool Confirm();

  int _applyStamp = 0;
};

}  // namespace game
