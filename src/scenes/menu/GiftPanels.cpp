/*
 * Builds four coin pop-ups: free coins for watching videos, the welcome-back bonus, the
 * coins-added message and the welcome gift. Each function creates a modal, adds the component that
 * runs it and stores the widgets that component needs in its fields. They differ in how they are
 * left: the free coins panel and the welcome-back modal are hidden on return, while the other two
 * are returned active. FreeCoinLadder fills a given panel with the row of video packs.
 */
#include <fmt/format.h>

#include <array>
#include <string>

#include "art/ui/RewardArt.hpp"
#include "career/Coinmanager.hpp"
#include "career/CoinsAddedPopUp.hpp"
#include "career/RewardCoinButtons.hpp"
#include "career/WelcomBackPanel.hpp"
#include "career/WelcomeGiftPage.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

// Makes a click handler that just deactivates the object, for panels whose closing needs no
// component. The Ref turns a late click into a no-op if the object is gone.
std::function<void()> Hide(engine::GameObject& object) {
  engine::Ref<engine::GameObject> target = &object;
  return [target] {
    if (engine::GameObject* o = target.get()) o->SetActive(false);
  };
}

}  // namespace

// The caller supplies the component, the panel and a name prefix, so the buttons can have distinct
// names wherever the ladder is placed: "FreeCoins" gives "FreeCoins1" and so on.
void FreeCoinLadder(RewardCoinButtons& buttons, engine::GameObject& panel, const std::string& prefix) {
  for (int i = 0; i < RewardCoinButtons::kButtons; ++i) {
    // Subtracting 2 centres a row of five: x runs from -580 to 580, and 270-wide cards in steps of
    // 290 leave gaps of 20. A different kButtons would put the row off centre.
    const float x = (static_cast<float>(i) - 2.0f) * 290;
    engine::GameObject& card = Panel(panel, fmt::format("Pack{}", i + 1), Place::Centre({270, 440}, {x, -120}),
                                     PanelStyle{.title = "", .popIn = false});
    IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {120, 120}, {0, -30}));
    // This is a caption built from the position, "1,000" for the first card, and the number does
    // not reach the reward call. The amounts paid out must be kept in step with it.
    Label(card, "Amount", fmt::format("{},000", i + 1), Place::At({0.5f, 1}, {240, 80}, {0, -160}),
          TextLook{.size = 60, .color = palette::kGold, .shadow = true});
    // Copied into the handler, so each button keeps its own number: the first asks for
    // kFirstReward and the third for kFirstReward + 2.
    const int reward = RewardCoinButtons::kFirstReward + i;
    buttons.RewardCoinsButtons.emplace_back(
        &Localize(Button(
                      card, fmt::format("{}{}", prefix, i + 1), "WATCH", ButtonStyle::Primary,
                      Place::At({0.5f, 0}, {250, 120}, {0, 30}), MenuSounds::Button,
                      [reward] { AskRewardedAd(reward); }, IconKind::Video),
                  "watch"));
    // Made after the button so that it covers the whole card. RewardCheck and RewardCoinsButtons
    // grow in the same pass, so one index means the same pack in both.
    engine::Image& used = ImageBox(card, "Used", Place::Fill(), palette::kDim, 28);
    IconBox(*used.gameObject(), "Tick", IconKind::None, Place::Centre({130, 130})).sprite = RewardArt::Tick();
    buttons.RewardCheck.emplace_back(used.gameObject());
  }
}

engine::GameObject& BuildFreeCoinsPanel(engine::GameObject& canvasRoot) {
  engine::GameObject& object = Modal(canvasRoot, "freeCoinsStore");
  RewardCoinButtons& buttons = *object.AddComponent<RewardCoinButtons>();
  engine::GameObject& panel =
      Panel(object, "Card", Place::Centre({1560, 820}),
            PanelStyle{.title = "FREE COINS", .titleKey = "free_coins", .header = palette::kGreen});
  // The wallet counter belongs to a Coinmanager on the same object, separate from the component
  // that runs the packs.
  object.AddComponent<Coinmanager>()->coinsText =
      &CoinCounter(panel, "TotalCoins", Place::At({0, 1}, {360, 100}, {40, -kHeaderHeight - 30}));
  Localize(Body(panel, "Hint", "One short video for each pack, one after another.",
                Place::At({1, 1}, {780, 100}, {-200, -kHeaderHeight - 30}), 38),
           "free_coins_hint");
  // The count and the "/5" are separate labels, so the component can rewrite the number alone. The
  // 5 is fixed text and must follow kButtons if that changes.
  buttons.RewardCounterText =
      &Label(panel, "RewardCounterText", "0", Place::At({1, 1}, {90, 100}, {-110, -kHeaderHeight - 30}),
             TextLook{.size = 56, .color = palette::kGold});
  Label(panel, "RewardCounterOf", "/5", Place::At({1, 1}, {90, 100}, {-40, -kHeaderHeight - 30}),
        TextLook{.size = 56, .color = palette::kSoftText});
  FreeCoinLadder(buttons, panel, "FreeCoins");
  // Closing goes through Hide, so it changes nothing but the panel's active state.
  Button(panel, "FreeCoinsClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), MenuSounds::Button,
         Hide(object), IconKind::Close);
  object.SetActive(false);
  return object;
}

