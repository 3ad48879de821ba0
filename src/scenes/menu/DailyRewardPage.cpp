/*
 * Builds the daily reward panel: a row of day tiles, the current prize, the claim buttons and a
 * second pop-up for the claim's result. The widgets are handed to one DailyRewardNew component
 * through its fields, and the buttons call back into it. That component sits on a holder which
 * stays active while both pop-ups are hidden, and the result pop-up is built after the panel so
 * that it lies over it.
 */
#include <fmt/format.h>

#include <string>

#include "art/ui/RewardArt.hpp"
#include "career/DailyRewardNew.hpp"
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

// Passed to AskRewardedAd by the CLAIM 2X button, so it has to match the number under which that
// reward is handled.
constexpr int kDailyDoubleRewardId = 21;
// One tile and its gap make a step of 196, which the row layout below uses.
constexpr float kTileWidth = 180, kTileGap = 16;

// A day: child 0 the "today" frame, 4 the claimed tick over a dimmed face, as the panel expects.
engine::GameObject& DayTile(engine::GameObject& parent, int day, float x) {
  // The day counts from 0 here, while the object name, the caption and the coin picture use day +
  // 1: day 0 gives "Day1". The children must be created in this order (Today, DayNumber, Coins,
  // Amount, Claimed) to keep the frame at index 0 and the tick at index 4.
  engine::Image& face =
      ImageBox(parent, "Day" + std::to_string(day + 1),
               Place::At({0.5f, 1}, {kTileWidth, 250}, {x, -kHeaderHeight - 40}), engine::Color::Hex(0x22345E), 22);
  face.borderWidth = 3;
  face.borderColor = palette::kPanelBorder;
  engine::GameObject& tile = *face.gameObject();
  engine::Image& today = ImageBox(tile, "Today", Place::Fill(-10, -10, -10, -10), engine::Color::clear(), 30);
  today.borderWidth = 8;
  today.borderColor = palette::kGold;
  LocalizeFormat(Label(tile, "DayNumber", fmt::format("DAY {}", day + 1), Place::At({0.5f, 1}, {160, 56}, {0, -10}),
                       TextLook{.size = 38, .color = palette::kSoftText}),
                 "day", {std::to_string(day + 1)});
  engine::Image& pile = ImageBox(tile, "Coins", Place::Centre({130, 130}, {0, 2}), engine::Color::white());
  pile.sprite = RewardArt::CoinPile(day + 1);
  pile.preserveAspect = true;
  // Reads the amount straight from kClaim, which therefore needs an entry for each of the kDays
  // days.
  Label(tile, "Amount", fmt::format("{}", DailyRewardNew::kClaim[static_cast<std::size_t>(day)]),
        Place::At({0.5f, 0}, {160, 56}, {0, 12}), TextLook{.size = 44, .color = palette::kGold, .shadow = true});
  // Added last so that its dim layer covers the picture and the amount as well as the face.
  engine::Image& claimed = ImageBox(tile, "Claimed", Place::Fill(), palette::kDim, 22);
  IconBox(*claimed.gameObject(), "Tick", IconKind::None, Place::Centre({110, 110})).sprite = RewardArt::Tick();
  return tile;
}

}  // namespace

