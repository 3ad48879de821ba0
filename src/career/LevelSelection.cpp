/*
 * Draws the lock state of the levels for the chosen race size and carries a tap through to the
 * race. OnEnable locks everything, lets CheckLevelImages open what the stored count allows, then
 * pops the images in. SelectLevel holds the tap against the same count and starts loading(), whose
 * countdown loads the race scene; the connecting page opens shortly after, and LoadIngame can
 * reach the scene sooner. ModeSelection::noOfRacers picks the stored count, so it must be set
 * before the page is enabled.
 */
#include "career/LevelSelection.hpp"

#include <algorithm>
#include <string>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "career/GameEnum.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/services/analytics/Analytics.hpp"

namespace game {

namespace {

void ShowChild(engine::GameObject& parent, int index, bool shown) {
  if (index < parent.transform().childCount()) parent.transform().GetChild(index)->gameObject().SetActive(shown);
}

// An unknown size gives 0, and so does an absent key, so SelectLevel then refuses every level.
int Unlocked(ModeSelection::NoOfRacers size) {
  const std::string_view key = LevelSelection::UnlockKey(size);
  return key.empty() ? 0 : engine::Prefs::GetInt(key, 0);
}

}  // namespace

// Invoke finds its target by these names, so each string must match the one passed in
// CheckLevelImages, SelectLevel or LoadIngame.
LevelSelection::LevelSelection() {
  RegisterInvokable("AllImagesScaleOne", [this] { AllImagesScaleOne(); });
  RegisterInvokable("OpenMultiplayerConnectingPage", [this] { OpenMultiplayerConnectingPage(); });
  RegisterInvokable("GoToInGame", [this] { GoToInGame(); });
}

std::string_view LevelSelection::UnlockKey(ModeSelection::NoOfRacers size) {
  switch (size) {
    case ModeSelection::NoOfRacers::two:
      return GameEnum::levelUnlocked_twoPlayers;
    case ModeSelection::NoOfRacers::four:
      return GameEnum::levelUnlocked_fourPlayers;
    case ModeSelection::NoOfRacers::six:
      return GameEnum::levelUnlocked_sixPlayers;
  }
  return {};
}

void LevelSelection::Start() {
  _instance = this;
  if (multiPlayerConnectingPage) multiPlayerConnectingPage->SetActive(false);
}

void LevelSelection::OnEnable() {
  if (PageHandler* pages = PageHandler::_instance.get()) pages->pageType = PageHandler::pageTypeEnum::levelselection;
  // Every level starts locked; the check below opens what the career of this race size has unlocked. The
  // next-level badge goes too, or a badge left from another race size would stay beside the right one.
  for (auto& level : levels)
    if (level) SetBadges(*level, true, false, lockSprite);
  CheckLevelImages();
  UpdateCoinText();
  PopIn();
  if (AdManager* ads = AdManager::_instance.get()) ads->RunActions(PageType::LvlSelection, 1, 0);
}

void LevelSelection::SetBadges(engine::Image& level, bool lockBadge, bool nextBadge, const engine::Sprite& face) {
  ShowChild(*level.gameObject(), 1, lockBadge);
  ShowChild(*level.gameObject(), 2, nextBadge);
  level.sprite = face;
}

void LevelSelection::PopIn() {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    engine::Image* level = levels[i].get();
    if (!level) continue;
    engine::GameObject& object = *level->gameObject();
    // A pop-in cut short by closing the page would otherwise become the size the next one grows to.
    engine::Tween::Stop(object);
    object.transform().localScale = engine::Vector3::one();
    // Images grow from nothing to the full size set just above, each starting 0.1 s after the one
    // before: image 0 waits 0.01 s, image 14 waits 1.41 s.
    engine::Tween::ScaleFrom(object, engine::Axes(0.0f, 0.0f),
                             {.duration = 0.5f,
                              .delay = (static_cast<float>(i) + 0.1f) * 0.1f,
                              .ease = engine::EaseType::easeOutBack,
                              .isLocal = true});
  }
}

