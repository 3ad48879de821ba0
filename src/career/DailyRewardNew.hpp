#pragma once
// The seven-day daily reward: one claim a day, day by day, 500 up to 5000 coins (twice that through a
// rewarded ad). The next claimable moment is kept in "SavedDatee"; the panel opens by itself once it has
// passed, at the menu's start or later while the menu stays open, until all seven days are claimed. The
// result panel's cross takes the last claim back.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "career/DateTimeExtension.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/LocalizeStringEvent.hpp"

namespace game {

class DailyRewardNew : public engine::Behaviour {
 public:
  static constexpr int kDays = 7;
  static constexpr std::array<int, kDays> kClaim{500, 1000, 1500, 2000, 2500, 3000, 5000};
  static constexpr std::array<int, kDays> kDoubledClaim{1000, 2000, 3000, 4000, 5000, 6000, 10000};
  static constexpr int kWaitMinutes = 1440;
  // Values of "DailyReward": the last claim was doubled; the result panel was closed with its cross.
  static constexpr int kDoubled = 1, kCrossed = 5;
  static constexpr int kTileToday = 0, kTileClaimed = 4;  // children of a day tile

  static inline engine::Ref<DailyRewardNew> _instance;
  static DailyRewardNew* Instance() { return _instance.get(); }

  std::vector<engine::Ref<engine::GameObject>> daysReward;
  std::vector<engine::Sprite> rewardSprite;  // by day
  engine::Ref<engine::Image> TargetSprite;
  engine::Ref<engine::Text> timeDues;
  engine::Ref<engine::Text> rewardText;
  bool readyToClaim = false;  // not read
  DateTime now{};             // not read
  static constexpr double DailyRewardInterval = 86400.0;
  engine::Ref<engine::GameObject> daily_rewardpannel;
  engine::Ref<engine::GameObject> rewardPannel;
  engine::Ref<engine::GameObject> claim;

  DailyRewardNew();
  ~DailyRewardNew() override;

  void Awake() override;
  void Start() override;

  void updateUi();
  void onCalim();
  virtual void DailyRewardOnAd();
  void ClaimAlternate();
  void CloseReward();
  void closedailyreward();
  void CloseDailyRewardwithoutAD();
  void Advance1day();

  // The hours, minutes and seconds left, unpadded ("5:3:9"): the argument of the wait text's table entry.
  static std::string WaitClock(std::chrono::seconds remaining);
  // Shows the wait on `label` in the selected language, through `follower` (see ShowTableText).
  static void ShowWait(engine::Text* label, engine::Ref<engine::LocalizeStringEvent>& follower,
                       std::chrono::seconds remaining);
  // Whole seconds from now until the saved moment (negative once it has passed).
  static std::chrono::seconds SecondsUntil(DateTime moment);
  // The amount of a day index, or 0 outside the seven days.
  static int AmountOf(int day, bool doubled);

 private:
  void Claim(bool doubled);
  void StartTimer();
  engine::Routine TimerRoutine();
  void ShowClaimNow();

  engine::Ref<engine::LocalizeStringEvent> timeDuesFollower_, rewardTextFollower_;
};

}  // namespace game
