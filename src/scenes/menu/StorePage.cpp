/*
 * Builds the coin store: a full-size backdrop, and on it a card with the coin counter, a hint, the
 * free-coin offers and a close button. The Store component gets the counter's text, while a
 * RewardCoinButtons component on the same object is handed to the ladder of offers. The page is
 * returned inactive.
 */
#include "career/RewardCoinButtons.hpp"
#include "career/Store.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

engine::GameObject& BuildStorePage(engine::GameObject& canvasRoot, Store*& page) {
  engine::GameObject& object = Box(canvasRoot, "storePage", Place::Fill());
  page = object.AddComponent<Store>();
  // The store opens over either backdrop or none, so it brings its own.
  ImageBox(object, "Background", Place::Fill(), palette::kInk);

  engine::GameObject& panel =
      Panel(object, "Card", Place::Centre({1500, 860}),
            PanelStyle{.title = "COIN STORE", .titleKey = "coin_store", .header = palette::kOrange});
  page->coinsText = &CoinCounter(panel, "TotalCoins", Place::At({0, 1}, {360, 100}, {40, -kHeaderHeight - 30}));
  Localize(Body(panel, "Hint", "Watch a short video to fill your wallet.",
                Place::At({1, 1}, {900, 100}, {-40, -kHeaderHeight - 30}), 38),
           "store_hint");
  // The component sits on the page object, while the widgets of the ladder go under the card.
  FreeCoinLadder(*object.AddComponent<RewardCoinButtons>(), panel, "StorePack");
  Button(panel, "StoreClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), MenuSounds::Button,
         OnPages(&PageHandler::Close_Store), IconKind::Close);

  object.SetActive(false);
  return object;
}

}  // namespace game