void LevelSelection::CheckLevelImages() {
  engine::Log::Info("Images : ");
  const std::string_view key = UnlockKey(ModeSelection::noOfRacers);
  if (!key.empty()) {
    const int unlocked = engine::Prefs::GetInt(key, 0);
    const int count = static_cast<int>(levels.size());
    // The stored count may exceed the number of images, so the smaller one ends the loop. With 4
    // unlocked, indices 0 to 3 (levels 1 to 4) lose both badges.
    for (int i = 0; i < std::min(unlocked, count); ++i)
      if (engine::Image* level = levels[static_cast<std::size_t>(i)].get())
        SetBadges(*level, false, false, unLockSprite);
    // With 30 images and 4 unlocked this is index 4, level 5, which also gets the next-level badge
    // below. With all 30 unlocked it is held at 29, and no badge is set.
    const int firstLocked = std::min(unlocked, count - 1);
    switch (ModeSelection::noOfRacers) {
      case ModeSelection::NoOfRacers::two:
        lockedlevel_twoplayer = firstLocked;
        break;
      case ModeSelection::NoOfRacers::four:
        lockedlevel_fourplayer = firstLocked;
        break;
      case ModeSelection::NoOfRacers::six:
        lockedlevel_sixplayer = firstLocked;
        break;
    }
    if (unlocked >= 0 && unlocked < count)
      if (engine::Image* next = levels[static_cast<std::size_t>(unlocked)].get())
        SetBadges(*next, true, true, lockSprite);
  }
  Invoke("AllImagesScaleOne", 1.5f);
}

void LevelSelection::UpdateCoinText() {
  if (totalCoinText) totalCoinText->text = std::to_string(engine::Prefs::GetInt(GameEnum::totalCoins));
}

// Called 1.5 s after the levels are drawn: image 0 finished growing at 0.51 s, but image 14 grows
// until 1.91 s, so the two need different treatment.
void LevelSelection::AllImagesScaleOne() {
  for (auto& level : levels) {
    if (!level) continue;
    engine::GameObject& object = *level->gameObject();
    // Images still popping in end at their own size; forcing them now would make them jump and pop again.
    if (!engine::Tween::IsTweening(object)) object.transform().localScale = engine::Vector3::one();
  }
}

void LevelSelection::SelectLevel(int currentLevel) {
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(1);
  countdowntime = 1;
  if (AdsManager* ads = AdsManager::Instance()) ads->DestoryBannersmallnew();
  levelNumber = currentLevel;
  engine::Log::Info("level unlocked {0}", engine::Prefs::GetInt(GameEnum::levelUnlocked_twoPlayers));

  const ModeSelection::NoOfRacers size = ModeSelection::noOfRacers;
  // Level numbers start at 1 and the stored count is the highest open one: with 4 unlocked, 1 to 4
  // start a race while 0 and 5 are refused.
  if (levelNumber >= 1 && levelNumber <= Unlocked(size)) {
    // Every race size starts the same way: the overlay counts down into the race, and the lobby may start it
    // sooner once its opponents are in.
    if (loadingpanel) loadingpanel->SetActive(true);
    // Without this, a second tap would leave two countdowns raising the same countdowntime, and
    // the numbers would run too fast.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(loading());
    engine::Log::Info("Level Number : {0}", levelNumber);
    Invoke("OpenMultiplayerConnectingPage", 0.3f);
    if (size == ModeSelection::NoOfRacers::two) {
      engine::Analytics::LogEvent("Level_Selection_no_" + std::to_string(levelNumber));
      engine::Analytics::LogEvent("Level_Selection");
    } else {
      engine::Analytics::LogEvent("Level Selection", "Level No.", std::to_string(levelNumber));
    }
  } else {
    engine::Log::Info(" Level is Locked");
  }
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

engine::Routine LevelSelection::loading() {
  // Shows 1 to 5 for a second each, then leaves at 6 and loads the race about five seconds after
  // the tap. A countdowntime set outside that range ends the count too.
  while (countdowntime >= 1 && countdowntime <= kLastCountdownStep) {
    if (loadingtime) loadingtime->text = std::to_string(countdowntime);
    co_await engine::Wait(1);
    countdowntime += 1;
    engine::Log::Info("mytime_{0}", countdowntime);
  }
  engine::Log::Info("load");
  engine::SceneManager::LoadScene("InGame");
  co_await engine::Wait(2);
  if (loadingpanel) loadingpanel->SetActive(false);
}

void LevelSelection::OpenMultiplayerConnectingPage() {
  if (multiPlayerConnectingPage) multiPlayerConnectingPage->SetActive(true);
}

// The countdown is left running, so the race starts one second after this call or when loading()
// gets there, whichever is sooner.
void LevelSelection::LoadIngame() { Invoke("GoToInGame", 1); }

void LevelSelection::GoToInGame() { engine::SceneManager::LoadScene("InGame"); }

}  // namespace game
