#pragma once
// The menu's way into the language list: the settings page's LANGUAGE button opens the panel, whose
// confirmation saves the language and closes it without leaving the menu.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class LanguageSelectionInMain : public engine::Behaviour {
 public:
  static inline engine::Ref<LanguageSelectionInMain> _instance;

  engine::Ref<engine::GameObject> languageSelection;
  engine::Ref<engine::GameObject> countrySelection;
  engine::Ref<engine::GameObject> languageSelectionPanel;

  LanguageSelectionInMain();

  void Awake() override;

  void OpenLanuageSelectionPanel();
  void OpenLanguageSelection();
  void OpenCountrySelection();
  void CloseBothPanel();
  void CloseLanguagePanel();
};

}  // namespace game
