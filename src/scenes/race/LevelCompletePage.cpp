#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "art/ui/CountUp.hpp"
#include "art/ui/OnShown.hpp"
#include "art/ui/Pulse.hpp"
#include "career/LevelComplete.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/Text.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

namespace game {

using namespace kit;

namespace {

constexpr int kRows = 6;  // the largest race
constexpr float kRowHeight = 62;
constexpr float kRowPitch = 72;
constexpr float kFirstRowY = 165;  // below the table's header line
constexpr float kRowSlide = 900;   // rows wait off to the right of the table and slide in
constexpr int kDoubleRewardId = 3;

std::function<void()> PageCall(LevelComplete& page, void (LevelComplete::*operation)()) {
  engine::Ref<LevelComplete> target = &page;
  return [target, operation] {
    if (LevelComplete* p = target.get()) (p->*operation)();
  };
}

engine::Text* CaptionOf(engine::Button& button) {
  std::vector<engine::Text*> texts;
  button.gameObject()->GetComponentsInChildren(texts, true);
  return texts.empty() ? nullptr : texts.front();
}

// The finisher table: a header line and one row per place, each row a tinted strip with the place and name
// on the left and the finish time on the right.
void BuildFinisherTable(engine::GameObject& card, LevelComplete& page) {
  // An opaque well, so the world behind the translucent card never shows through the names.
  engine::Image& well =
      ImageBox(card, "FinisherTable", Place::Centre({840, 520}, {-360, 45}), engine::Color::Hex(0x0D1730), 22);
  engine::GameObject& table = *well.gameObject();
  table.AddComponent<engine::RectMask2D>();
  Localize(Label(table, "RiderCaption", "RIDER", Place::At({0, 1}, {300, 44}, {24, -8}),
                 TextLook{.size = 32, .color = palette::kIce, .align = engine::TextAnchor::MiddleLeft}),
           "rider");
  Localize(Label(table, "TimeCaption", "TIME", Place::At({1, 1}, {200, 44}, {-24, -8}),
                 TextLook{.size = 32, .color = palette::kIce, .align = engine::TextAnchor::MiddleRight}),
           "time");
  for (int k = 0; k < kRows; ++k) {
    const std::string n = std::to_string(k + 1);
    const float y = kFirstRowY - static_cast<float>(k) * kRowPitch;
    engine::Image& strip = ImageBox(table, "rankRow" + n, Place::Centre({800, kRowHeight}, {kRowSlide, y}),
                                    engine::Color::Hex(0x22365FF0, true), 16);
    strip.borderWidth = 2;
    strip.borderColor = engine::Color{1, 1, 1, 0.12f};
    engine::GameObject& row = *strip.gameObject();
    page.rankNames.emplace_back(&Label(row, "rankNames" + n, "", Place::Fill(24, 0, 240, 0),
                                       TextLook{.size = 38, .align = engine::TextAnchor::MiddleLeft, .shadow = true}));
    page.timeDetails.emplace_back(&Label(
        row, "timeDetails" + n, "", Place::At({1, 0.5f}, {220, kRowHeight}, {-24, 0}),
        TextLook{.size = 36, .color = palette::kGold, .align = engine::TextAnchor::MiddleRight, .shadow = true}));
  }
  auto& hint = Body(card, "completeHelpTxt", "", Place::Centre({820, 104}, {-360, -272}), 34);
  hint.color = palette::kGold;
  page.completeHelpTxt = &hint;
}

// The reward column: what this race paid, the wallet, the duel result and the two video offers.
void BuildRewardColumn(engine::GameObject& card, LevelComplete& page) {
  constexpr float x = 430;
  Localize(Label(card, "RewardCaption", "REWARD", Place::Centre({340, 50}, {x, 305}),
                 TextLook{.size = 40, .color = palette::kIce}),
           "reward");
  IconBox(card, "StarLeft", IconKind::Star, Place::Centre({54, 54}, {x - 200, 305}), palette::kGold);
  IconBox(card, "StarRight", IconKind::Star, Place::Centre({54, 54}, {x + 200, 305}), palette::kGold);

  engine::GameObject& reward = Box(card, "Reward", Place::Centre({580, 120}, {x, 222}));
  IconBox(reward, "CoinIcon", IconKind::Coin, Place::At({0, 0.5f}, {104, 104}, {40, 0}));
  auto& amount = Label(
      reward, "levelRewardTxt", "0", Place::Fill(160, 0, 20, 0),
      TextLook{
          .size = 104, .color = palette::kGold, .outline = 3, .align = engine::TextAnchor::MiddleLeft, .shadow = true});
  amount.gameObject()->AddComponent<CountUp>();
  page.levelRewardTxt = &amount;

  engine::Text& wallet = CoinCounter(card, "Wallet", Place::Centre({380, 84}, {x + 20, 112}));
  wallet.gameObject()->AddComponent<CountUp>()->fromZero = false;
  page.totalCoinsText = &wallet;

  // Two-racer races say who won the duel.
  struct Duel {
    const char* name;
    const char* badge;
    const char* badgeKey;
    const char* caption;
    const char* captionKey;
    engine::Color colour;
  };
  const Duel won{"Playername", "1ST", "place_first", "YOU WON THE DUEL!", "duel_won", palette::kGold};
  const Duel lost{"Otherbikename", "2ND", "place_second", "YOUR RIVAL WON THE DUEL", "duel_lost", palette::kSoftText};
  for (const Duel* duel : {&won, &lost}) {
    auto& badge = Label(card, std::string(duel->name) + "1", duel->badge, Place::Centre({110, 70}, {x - 230, 28}),
                        TextLook{.size = 52, .color = duel->colour, .shadow = true});
    Localize(badge, duel->badgeKey);
    auto& caption = Label(card, std::string(duel->name) + "2", duel->caption, Place::Centre({440, 70}, {x + 60, 28}),
                          TextLook{.size = 38, .color = duel->colour, .align = engine::TextAnchor::MiddleLeft});
    Localize(caption, duel->captionKey);
    auto& slots = duel == &won ? page.Playername : page.Otherbikename;
    slots[0] = &badge;
    slots[1] = &caption;
    badge.gameObject()->SetActive(false);
    caption.gameObject()->SetActive(false);
  }

  // The doubling pays through the rewarded ad whose reward lands on Two_X. The page's other video offers
  // (DoubleScore, WatchVideoButtonClick) ask the policy's callback video, which never plays, so no button
  // offers them.
  engine::Button& twice = Button(
      card, "Two_x", "DOUBLE REWARD", ButtonStyle::Secondary, Place::Centre({580, 124}, {x, -150}), kRaceClick,
      [] {
        RewardManager* rewards = RewardManager::_instance.get();
        AdsManager* ads = AdsManager::Instance();
        if (!rewards || !ads) return;
        rewards->_ID = kDoubleRewardId;
        ads->ShowRewardedAds();
      },
      IconKind::Video);
  Localize(twice, "double_reward_button");
  twice.gameObject()->AddComponent<Pulse>()->scale = 1.05f;
  page.Two_x = &twice;
}

}  // namespace

engine::GameObject& BuildLevelCompletePage(engine::GameObject& root, GameManager& manager) {
  engine::GameObject& pageRoot = Modal(root, "raceCompletePage");
  pageRoot.SetActive(false);  // the finish line opens it
  auto* page = pageRoot.AddComponent<LevelComplete>();
  page->bG = pageRoot.GetComponent<engine::Image>();

  engine::GameObject& card = Panel(
      pageRoot, "completePannel", Place::Centre({1640, 980}),
      PanelStyle{.title = "LEVEL COMPLETE", .titleKey = "level_complete", .header = palette::kGreen, .titleSize = 80});
  page->completePannel = &card;
  BuildFinisherTable(card, *page);
  BuildRewardColumn(card, *page);

  const engine::Ref<GameManager> race = &manager;
  engine::Button& home = Button(
      card, "LoadMainMenu", "HOME", ButtonStyle::Danger, Place::Centre({340, 130}, {-250, -400}), kRaceClick,
      [race, target = engine::Ref<LevelComplete>(page)] {
        if (race && race->loading) race->loading->SetActive(true);  // the menu takes a moment
        if (target) target->LoadMainMenu();
      },
      IconKind::Home);
  Localize(home, "home");
  // The page plays its own click when it leads on. No icon: the caption changes to "RETRY" and stays centred.
  engine::Button& next = Localize(Button(card, "ContinueBtnClick", "CONTINUE", ButtonStyle::Primary,
                                         Place::Centre({520, 130}, {230, -400}), kRaceClick, nullptr),
                                  "continue");
  next.onClick.RemoveAllListeners();
  next.onClick.AddListener(PageCall(*page, &LevelComplete::ContinueBtnClick));
  page->continueBtn = next.gameObject();
  page->continueBtnTxt = CaptionOf(next);

  pageRoot.AddComponent<OnShown>(PageCall(*page, &LevelComplete::TweenInNames));
  manager.raceCompletePage = &pageRoot;
  return pageRoot;
}

}  // namespace game