// Hands back two things: the pop-up object as the result and the component through page. The
// component is on the holder, not on the returned object.
engine::GameObject& BuildDailyRewardPage(engine::GameObject& canvasRoot, DailyRewardNew*& page) {
  // The panel's keeper stays up on every page, so the panel can open by itself whichever page is shown.
  engine::GameObject& holder = Box(canvasRoot, "DailyRewardNew", Place::Fill());
  DailyRewardNew& daily = *holder.AddComponent<DailyRewardNew>();
  page = &daily;

  engine::GameObject& object = Modal(holder, "dailyreward");
  engine::GameObject& panel =
      Panel(object, "Card", Place::Centre({1560, 900}),
            PanelStyle{.title = "DAILY REWARD", .titleKey = "daily_reward", .header = palette::kOrange});
  // Three steps left of the middle, which centres a row of seven: tiles run from x = -588 to 588
  // and take 1356 of the card's 1560 units. Another number of days would need another start value
  // to stay centred.
  const float first = -3 * (kTileWidth + kTileGap);
  for (int day = 0; day < DailyRewardNew::kDays; ++day) {
    // Both lists grow once per day in the same pass, so one day index fits the tile and its
    // picture.
    daily.daysReward.emplace_back(&DayTile(panel, day, first + static_cast<float>(day) * (kTileWidth + kTileGap)));
    daily.rewardSprite.push_back(RewardArt::CoinPile(day + 1));
  }

  // Today's prize big on the left, the wait or the buttons on the right.
  engine::Image& target =
      ImageBox(panel, "TargetSprite", Place::At({0, 0}, {300, 300}, {90, 60}), engine::Color::white());
  // No sprite is set yet; the component gets the image through TargetSprite, and a picture put
  // there keeps its proportions.
  target.preserveAspect = true;
  daily.TargetSprite = &target;
  daily.timeDues = &Label(panel, "timeDues", "", Place::At({0, 0}, {620, 150}, {420, 200}),
                          TextLook{.font = engine::FontFace::Body, .size = 50, .color = palette::kSoftText});
  // Both claim buttons share this box, so switching it on or off affects them together. The box
  // ends at 50 + 150 = 200, exactly where the timeDues text begins.
  engine::GameObject& claim = Box(panel, "claim", Place::At({0, 0}, {1000, 150}, {420, 50}));
  daily.claim = &claim;
  Localize(Button(claim, "onCalim", "CLAIM", ButtonStyle::Primary, Place::At({0, 0.5f}, {420, 140}), MenuSounds::Button,
                  OnLive(daily, &DailyRewardNew::onCalim)),
           "claim");
  Localize(Button(
               claim, "ClaimDouble", "CLAIM 2X", ButtonStyle::Secondary, Place::At({0, 0.5f}, {460, 140}, {460, 0}),
               MenuSounds::Button, [] { AskRewardedAd(kDailyDoubleRewardId); }, IconKind::Video),
           "claim_double");
  daily.daily_rewardpannel = &object;

  // The result of a claim, over everything; its cross gives the claim back.
  engine::GameObject& result = Modal(holder, "rewardPannel");
  engine::GameObject& card =
      Panel(result, "Card", Place::Centre({1000, 640}),
            PanelStyle{.title = "DAILY REWARD", .titleKey = "daily_reward", .header = palette::kGreen});
  IconBox(card, "Coin", IconKind::Coin, Place::At({0.5f, 1}, {150, 150}, {0, -kHeaderHeight - 30}));
  daily.rewardText = &Label(card, "rewardText", "", Place::At({0.5f, 1}, {860, 170}, {0, -kHeaderHeight - 190}),
                            TextLook{.size = 54, .color = palette::kGold, .shadow = true});
  // The result's two buttons pass both pop-ups to their handlers, whereas the panel's own cross
  // passes just the panel. The same closedailyreward therefore serves COLLECT and that cross with
  // different lists.
  const std::vector<engine::Ref<engine::GameObject>> panels{&result, &object};
  Localize(Button(card, "closedailyreward", "COLLECT", ButtonStyle::Primary, Place::At({0.5f, 0}, {420, 140}, {0, 40}),
                  MenuSounds::Button, OnLive(daily, &DailyRewardNew::closedailyreward, panels)),
           "collect");
  Button(card, "CloseDailyRewardwithoutAD", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}),
         MenuSounds::Button, OnLive(daily, &DailyRewardNew::CloseDailyRewardwithoutAD, panels), IconKind::Close);
  daily.rewardPannel = &result;

  // Closing the panel without claiming keeps the day for later.
  Button(panel, "DailyRewardClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}),
         MenuSounds::Button, OnLive(daily, &DailyRewardNew::closedailyreward, {&object}), IconKind::Close);

  // Hidden after the wiring is complete; the holder is left active.
  object.SetActive(false);
  result.SetActive(false);
  return object;
}

}  // namespace game
