#pragma once
// The menu scene's page switcher: every menu page and the two backdrops sit in the scene at once and this
// shows one page at a time. It writes the first-run progress keys, opens the scene on level selection when
// the player comes back from a finished or failed race (else on the main menu), and remembers in pageType
// which page was opened last, so the coin store can return there.
#include <memory>
#include <string_view>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace engine {
class FocusNavigator;
}

namespace game {

class PageHandler : public engine::Behaviour {
 public:
  // Set by each page as it opens: the main menu, settings, the garage and level selection. The last two are
  // never set.
  enum class pageTypeEnum { menu = 0, settings = 1, upgrade = 2, levelselection = 3, levelcomplete = 4, ingame = 5 };
  static std::string_view PageTypeName(pageTypeEnum type);

  static inline engine::Ref<PageHandler> _instance;
  static inline bool isGameManager = false;  // not read

  pageTypeEnum pageType = pageTypeEnum::menu;
  engine::Ref<engine::GameObject> menuPage;
  engine::Ref<engine::GameObject> upgradePage;  // the garage
  engine::Ref<engine::GameObject> levelSelectionPage;
  engine::Ref<engine::GameObject> storePage;
  engine::Ref<engine::GameObject> settingsPages;
  engine::Ref<engine::GameObject> modeSelectionPage;  // the race size
  engine::Ref<engine::GameObject> menuEnvironment;
  engine::Ref<engine::GameObject> upgradeEnvironment;  // the garage backdrop
  engine::Ref<engine::GameObject> spinner;             // the lucky-spin panel
  engine::Ref<engine::GameObject> dailyreward;
  std::shared_ptr<engine::AudioClip> MenuSound;  // not played
  engine::Ref<engine::AudioSource> menusound;    // the menu music, paused by the lucky-spin panel

  // What a page operation does to each page and backdrop.
  enum class Shown { on, off, keep };
  struct Look {
    Shown menu, upgrade, levelSelection, store, settings, modeSelection, menuBackdrop, upgradeBackdrop;
  };

  PageHandler();

  void Awake() override;
  void Start() override;

  void SetFirstRunKeys();

  void Open_Menu();
  void Open_Upgrade();
  void Open_ModeSelectionPage();
  void Open_LevelSelection();
  void Open_Store();
  void Open_Settings();
  void Close_Settings();
  void Close_Store();
  void UpgradeBack();  // garage -> main menu
  void ModeBack();     // race size -> garage
  void LevelBack();    // level selection -> race size

  // When the daily-reward panel closes: the lucky spin opens by itself the first time only.
  void SpinOn();
  void levelbackAD();

  // Registers the pages with the canvas's key navigation in stacking order, each page's back key going to
  // its back operation (on the main menu, to the exit pop-up). The daily-reward and spin panels and the
  // profile page cover the pages while they are up.
  void AddPagesTo(engine::FocusNavigator& navigator);
  // The back key on the main menu.
  void MenuBackKey();

 private:
  void Apply(const Look& look);
  // Shows or hides when the page is wired; a missing page is left out.
  static void Show(const engine::Ref<engine::GameObject>& page, bool shown);
  static void ShowInterstitial();
  void PlayMenuMusic();
  void OpenFirstPage();
};

}  // namespace game
