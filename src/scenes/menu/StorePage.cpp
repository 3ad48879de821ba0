#include <array>
#include <string>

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

namespace {

// The free-coin packs, each paid by one rewarded ad through the reward dispatcher.
struct Pack {
  const char* name;
  const char* coins;
  int reward;
};
constexpr std::array<Pack, 3> kPacks{{{"Pack1000", "1,000", 4}, {"Pack2000", "2,000", 5}, {"Pack3000", "3,000", 6}}};

}  // namespace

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
  for (std::size_t i = 0; i < kPacks.size(); ++i) {
    const Pack& pack = kPacks[i];
    const float x = (static_cast<float>(i) - 1.0f) * 460;
    engine::GameObject& card =
        Panel(panel, std::string(pack.name) + "Card", Place::Centre({420, 460}, {x, -110}), PanelStyle{});
    IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {150, 150}, {0, -30}));
    Label(card, "Amount", pack.coins, Place::At({0.5f, 1}, {360, 90}, {0, -190}),
          TextLook{.size = 72, .color = palette::kGold, .shadow = true});
    const int reward = pack.reward;
    Localize(Button(
                 card, pack.name, "WATCH", ButtonStyle::Primary, Place::At({0.5f, 0}, {340, 130}, {0, 30}),
                 MenuSounds::Button, [reward] { AskRewardedAd(reward); }, IconKind::Video),
             "watch");
  }
  Button(panel, "StoreClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), MenuSounds::Button,
         OnPages(&PageHandler::Close_Store), IconKind::Close);

  object.SetActive(false);
  return object;
}

}  // namespace game
