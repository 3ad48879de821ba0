#pragma once
// A language picker built on toggles (one switched on at a time through their group). Switching a toggle on
// changes the interface language at once; SaveSelectedLanguage keeps it. The very first start without a
// saved language takes the first toggle and saves it.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/Toggle.hpp"

namespace game {

struct LanguageToggle {
  std::string languageName;
  int localeIndex = 0;
  engine::Ref<engine::Toggle> toggle;
};

class LanguageSelectionPanel : public engine::Behaviour {
 public:
  std::vector<LanguageToggle> languageToggles;
  engine::Ref<engine::Text> selectedLanguageText;
  engine::Ref<engine::Text> selectedLanguageText1;
  std::string selectedLanguage;
  int selectedLocaleIndex = 0;

  LanguageSelectionPanel();

  void Start() override;
  void SaveSelectedLanguage();

 private:
  void OnToggleChanged(std::size_t toggleIndex, bool isOn);
  void Take(const LanguageToggle& entry);
  engine::Routine ApplyLocale(int localeIndex);
};

}  // namespace game
