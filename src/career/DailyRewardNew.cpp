/*
 * Pays one reward per wait and keeps its state in Prefs: "RewardDay" is the index of the next day
 * to claim, "DailyReward" the kind of the last claim, and the saved date the next claimable
 * moment. Start launches a routine that waits for that moment and then opens the panel. Claim
 * saves a new moment, pays, moves the day on and restarts the routine; the cross uses the two
 * counters to work out what to take back.
 */
#include "career/DailyRewardNew.hpp"

#include <fmt/format.h>

#include "ads/AdsManager.hpp"
#include "career/Store.hpp"
#include "menu/Menu.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "ui/TableText.hpp"

namespace game {
namespace {

constexpr std::string_view kRewardDay = "RewardDay";
constexpr std::string_view kDailyReward = "DailyReward";
constexpr float kProfileCheckSeconds = 0.2f;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// A first run names its rider before anything else is offered.
bool ProfilePageShowing() {
  const Menu* menu = Menu::_instance.get();
  const engine::GameObject* page = menu ? menu->avatarSelectionPage.get() : nullptr;
  return page && page->activeInHierarchy();
}

// A tile without a child at this index is left as it is.
void SetChild(engine::GameObject& tile, int index, bool shown) {
  if (engine::Transform* child = tile.transform().GetChild(index)) child->gameObject().SetActive(shown);
}

}  // namespace

DailyRewardNew::DailyRewardNew() {
  // These names are the strings the actions are invoked by, so their spelling has to stay as it
  // is.
  RegisterInvokable("onCalim", [this] { onCalim(); });
  RegisterInvokable("ClaimAlternate", [this] { ClaimAlternate(); });
  RegisterInvokable("CloseReward", [this] { CloseReward(); });
  RegisterInvokable("closedailyreward", [this] { closedailyreward(); });
  RegisterInvokable("CloseDailyRewardwithoutAD", [this] { CloseDailyRewardwithoutAD(); });
  RegisterInvokable("Advance1day", [this] { Advance1day(); });
}

DailyRewardNew::~DailyRewardNew() = default;

void DailyRewardNew::Awake() { _instance = this; }

void DailyRewardNew::Start() {
  updateUi();
  StartTimer();
}

std::string DailyRewardNew::WaitClock(std::chrono::seconds remaining) {
  // A moment already past shows as 0:0:0. A full wait of 86400 s gives "24:0:0", and 3661 s gives
  // "1:1:1".
  const long long total = remaining.count() < 0 ? 0 : remaining.count();
  return fmt::format("{}:{}:{}", total / 3600, total / 60 % 60, total % 60);
}

void DailyRewardNew::ShowWait(engine::Text* label, engine::Ref<engine::LocalizeStringEvent>& follower,
                              std::chrono::seconds remaining) {
  ShowTableText(label, follower, "wait_for_reward", "Wait For Reward \n{0}", {WaitClock(remaining)});
}

void DailyRewardNew::ShowClaimNow() {
  ShowTableText(timeDues.get(), timeDuesFollower_, "claim_now", "You can Claim Now");
}

std::chrono::seconds DailyRewardNew::SecondsUntil(DateTime moment) {
  // Rounded up, so 0.4 s left still counts as 1 and the wait cannot end before the moment is
  // reached.
  return std::chrono::ceil<std::chrono::seconds>(moment - datetime::Now());
}

int DailyRewardNew::AmountOf(int day, bool doubled) {
  if (day < 0 || day >= kDays) return 0;
  return (doubled ? kDoubledClaim : kClaim)[static_cast<std::size_t>(day)];
}

void DailyRewardNew::updateUi() {
  const int day = engine::Prefs::GetInt(kRewardDay);
  for (std::size_t i = 0; i < daysReward.size(); ++i) {
    engine::GameObject* tile = daysReward[i].get();
    if (!tile) continue;
    const int index = static_cast<int>(i);
    // Both marks are cleared first, so a repeated call leaves nothing from an earlier day. With
    // day 2, tiles 0 and 1 end up claimed, tile 2 is today's and the later ones have no mark; with
    // day 7 all seven count as claimed.
    SetChild(*tile, kTileToday, false);
    SetChild(*tile, kTileClaimed, false);
    if (index <= day) SetChild(*tile, kTileClaimed, true);
    if (index == day) {
      SetChild(*tile, kTileClaimed, false);
      SetChild(*tile, kTileToday, true);
      if (TargetSprite && i < rewardSprite.size()) TargetSprite->sprite = rewardSprite[i];
    }
  }
}

void DailyRewardNew::StartTimer() { StartRoutine(TimerRoutine()); }

engine::Routine DailyRewardNew::TimerRoutine() {
  // With no saved date the load returns the current time, so nothing remains and the claim opens
  // at once.
  auto remaining = SecondsUntil(DateTimeExtension_New::GetSavedDate_New());
  if (remaining.count() > 0) {
    Show(claim, false);
    Show(daily_rewardpannel, false);
    while (remaining.count() > 0) {
      ShowWait(timeDues.get(), timeDuesFollower_, remaining);
      co_await engine::Wait(1.0f);
      // Read afresh on each pass, so the wait follows both the clock and a changed saved date.
      remaining = SecondsUntil(DateTimeExtension_New::GetSavedDate_New());
    }
  }
  while (ProfilePageShowing()) co_await engine::Wait(kProfileCheckSeconds);
  updateUi();
  Show(claim, true);
  // After the seventh claim the stored day is 7, and the panel no longer opens by itself.
  if (engine::Prefs::GetInt(kRewardDay) < kDays) Show(daily_rewardpannel, true);
  ShowClaimNow();
}

void DailyRewardNew::Claim(bool doubled) {
  // The wait runs 24 hours from the claim, not to midnight. It must be saved before StartTimer
  // below, because the routine reads it straight away.
  DateTimeExtension_New::SaveDate_New(datetime::Now() + std::chrono::minutes(kWaitMinutes),
                                      DateTimeExtension_New::kKey);
  const int day = engine::Prefs::GetInt(kRewardDay);
  if (day >= 0 && day < kDays) {
    const int amount = AmountOf(day, doubled);
    Store::AddCoins(amount);
    ShowTableText(rewardText.get(), rewardTextFollower_, "reward_coins", "Congratulations!! \nYou Got {0} Coins",
                  {std::to_string(amount)});
  }
  // A plain claim clears the mark of an earlier doubled one, so the cross never takes back more than was paid.
  engine::Prefs::SetInt(kDailyReward, doubled ? kDoubled : 0);
  // From here on the stored day is one past the day just paid; CloseDailyRewardwithoutAD relies on
  // that to find it again.
  engine::Prefs::SetInt(kRewardDay, day + 1);
  Show(rewardPannel, true);
  engine::Analytics::LogEvent("claim_daily_reward");
  engine::Log::Info("claim_daily_reward");
  // The wait starts over at once: the claim button goes and the panel comes back by itself tomorrow.
  StopAllRoutines();
  // The old routine has been stopped first, otherwise two of them would drive the same label and
  // panels.
  StartTimer();
}

void DailyRewardNew::onCalim() { Claim(false); }

void DailyRewardNew::DailyRewardOnAd() { Claim(true); }

// Pays nothing and leaves the counters alone; it just brings up the result panel.
void DailyRewardNew::ClaimAlternate() { Show(rewardPannel, true); }

void DailyRewardNew::CloseReward() {
  Show(claim, true);
  ShowClaimNow();
  Show(rewardPannel, false);
}

void DailyRewardNew::closedailyreward() {
  if (PageHandler* pages = PageHandler::_instance.get()) pages->SpinOn();
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
  engine::Analytics::LogEvent("close_daily_reward");
  engine::Log::Info("close_daily_reward");
}

void DailyRewardNew::CloseDailyRewardwithoutAD() {
  const int last = engine::Prefs::GetInt(kDailyReward);
  // Claim stored the paid day plus one, so one less is the day to give back. After a doubled claim
  // of index 1 the stored 2 becomes 1, and 2000 coins are taken off.
  const int day = engine::Prefs::GetInt(kRewardDay) - 1;
  engine::Prefs::SetInt(kRewardDay, day);
  const bool doubled = last == kDoubled;
  if (doubled)
    engine::Log::Info("Daily Reward Cross Minus Value with 2x");
  else
    engine::Log::Info("Daily Reward Cross Minus Value with original");
  // AmountOf gives 0 outside the seven days, and then the balance is not touched.
  if (const int amount = AmountOf(day, doubled)) Store::AddCoins(-amount);
  engine::Prefs::SetInt(kDailyReward, kCrossed);
  if (PageHandler* pages = PageHandler::_instance.get()) pages->SpinOn();
  engine::Analytics::LogEvent("close_daily_reward");
  engine::Log::Info("close_daily_reward");
}

void DailyRewardNew::Advance1day() {
  // Without the saved date the wait counts as over, so the restarted routine goes on to open the
  // claim. "RewardDay" itself is not changed here.
  engine::Prefs::DeleteKey(DateTimeExtension_New::kKey);
  StopAllRoutines();
  updateUi();
  StartTimer();
}

}  // namespace game
