/*
 * Builds the hidden pause menu with resume, retry and home buttons. The first two go straight to
 * the manager through Call; home needs its own handler because it raises the loading overlay
 * first.
 */
#include "platform/engine/GameObject.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildPausePanel(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& pause = Modal(root, "PausePannel");
  engine::GameObject& card =
      Panel(pause, "Card", Place::Centre({720, 760}), PanelStyle{.title = "PAUSED", .titleKey = "paused"});
  // One size for all three buttons: centres 176 apart (106, -70, -246) less the height of 136
  // leave gaps of 40.
  const engine::Vector2 size{520, 136};
  Localize(Button(card, "Resume", "RESUME", ButtonStyle::Primary, Place::Centre(size, {0, 106}), kRaceClick,
                  Call(manager, &GameManager::Resume), IconKind::Play),
           "resume");
  Localize(Button(card, "Reset", "RETRY", ButtonStyle::Secondary, Place::Centre(size, {0, -70}), kRaceClick,
                  Call(manager, &GameManager::Reset), IconKind::Retry),
           "retry");
  // The menu takes a moment to load: the loading overlay covers the wait.
  engine::Ref<GameManager> target = &manager;
  engine::Button& home = Button(
      card, "Home", "HOME", ButtonStyle::Danger, Place::Centre(size, {0, -246}), kRaceClick,
      [target] {
        if (!target) return;
        // The overlay must come up before Home is called, or the wait would begin uncovered;
        // without an overlay, Home still runs.
        if (target->loading) target->loading->SetActive(true);
        target->Home();
      },
      IconKind::Home);
  Localize(home, "home");
  manager.PausePannel = &pause;
  pause.SetActive(false);
  return pause;
}

}  // namespace game
