/*
 * Builds the full-screen loading cover with a spinner, a caption and a tip, and leaves it hidden.
 * The home buttons of other race pages switch it on through the manager's loading field just
 * before they leave for the menu.
 */
#include "art/ui/Spin.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildLoadingOverlay(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& loading = Box(root, "loading", Place::Fill());
  // The image goes on the root itself, which fills the canvas, so the cover has no uncovered
  // margin.
  auto* backdrop = loading.AddComponent<engine::Image>(engine::Color::Hex(0x1B2C52));
  backdrop->useGradient = true;
  backdrop->gradientBottom = engine::Color::Hex(0x080E1F);  // catches every tap while loading

  IconBox(loading, "Spinner", IconKind::Spinner, Place::Centre({150, 150}, {0, 80}), palette::kOrange)
      .gameObject()
      ->AddComponent<Spin>();
  Localize(Title(loading, "Caption", "LOADING...", Place::Centre({700, 110}, {0, -80}), 76), "loading");
  Localize(
      Body(loading, "Tip", "Tip: land on both wheels to keep your speed.", Place::Centre({1200, 70}, {0, -190}), 38),
      "loading_tip");
  manager.loading = &loading;
  loading.SetActive(false);
  return loading;
}

}  // namespace game
