/*
 * Builds the page for a lost race: a message, the wallet balance, and buttons to retry or go home.
 * A LevelFail component on the root receives the wallet text, while both buttons act on the
 * manager, and only if it still exists when they are tapped.
 */
#include "art/ui/CountUp.hpp"
#include "career/LevelFail.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildLevelFailPage(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& pageRoot = Modal(root, "LevelFail");
  // Hidden before LevelFail is attached, so the component is not added to a visible page whose
  // totalCoinsText is still unset.
  pageRoot.SetActive(false);
  auto* page = pageRoot.AddComponent<LevelFail>();

  engine::GameObject& card =
      Panel(pageRoot, "Card", Place::Centre({940, 700}),
            PanelStyle{.title = "LEVEL FAILED", .titleKey = "level_failed", .header = palette::kRed});
  IconBox(card, "Flag", IconKind::Retry, Place::Centre({110, 110}, {0, 125}), palette::kGold);
  Localize(Body(card, "Message", "So close! Ride it again and take the win.", Place::Centre({800, 70}, {0, 25}), 40),
           "fail_message")
      .color = engine::Color::white();
  engine::Text& wallet = CoinCounter(card, "Wallet", Place::Centre({380, 90}, {20, -80}));
  // The wallet shows a balance the player already holds, so its count is set not to start from
  // zero.
  wallet.gameObject()->AddComponent<CountUp>()->fromZero = false;
  page->totalCoinsText = &wallet;

  const engine::Ref<GameManager> race = &manager;
  Localize(Button(card, "LevelFailRetry", "RETRY", ButtonStyle::Primary, Place::Centre({380, 136}, {-205, -230}),
                  kRaceClick, Call(manager, &GameManager::Reset), IconKind::Retry),
           "retry");
  engine::Button& home = Button(
      card, "LevelFailHome", "HOME", ButtonStyle::Danger, Place::Centre({380, 136}, {205, -230}), kRaceClick,
      [race] {
        if (!race) return;
        // The overlay is looked up at the tap, not captured here, because BuildRaceScreen builds
        // it after this page and the field is not yet filled at this point.
        if (race->loading) race->loading->SetActive(true);  // the menu takes a moment
        race->Home();
      },
      IconKind::Home);
  Localize(home, "home");
  return pageRoot;
}

}  // namespace game
