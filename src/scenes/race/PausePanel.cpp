#include "platform/engine/GameObject.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildPausePanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& pause = Modal(root, "PausePannel");
  engine::GameObject& card = Panel(pause, "Card", Place::Centre({720, 760}), PanelStyle{.title = "PAUSED"});
  const engine::Vector2 size{520, 136};
  Button(card, "Resume", "RESUME", ButtonStyle::Primary, Place::Centre(size, {0, 106}), kRaceClick,
         Call(manager, &GameManager::Resume), IconKind::Play);
  Button(card, "Reset", "RETRY", ButtonStyle::Secondary, Place::Centre(size, {0, -70}), kRaceClick,
         Call(manager, &GameManager::Reset), IconKind::Retry);
  // The menu takes a moment to load: the loading overlay covers the wait.
  engine::Ref<GameManager> target = &manager;
  Button(
      card, "Home", "HOME", ButtonStyle::Danger, Place::Centre(size, {0, -246}), kRaceClick,
      [target] {
        if (!target) return;
        if (target->loading) target->loading->SetActive(true);
        target->Home();
      },
      IconKind::Home);
  manager.PausePannel = &pause;
  pause.SetActive(false);
  return pause;
}

}  // namespace game