// Returns the holder, not the modal. The component sits on the holder, which stays active while
// the modal inside it is hidden, and can show the modal through back.panel.
engine::GameObject& BuildWelcomeBackPanel(engine::GameObject& canvasRoot, int coins) {
  engine::GameObject& holder = Box(canvasRoot, "WelcomBackPanel", Place::Fill());
  WelcomBackPanel& back = *holder.AddComponent<WelcomBackPanel>();
  // The caller decides the bonus. The coinsTxt label below starts empty, so the amount is not
  // written here.
  back.welcomeBackReward = coins;
  engine::GameObject& object = Modal(holder, "welcomeBackPanel");
  engine::GameObject& card =
      Panel(object, "Card", Place::Centre({1000, 700}),
            PanelStyle{.title = "WELCOME BACK!", .titleKey = "welcome_back", .header = palette::kOrange});
  Localize(Body(card, "Desc", "Good to see you again, rider. Here is a bonus for the road.",
                Place::At({0.5f, 1}, {860, 120}, {0, -kHeaderHeight - 20}), 40),
           "welcome_back_desc");
  // The coin and the number stand side by side: the coin ends at x = -85 and the text box begins
  // at -60.
  IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {130, 130}, {-150, -kHeaderHeight - 160}));
  back.coinsTxt = &Label(card, "coinsTxt", "", Place::At({0.5f, 1}, {300, 130}, {90, -kHeaderHeight - 160}),
                         TextLook{.size = 90, .color = palette::kGold, .shadow = true});
  Localize(Button(card, "ClosePanel", "COLLECT", ButtonStyle::Primary, Place::At({0.5f, 0}, {380, 140}, {-210, 40}),
                  MenuSounds::Button, OnLive(back, &WelcomBackPanel::ClosePanel)),
           "collect");
  // This goes to the component's own DoubleReward, unlike the pack buttons, which call
  // AskRewardedAd directly.
  Localize(Button(card, "DoubleReward", "2X", ButtonStyle::Secondary, Place::At({0.5f, 0}, {380, 140}, {210, 40}),
                  MenuSounds::Button, OnLive(back, &WelcomBackPanel::DoubleReward), IconKind::Video),
           "double_short");
  back.panel = &object;
  object.SetActive(false);
  return holder;
}

// The component is on the modal and PopUp refers to the card inside it, so the two can be handled
// separately.
engine::GameObject& BuildCoinsAddedPopUp(engine::GameObject& canvasRoot) {
  engine::GameObject& object = Modal(canvasRoot, "CoinsAddedPopUp");
  CoinsAddedPopUp& popUp = *object.AddComponent<CoinsAddedPopUp>();
  engine::GameObject& card =
      Panel(object, "PopUp", Place::Centre({800, 520}),
            PanelStyle{.title = "COINS ADDED", .titleKey = "coins_added", .header = palette::kGreen});
  popUp.PopUp = &card;
  IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {120, 120}, {0, -kHeaderHeight - 20}));
  popUp.RewardDesc = &Label(card, "RewardDesc", "", Place::At({0.5f, 1}, {700, 90}, {0, -kHeaderHeight - 150}),
                            TextLook{.size = 64, .color = palette::kGold, .shadow = true});
  // Taking the address is valid because Localize returns a reference to the text it was given, not
  // a temporary.
  popUp.Desc = &Localize(Body(card, "Desc", "The coins are in your wallet.",
                              Place::At({0.5f, 1}, {700, 70}, {0, -kHeaderHeight - 240}), 38),
                         "coins_added_desc");
  popUp.CloseBtn =
      &Localize(Button(card, "CoinsAddedClose", "OK", ButtonStyle::Primary, Place::At({0.5f, 0}, {300, 130}, {0, 30}),
                       MenuSounds::Button, OnLive(popUp, &CoinsAddedPopUp::Close)),
                "ok");
  // Stays up until its component wakes, which hides it.
  return object;
}

// Returns the page active, with no hiding step, so whoever calls this must expect it to be
// showing.
engine::GameObject& BuildWelcomeGiftPage(engine::GameObject& canvasRoot) {
  engine::GameObject& object = Modal(canvasRoot, "WelcomeGiftPage");
  WelcomeGiftPage& gift = *object.AddComponent<WelcomeGiftPage>();
  engine::GameObject& card = Panel(
      object, "PopUp", Place::Centre({1000, 800}),
      PanelStyle{.title = "WELCOME GIFT", .titleKey = "welcome_gift", .header = palette::kOrange, .popIn = false});
  gift.PopUp = &card;
  IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {170, 170}, {0, -kHeaderHeight - 30}));
  // The amount is read from the component once, while building. A later change to giftCoins would
  // not reach this label, as no pointer to it is kept.
  Label(card, "Amount", std::to_string(gift.giftCoins), Place::At({0.5f, 1}, {400, 110}, {0, -kHeaderHeight - 210}),
        TextLook{.size = 90, .color = palette::kGold, .shadow = true});
  gift.Desc = &Localize(Body(card, "Desc", "Welcome to Dirtline! Take these coins to start your career.",
                             Place::At({0.5f, 1}, {860, 110}, {0, -kHeaderHeight - 330}), 40),
                        "welcome_gift_desc");
  gift.ClaimBtn =
      &Localize(Button(card, "claimBtnClick", "CLAIM", ButtonStyle::Primary, Place::At({0.5f, 0}, {400, 140}, {0, 40}),
                       MenuSounds::Button, OnLive(gift, &WelcomeGiftPage::claimBtnClick)),
                "claim");
  return object;
}

}  // namespace game
