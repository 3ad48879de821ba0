/*
 * Builds the strip along the top of the race screen: level badge, coin counter and pause button
 * over a gradient shade. The manager receives the level text and the bar itself, while the coin
 * text goes to a scoreupdate component on the counter. BuildRouteBar hangs its map under
 * manager.topBarUI and falls back to the root when that is unset, so this builder has to run
 * before it.
 */
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "race/scoreupdate.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildTopBar(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& bar = Box(root, "topBarUI", Place::TopStrip(230));
  // A faint shade behind the bar keeps its white text readable over a bright sky.
  auto* shade = bar.AddComponent<engine::Image>(engine::Color{0.02f, 0.04f, 0.12f, 0.32f});
  // The shade fades from 0.32 alpha to fully clear, so the strip shows no hard lower edge.
  shade->useGradient = true;
  shade->gradientBottom = engine::Color{0.02f, 0.04f, 0.12f, 0};
  shade->raycastTarget = false;

  constexpr float kBadgeHeight = 120;
  engine::GameObject& badge =
      Box(bar, "LevelBadge", Place::At({0, 1}, {300, kBadgeHeight}, {kSafeMargin, -kSafeMargin}));
  auto* badgeBody = badge.AddComponent<engine::Image>(palette::kPanel);
  badgeBody->cornerRadius = 28;
  badgeBody->borderWidth = 4;
  badgeBody->borderColor = palette::kPanelBorder;
  badgeBody->raycastTarget = false;
  Localize(Label(badge, "LevelCaption", "LEVEL", Place::At({0, 0.5f}, {165, 60}, {26, -2}),
                 TextLook{.size = 42, .color = palette::kIce, .align = engine::TextAnchor::MiddleLeft}),
           "level_caption");
  manager.Levelnumber = &Label(badge, "Levelnumber", "1", Place::At({1, 0.5f}, {120, 100}, {-28, -2}),
                               TextLook{.size = 80, .align = engine::TextAnchor::MiddleRight, .shadow = true});

  // The offset clears the badge's width of 300 plus a gap of 64. Dropping the counter by 10
  // centres its height of 100 on the badge's 120.
  engine::Text& coinText =
      CoinCounter(bar, "CoinCounter", Place::At({0, 1}, {310, 100}, {kSafeMargin + 300 + 64, -kSafeMargin - 10}));
  coinText.gameObject()->parentObject()->AddComponent<scoreupdate>()->CoinText = &coinText;

  Button(bar, "Pausefunc", "", ButtonStyle::Icon, Place::At({1, 1}, {128, 128}, {-kSafeMargin, -kSafeMargin}),
         kRaceClick, Call(manager, &GameManager::Pausefunc), IconKind::Pause);

  // Stored last, once the level text and the coin counter are in place.
  manager.topBarUI = &bar;
  return bar;
}

}  // namespace game
