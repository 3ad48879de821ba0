#pragma once
// The pages of the "MainMenu" scene, one builder each. Every builder puts its page under `canvasRoot`,
// named after PageHandler's field for it, inactive, and hands back the page's component for wiring.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Object.hpp"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace game::kit {
struct ClickSound;
}

namespace game {
class ModeSelection;
class LevelSelection;
class Menu;
class PageHandler;
class SettingsHCT;
class Store;
class Upgrade;
class DailyRewardNew;
class spintimer;
class RewardCoinButtons;

// The race-size page under `canvasRoot`, named "modeSelectionPage", inactive; returns its object.
engine::GameObject& BuildModeSelectionPage(engine::GameObject& canvasRoot, ModeSelection*& page);
// The level-selection page, named "levelSelectionPage", inactive; returns its object.
engine::GameObject& BuildLevelSelectionPage(engine::GameObject& canvasRoot, LevelSelection*& page);

// The online lobby on its own canvas, named "multiPlayerConnectingPage", inactive. It outlives the scene once
// shown, so a later menu scene gets the kept page back instead of a new one.
engine::GameObject& BuildLobbyPage(engine::Scene& scene);

// What the garage page drives in the world behind the interface.
struct GarageStage {
  engine::Camera* camera = nullptr;
  engine::GameObject* myCar = nullptr;                 // the stand with the bike on it
  engine::GameObject* bikesParent = nullptr;           // slides in and out
  std::vector<engine::Ref<engine::GameObject>> bikes;  // one per garage bike, in garage order
};

// The main menu, named "menuPage".
engine::GameObject& BuildMainMenuPage(engine::GameObject& canvasRoot, Menu*& page);
// The garage, named "upgradePage".
engine::GameObject& BuildGaragePage(engine::GameObject& canvasRoot, const GarageStage& stage, Upgrade*& page);
// The coin store, named "storePage".
engine::GameObject& BuildStorePage(engine::GameObject& canvasRoot, Store*& page);
// The settings, named "settingsPages".
engine::GameObject& BuildSettingsPage(engine::GameObject& canvasRoot, SettingsHCT*& page);

// The daily reward under an always-shown keeper "DailyRewardNew": returns the panel, "dailyreward".
engine::GameObject& BuildDailyRewardPage(engine::GameObject& canvasRoot, DailyRewardNew*& page);
// The lucky wheel, named "spinner".
engine::GameObject& BuildSpinWheelPage(engine::GameObject& canvasRoot, spintimer*& page);
// The five free-coin buttons, named "freeCoinsStore".
engine::GameObject& BuildFreeCoinsPanel(engine::GameObject& canvasRoot);
// The five video packs of 1,000 to 5,000 coins (reward IDs 4 to 8), unlocked one after another, as cards
// across `panel`; their buttons are named `prefix` 1 to 5. The free-coin panel and the store show the same
// ladder, so a pack watched on one is used on both.
void FreeCoinLadder(RewardCoinButtons& buttons, engine::GameObject& panel, const std::string& prefix);
// The welcome-back bonus of `coins` under its keeper "WelcomBackPanel"; returns the keeper.
engine::GameObject& BuildWelcomeBackPanel(engine::GameObject& canvasRoot, int coins);
// The "coins added" notice, hidden once it wakes.
engine::GameObject& BuildCoinsAddedPopUp(engine::GameObject& canvasRoot);
// The first-run welcome gift of the start-up, hidden once it wakes; its policy opens it.
engine::GameObject& BuildWelcomeGiftPage(engine::GameObject& canvasRoot);

// The promotion of the main menu page (the maker's games, the social pages, the exit button) and the
// promotion pop-ups over every page of the scene: more games, rate, share, exit and the menu ad on top.
void BuildMenuPromotion(engine::GameObject& canvasRoot, engine::GameObject& menuPage);
// The rate and share pop-ups and the "link copied" notice under `root`, their buttons playing `click`.
void BuildRateAndSharePopUps(engine::GameObject& root, kit::ClickSound click);

// The "Store" button left of a page's wallet (top right).
void StoreButton(engine::GameObject& page);
// A button action running a page switch on the live switcher; nothing while there is none.
std::function<void()> OnPages(void (PageHandler::*operation)());
// A button action running `operation` on `component` while it lives, then hiding the objects of `hide`.
template <typename T>
std::function<void()> OnLive(T& component, void (T::*operation)(),
                             std::vector<engine::Ref<engine::GameObject>> hide = {}) {
  engine::Ref<T> target = &component;
  return [target, operation, hide] {
    if (T* t = target.get()) (t->*operation)();
    for (const auto& object : hide)
      if (engine::GameObject* o = object.get()) o->SetActive(false);
  };
}
// Has the live dispatcher store `reward` and ask for a rewarded ad; nothing while there is no dispatcher.
void AskRewardedAd(int reward);

}  // namespace game
