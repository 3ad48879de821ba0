/*
 * Builds two short in-race notices, the coin bonus and the resetting banner, both hidden and both
 * given a PopIn. They share no state and are shown separately through their own manager fields.
 * Only the banner's root is returned, so the coin notice is reached through manager.coinScore.
 */
#include "art/ui/PopIn.hpp"
#include "art/ui/Spin.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildRaceNotices(engine::GameObject& root, GameManager& manager) {
  // "+100" just below the coin counter, where the eye already is.
  engine::GameObject& coin = Box(root, "coinScore", Place::At({0, 1}, {210, 80}, {kSafeMargin + 300 + 84, -168}));
  IconBox(coin, "CoinIcon", IconKind::Coin, Place::At({0, 0.5f}, {68, 68}));
  Label(
      coin, "Amount", "+100", Place::Fill(76, 0, 0, 0),
      TextLook{
          .size = 60, .color = palette::kGold, .outline = 3, .align = engine::TextAnchor::MiddleLeft, .shadow = true});
  coin.AddComponent<PopIn>()->duration = 0.15f;
  manager.coinScore = &coin;
  coin.SetActive(false);

  engine::GameObject& resetting = Box(root, "resettingImg", Place::Centre({600, 110}, {0, 300}));
  auto* banner = resetting.AddComponent<engine::Image>(palette::kPanel);
  // Half of the banner's height of 110, which makes its ends fully round; change the two together.
  banner->cornerRadius = 55;
  banner->borderWidth = 4;
  banner->borderColor = palette::kPanelBorder;
  banner->shadowColor = engine::Color{0, 0, 0, 0.35f};
  // Taps pass through the banner's background, so it does not block what lies beneath it.
  banner->raycastTarget = false;
  // Centred makes the icon turn about its own middle instead of the left edge it is placed by. At
  // 240 degrees per second a full turn takes 1.5 seconds.
  IconBox(resetting, "Icon", IconKind::Retry, Place::At({0, 0.5f}, {76, 76}, {30, 0}).Centred(), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>()
      ->degreesPerSecond = 240;
  Localize(
      Label(resetting, "Caption", "RESETTING...", Place::Fill(120, 0, 40, 0), TextLook{.size = 60, .shadow = true}),
      "resetting");
  resetting.AddComponent<PopIn>()->duration = 0.25f;
  manager.resettingImg = &resetting;
  resetting.SetActive(false);
  return resetting;
}

}  // namespace game
