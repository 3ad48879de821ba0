/*
 * Switches the menu scene's pages by handing a row of on, off and keep values to Apply. Awake
 * writes the first-run keys, publishes _instance and then opens the first page; that order matters
 * because a page being enabled may write its type back through _instance. Close_Store later reads
 * that type to choose where to return.
 */
#include "menu/PageHandler.hpp"

#include <utility>

#include "ads/AdsManager.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "promo/ExitPopUp.hpp"

namespace game {
namespace {

// Short names that keep the rows passed to Apply readable as a table.
constexpr auto on = PageHandler::Shown::on;
constexpr auto off = PageHandler::Shown::off;
constexpr auto keep = PageHandler::Shown::keep;

}  // namespace

std::string_view PageHandler::PageTypeName(pageTypeEnum type) {
  switch (type) {
    case pageTypeEnum::menu:
      return "menu";
    case pageTypeEnum::settings:
      return "settings";
    case pageTypeEnum::upgrade:
      return "upgrade";
    case pageTypeEnum::levelselection:
      return "levelselection";
    case pageTypeEnum::levelcomplete:
      return "levelcomplete";
    case pageTypeEnum::ingame:
      return "ingame";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

PageHandler::PageHandler() {
  // Registered by name so that Invoke can call these methods later; renaming a string breaks
  // callers that use it.
  RegisterInvokable("SpinOn", [this] { SpinOn(); });
  RegisterInvokable("levelbackAD", [this] { levelbackAD(); });
}

void PageHandler::Awake() {
  SetFirstRunKeys();
  _instance = this;
  OpenFirstPage();
}

void PageHandler::Start() {
  // Open_Menu has already started the music on the normal path, but a return from a race opens
  // level selection, which starts none. This call covers that case.
  PlayMenuMusic();
  engine::Log::Info("PageHandlerStart");
}

void PageHandler::SetFirstRunKeys() { GameEnum::SetFirstRunKeys(); }

void PageHandler::OpenFirstPage() {
  // Both flags are static and so outlive the scene. They are cleared below once used, so that the
  // next load without a new race result opens the main menu.
  if (!LevelComplete::isLevelComplete && !LevelFail::isLevelFail) {
    Open_Menu();
    return;
  }
  Open_LevelSelection();
  LevelComplete::isLevelComplete = false;
  LevelFail::isLevelFail = false;
}

void PageHandler::Show(const engine::Ref<engine::GameObject>& page, bool shown) {
  if (engine::GameObject* object = page.get()) object->SetActive(shown);
}

void PageHandler::ShowInterstitial() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void PageHandler::PlayMenuMusic() {
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(MenuSounds::BG);
}

void PageHandler::Apply(const Look& look) {
  // Pairs each field of Look with its object. Pointers avoid copying the references, and a new
  // page needs an entry both here and in Look.
  const std::pair<Shown, const engine::Ref<engine::GameObject>*> objects[] = {
      {look.menu, &menuPage},
      {look.upgrade, &upgradePage},
      {look.levelSelection, &levelSelectionPage},
      {look.store, &storePage},
      {look.settings, &settingsPages},
      {look.modeSelection, &modeSelectionPage},
      {look.menuBackdrop, &menuEnvironment},
      {look.upgradeBackdrop, &upgradeEnvironment},
  };
  // Everything is hidden before anything shows: the opening page sets pageType after the closing ones are
  // gone, so its value is the one that stays.
  for (auto& [shown, object] : objects)
    if (shown == Shown::off) Show(*object, false);
  // Entries marked keep match neither loop, so those objects stay as they were.
  for (auto& [shown, object] : objects)
    if (shown == Shown::on) Show(*object, true);
}

// The columns: menu, garage, level selection, store, settings, race size, menu backdrop, garage backdrop.

void PageHandler::Open_Menu() {
  // Look is filled by position, so the values must follow the column order noted above; swapping
  // two would still compile and show the wrong page.
  Apply({on, off, off, off, off, off, on, off});
  PlayMenuMusic();
}

void PageHandler::Open_Upgrade() {
  Apply({off, on, off, off, off, off, off, on});
  engine::Log::Info("show upgrade ");
}

void PageHandler::Open_ModeSelectionPage() { Apply({off, off, off, off, off, on, keep, off}); }

void PageHandler::Open_LevelSelection() { Apply({off, off, on, off, off, off, keep, off}); }

void PageHandler::Open_Store() { Apply({off, off, off, on, off, off, keep, off}); }

// Both backdrops are kept, so settings appear in front of whichever one was showing.
void PageHandler::Open_Settings() { Apply({off, off, off, off, on, off, keep, keep}); }

// Returns to the main menu whichever page was open before. Garage and level selection can be kept
// because Open_Settings has already hidden them.
void PageHandler::Close_Settings() { Apply({on, keep, keep, off, off, keep, keep, keep}); }

void PageHandler::Close_Store() {
  // Opening the store leaves pageType alone in this class, so it still names the page to go back
  // to.
  engine::Log::Info("currentPage___{0}", PageTypeName(pageType));
  // Each test reads pageType afresh: the page a step opens sets it.
  if (pageType == pageTypeEnum::upgrade) {
    engine::Log::Info("Upgrade");
    Open_Upgrade();
  }
  if (pageType == pageTypeEnum::levelselection) {
    engine::Log::Info("levelselection");
    Open_LevelSelection();
  }
  if (pageType == pageTypeEnum::settings) {
    engine::Log::Info("settings");
    Open_Settings();
  }
  if (pageType == pageTypeEnum::menu) {
    engine::Log::Info("menu");
    Open_Menu();
  }
}

void PageHandler::UpgradeBack() {
  Apply({on, off, off, off, off, off, keep, off});
  ShowInterstitial();
}

void PageHandler::ModeBack() { Apply({off, on, off, off, off, off, keep, on}); }

void PageHandler::LevelBack() {
  Apply({off, off, off, off, off, on, keep, off});
  ShowInterstitial();
}

void PageHandler::SpinOn() {
  // The first call shows the panel and stores 1; later calls find 1 and hide it.
  if (engine::Prefs::GetInt("spinner") == 0) {
    Show(spinner, true);
    engine::Prefs::SetInt("spinner", 1);
  } else {
    Show(spinner, false);
  }
}

void PageHandler::levelbackAD() { ShowInterstitial(); }

void PageHandler::MenuBackKey() {
  if (ExitPopUp* exit = ExitPopUp::instance.get()) exit->BackKeyDown();
}

void PageHandler::AddPagesTo(engine::FocusNavigator& navigator) {
  // The back actions hold this reference instead of a bare this, and test it when the key is
  // pressed, in case the handler is gone by then.
  const engine::Ref<PageHandler> self = this;
  // Registers one page. An unset page is skipped, and a null back pointer registers the page
  // without a back action.
  auto page = [&](const engine::Ref<engine::GameObject>& root, void (PageHandler::*back)()) {
    engine::GameObject* object = root.get();
    if (!object) return;
    if (!back) {
      navigator.AddPage(*object);
      return;
    }
    // self and back are captured by value because the action runs after this function has
    // returned.
    navigator.AddPage(*object, [self, back] {
      if (PageHandler* handler = self.get()) (handler->*back)();
    });
  };
  // The order of these calls is the stacking order, so a panel that covers others has to come
  // after them.
  page(menuPage, &PageHandler::MenuBackKey);
  page(upgradePage, &PageHandler::UpgradeBack);
  page(modeSelectionPage, &PageHandler::ModeBack);
  page(levelSelectionPage, &PageHandler::LevelBack);
  page(settingsPages, &PageHandler::Close_Settings);
  page(storePage, &PageHandler::Close_Store);
  page(dailyreward, nullptr);
  page(spinner, nullptr);
}

}  // namespace game
