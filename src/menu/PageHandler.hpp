#pragma once
// The menu's page switcher, as far as the career pages reach it: the current page, and the two pages they lead
// to. The switcher with its pages arrives with the menu scene.
#include "platform/engine/Behaviour.hpp"

namespace game {

class PageHandler : public engine::Behaviour {
 public:
  enum pageTypeEnum { menu = 0, settings = 1, upgrade = 2, levelselection = 3, levelcomplete = 4, ingame = 5 };

  static inline engine::Ref<PageHandler> _instance;
  pageTypeEnum pageType = menu;

  void Awake() override { _instance = this; }

  void Open_ModeSelectionPage() {}
  void Open_LevelSelection() {}
};

}  // namespace game
