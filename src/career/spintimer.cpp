/*
 * Runs the wait between free spins and the panel's buttons around it. onclick uses up the free
 * spin, saves the end of the wait as a date and starts TimerRoutine, which counts down to that
 * date and then opens the spin again; watchtospin ends the wait early. These paths share ispining,
 * which onclick needs to be true. Because OnEnable restarts the countdown from the saved date, the
 * wait also runs while the panel is closed.
 */
#include "career/spintimer.hpp"

#include "ads/AdsManager.hpp"
#include "career/DailyRewardNew.hpp"
#include "career/DateTimeExtension.hpp"
#include "career/SpinWheelManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "ui/TableText.hpp"

namespace game {
namespace {

constexpr std::string_view kBannerOnce = "onlyoncebnnaer";
constexpr std::string_view kCollect = "Collect Reward!!";

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

spintimer::spintimer() {
  RegisterInvokable("panelon", [this] { panelon(); });
  RegisterInvokable("soundmainmenu", [this] { soundmainmenu(); });
  RegisterInvokable("back_btn", [this] { back_btn(); });
  RegisterInvokable("watchtospin", [this] { watchtospin(); });
}

spintimer::~spintimer() = default;

void spintimer::Start() { _instance = this; }

void spintimer::OnEnable() {
  // Set here too: the wheel can report a spin before the panel's first frame has run.
  _instance = this;
  if (PageHandler* pages = PageHandler::_instance.get())
    if (engine::AudioSource* music = pages->menusound.get()) music->Stop();
  if (ispining) Show(watchadforspin, false);
  // The flag is 0 until the first Close sets it to 1, so the back button is hidden only on
  // openings before that.
  if (engine::Prefs::GetInt(kBannerOnce) == 0) Show(backbtn, false);
  StartTimer();
}

void spintimer::OnDisable() {
  if (PageHandler* pages = PageHandler::_instance.get())
    if (engine::AudioSource* music = pages->menusound.get()) music->Play();
}

void spintimer::ShowCollect() {
  ShowTableText(timeText.get(), timeTextFollower_, "collect_reward", std::string(kCollect));
}

void spintimer::StartTimer() {
  // Only the timer starts over: a result on its way still shows.
  StopRoutine(timer_);
  timer_ = StartRoutine(TimerRoutine());
}

// A date already past skips the loop and goes straight to the free-spin state, so the same routine
// serves a fresh panel, a running wait and a finished one.
engine::Routine spintimer::TimerRoutine() {
  auto remaining = DailyRewardNew::SecondsUntil(DateTimeExtension::GetSavedDate());
  if (remaining.count() > 0) {
    Show(spinButton, false);
    Show(watchadforspin, true);
    Show(arrow, false);
    while (remaining.count() > 0) {
      DailyRewardNew::ShowWait(timeText.get(), timeTextFollower_, remaining);
      co_await engine::Wait(1.0f);
      // The rest is worked out again from the saved date instead of counting down by one, so a
      // late tick adds no error.
      remaining = DailyRewardNew::SecondsUntil(DateTimeExtension::GetSavedDate());
    }
  }
  Show(spinButton, true);
  Show(arrow, true);
  Show(watchadforspin, false);
  ShowCollect();
  // The wait is over: the next spin is the free one again and starts a new wait.
  ispining = true;
}

void spintimer::onclick() {
  // Without this check a second click during the wait would save a later date and make the wait
  // longer.
  if (!ispining) return;
  ispining = false;
  Show(spinButton, false);
  Show(watchadforspin, true);
  Show(arrow, false);
  // 1440 minutes put the date 24 hours ahead. It is saved before StartTimer because TimerRoutine
  // takes the remaining time from it.
  DateTimeExtension::SaveDate(datetime::Now() + std::chrono::minutes(kWaitMinutes), DateTimeExtension::kKey);
  StartTimer();
}

void spintimer::panelon() { StartRoutine(ResultRoutine()); }

engine::Routine spintimer::ResultRoutine() {
  co_await engine::Wait(kResultDelay);
  Show(congratspanel, true);
  // The wheel is looked up after the delay, so no pointer to it is held while the routine sleeps.
  if (SpinWheelManager* wheel = SpinWheelManager::instance()) wheel->showresult();
}

// Both ways out of the panel end here. The small banner belongs to the first close only, while the
// interstitial is decided by the remote flag at every close.
void spintimer::Close() {
  if (engine::Prefs::GetInt(kBannerOnce) == 0) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowSmallBanner();
    engine::Prefs::SetInt(kBannerOnce, 1);
  }
  if (SpinWheelManager* wheel = SpinWheelManager::instance()) wheel->sorry = false;
  if (engine::RemoteConfig::GetBool("spinWheel_close_InterAd"))
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void spintimer::soundmainmenu() {
  Close();
  engine::Analytics::LogEvent("spin_close");
}

void spintimer::back_btn() { Close(); }

// Sets by hand the state that TimerRoutine reaches at its end, so the next onclick is accepted and
// starts a full wait of its own.
void spintimer::watchtospin() {
  ispining = true;
  Show(spinButton, true);
  Show(arrow, true);
  Show(watchadforspin, false);
  ShowCollect();
  // If the old date stayed, the next OnEnable would find time remaining and hide the spin button
  // again.
  engine::Prefs::DeleteKey(DateTimeExtension::kKey);
  StopAllRoutines();
}

}  // namespace game
