/*
 * Runs a race scene from set-up to leaving it. Awake takes over the menu's choices and starts the
 * music; Start goes on to AfterSnowLevelCheck, or on every third level first waits at the snow
 * panel. That step shows the level and the player's bike, books the computer riders and, except on
 * level 1, starts the countdown, which ends in RaceManager::StartRace. Choices arrive through
 * static fields of the career and menu classes, and coins are kept in Prefs. The other methods
 * answer buttons and race events such as pause, retry, coins, stunts and the end of the race.
 */
#include "race/GameManager.hpp"

#include <algorithm>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "career/Counters.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "career/RewardManager.hpp"
#include "career/Upgrade.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/BGSoundManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/anim/Animator.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "profile/Multiplayerpage.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"
#include "race/SlotsHolder.hpp"
#include "race/SmoothFollow.hpp"
#include "race/StuntController.hpp"
#include "ui/TableText.hpp"

namespace game {

using engine::Ref;

// Both methods are booked by name through Invoke, so these strings must stay equal to the ones
// used there.
GameManager::GameManager() {
  RegisterInvokable("EngagingVoiceLines", [this] { EngagingVoiceLines(); });
  RegisterInvokable("GenerateAiBike", [this] { GenerateAiBike(); });
}

void GameManager::SetShown(const Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Switches the whole object the source sits on, not just the source; the countdown, coin and start
// sounds are all turned on this way.
void GameManager::SetShown(const Ref<engine::AudioSource>& source, bool shown) {
  if (source) source->gameObject()->SetActive(shown);
}

void GameManager::ShowInterstitialIf(const char* remoteSwitch, bool logRemote) {
  if (!engine::RemoteConfig::GetBool(remoteSwitch)) return;
  if (logRemote) engine::Log::Info("Remote Ads");
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

// ---------------------------------------------------------------- set-up

void GameManager::Awake() {
  _instance = this;
  levelNumber = LevelSelection::levelNumber;
  engine::Log::Info("Current_Level{0}", levelNumber);
  for (auto& source : contdown) SetShown(source, false);
  // Only a race entered from the menu overrides PlayVs; a scene started directly keeps the value
  // set on it.
  if (cameFromMenu) {
    switch (ModeSelection::noOfRacers) {
      case ModeSelection::NoOfRacers::four:
        PlayVs = playVs::fourPlayers;
        break;
      case ModeSelection::NoOfRacers::six:
        PlayVs = playVs::sixPlayers;
        break;
      case ModeSelection::NoOfRacers::two:
        PlayVs = playVs::twoPlayers;
        break;
      default:
        break;  // an unknown size keeps the scene's
    }
  }
  if (playBg) {
    // The source on a BGSoundManager object, when there is one, replaces the scene's own. From
    // here on playBg may therefore point outside this object, and the clip and loop flag below are
    // written to that source.
    if (engine::GameObject* music = engine::GameObject::Find("BGSoundManager"))
      if (auto* source = music->GetComponent<engine::AudioSource>()) playBg = source;
    playBg->clip = playBgSound;
    playBg->loop = true;
    playBg->Play();
  }
  if (AdManager::_instance) AdManager::_instance->RunActions(PageType::InGame);
}

void GameManager::Start() {
  // Levels 3, 6, 9 and so on stop here. The test for a positive number keeps level 0 out, since 0
  // % 3 is also 0.
  if (levelNumber > 0 && levelNumber % 3 == 0) {
    SetShown(snowPanel, true);
    isSnowLevel = true;  // the set-up goes on from one of the snow panel's buttons
  } else {
    AfterSnowLevelCheck();
  }
  // The scenery's haze stands in for the scene fog; it is always on.
  if (BGSoundManager* music = BGSoundManager::_instance.get()) music->StopPlaying();
  if (Levelnumber) Levelnumber->text = std::to_string(levelNumber);
  std::string event = "level_start_lvlno_" + std::to_string(levelNumber);
  engine::Analytics::LogEvent(event);
  engine::Log::Info("{0}", event);
}

void GameManager::RewardedAdForSnowLevel() {
  if (!RewardManager::_instance) return;
  // The ID is stored before the ad is asked for, and without a RewardManager no ad is asked for at
  // all.
  RewardManager::_instance->_ID = 22;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAds();
}

void GameManager::AfterSnowLevelCheck() {
  SetShown(snowPanel, false);
  // Level 1 shows its objective first and leaves the countdown to OkObj. Every other level starts
  // it now, before the level has been looked up; if that lookup fails, SetLevelsAndBikes stops the
  // routine again.
  if (levelNumber == 1) {
    SetShown(ObjPanel, true);
    SetShown(raceCountDownPopup, false);
  } else {
    SetShown(ObjPanel, false);
    SetShown(raceCountDownPopup, true);
    StartCountdown();
  }
  SetLevelsAndBikes();
  // Has to follow SetLevelsAndBikes, which is where currentPlayerBike is chosen.
  if (camFollow) camFollow->SetPlayerBike();
}

void GameManager::SetLevelsAndBikes() {
  engine::Log::Info("CameFromMenu___{0}", cameFromMenu ? "True" : "False");
  if (levels.empty()) {
    engine::Log::Error("GameManager: Levels array is null or empty!");
    return;
  }
  if (playerBikes.empty()) {
    engine::Log::Error("GameManager: playerBikes array is null or empty!");
    return;
  }
  // Everything is switched off first, so whatever the scene had active, only the chosen level and
  // bike end up shown.
  for (auto& level : levels) SetShown(level, false);
  for (auto& bike : playerBikes) SetShown(bike, false);

  // A snow level that was not granted moves one level on: level 3 gives L = 4 and so index 3, the
  // fourth entry. levelNumber itself stays 3, and the difficulty is still worked out from it.
  int L = levelNumber + (isSnowLevel && !isSnowLevelGranted ? 1 : 0);
  const int levelCount = static_cast<int>(levels.size());
  const int bikeCount = static_cast<int>(playerBikes.size());
  if (cameFromMenu) {
    // The garage went with the menu scene; its choice is kept in static storage. The chosen level already
    // came in at creation, and replacing L here without the live page would undo a declined snow offer.
    bikeNumber = Upgrade::carIndex;
    if (LevelSelection::_instance) L = LevelSelection::levelNumber;
    // The menu's car index counts from 0, while the scene's own bikeNumber in the other branch
    // counts from 1. A value of 2 therefore means index 2 here but index 1 there. Both are clamped
    // to the array.
    bikeIndex_ = std::clamp(bikeNumber, 0, bikeCount - 1);
    // Levels count from 1. With 10 levels, L = 12 ends at index 9, the last one, and L = 0 at
    // index 0.
    levelIndex_ = L - 1 < 0 ? 0 : std::min(L - 1, levelCount - 1);
  } else {
    levelIndex_ = std::clamp(L - 1, 0, levelCount - 1);
    bikeIndex_ = std::clamp(bikeNumber - 1, 0, bikeCount - 1);
  }
  myLevel = levels[static_cast<std::size_t>(levelIndex_)];
  if (!myLevel) {
    // Never another level in its place: the player is told and taken home.
    missingLevel_ = levelIndex_ + 1;
    engine::Log::Error("Level {0} cannot be ridden: its file is missing or damaged", missingLevel_);
    SetShown(ObjPanel, false);
    SetShown(raceCountDownPopup, false);
    // The countdown may already be running; left alone, it could start the race while the home
    // scene is still loading.
    StopAllRoutines();
    LoadHome();
    return;
  }
  currentPlayerBike = playerBikes[static_cast<std::size_t>(bikeIndex_)];
  SetShown(myLevel, true);
  SetShown(currentPlayerBike, true);
  Invoke("GenerateAiBike", 0);
  engine::Log::Info(
      "[SetLevelsAndBikes] levelNumber={0}, levelIndex={1}, bikeNumber={2}, bikeIndex={3}, levels.Length={4}, "
      "playerBikes.Length={5}",
      L, levelIndex_, bikeNumber, bikeIndex_, levelCount, bikeCount);
}

// ---------------------------------------------------------------- computer riders

void GameManager::GenerateAiBike() {
  RaceManager* race = RaceManager::_instance.get();
  if (!race) {
    engine::Log::Error("GenerateAiBike: RaceManager._instance is NULL!");
    return;
  }
  // The list sizes are taken once and handed to CreateRider, which compares the rider's index with
  // each. A list that is too short leaves that detail of the rider as the prefab has it.
  const std::size_t T = aiBikes.size();
  const std::size_t N = race->aiPlayerNames.size();
  const std::size_t I = race->aiIcons.size();
  const std::size_t D = race->distanceTxt.size();
  // Stays 0 unless the lobby page is alive. CreateRider relies on this: its test against the lobby
  // size is what keeps it from reaching through a missing Multiplayerpage.
  std::size_t L = 0;
  if (cameFromMenu && Multiplayerpage::_instance) L = Multiplayerpage::_instance->ais.size();
  SlotsHolder* slots = SlotsHolder::_instance.get();
  const std::size_t S = slots ? slots->slotsHolder.size() : 0;

  auto moveSlots = [&](float x) {
    if (race->slotsParent) race->slotsParent->transform().localPosition.x = x;
  };
  switch (PlayVs) {
    case playVs::onePlayer:
      // No rider is created in this mode, so the player's own stand goes into the list. The loop
      // at the end of the countdown needs at least one entry to animate anything.
      startStandList.push_back(startStand);
      aiCount = 0;
      break;
    case playVs::twoPlayers:
      if (T < 1) {
        engine::Log::Error("GenerateAiBike: aiBikes has no elements for twoPlayers mode.");
        aiCount = 0;
        break;
      }
      CreateRider(0, 2, N, I, D, L);
      moveSlots(-161);
      if (!isInsertedAleardy) InsertPlayerRankImage();
      aiCount = 1;
      break;
    case playVs::fourPlayers:
    case playVs::sixPlayers: {
      const bool six = PlayVs == playVs::sixPlayers;
      // The player fills one place, so six racers need at most 5 computer riders and four need 3.
      // Fewer prefabs mean fewer riders: with 4 prefabs a race for six has 4.
      const std::size_t M = std::min<std::size_t>(T, six ? 5 : 3);
      for (std::size_t i = 0; i < M; ++i) {
        // Riders line up along z at 2, 4, 6 and so on from the player; the fifth stands at 10.
        CreateRider(i, 2.0f * static_cast<float>(i) + 2.0f, N, I, D, L);
        if (six) moveSlots(134);
        if (!isInsertedAleardy) InsertPlayerRankImage();
        // Slot 0 is left as it is; rider i opens slot i + 1. S is 0 when there is no SlotsHolder,
        // so slots is never used while null.
        if (i + 1 < S && slots->slotsHolder[i + 1]) slots->slotsHolder[i + 1]->gameObject()->SetActive(true);
      }
      if (M > 0) aiCount = static_cast<int>(M);
      break;
    }
  }
  race->InsertAllRacersInList();
  Set2PlayerDifficulty();
}

// The caller must have checked that RaceManager exists and that i lies within aiBikes; neither is
// tested here. The rider and its stand are moved by the same d, each from the player's
// counterpart, so they keep the same relative position.
void GameManager::CreateRider(std::size_t i, float d, std::size_t names, std::size_t icons, std::size_t distances,
                              std::size_t lobby) {
  RaceManager& race = *RaceManager::_instance;
  const engine::Vector3 at = currentPlayerBike ? currentPlayerBike->transform().position() : engine::Vector3{};
  engine::GameObject& rider = engine::Instantiate(aiBikes[i], {at.x, at.y, at.z + d}, {0, 0, 0});
  rider.SetActive(true);
  if (startStand) {
    const engine::Vector3 s = startStand->transform().position();
    if (startStandPrefab) {
      engine::GameObject& stand = engine::Instantiate(startStandPrefab, {s.x, s.y, s.z + d}, {0, 0, 0});
      startStandList.emplace_back(&stand);
    }
  }
  // An entry is added even if the prefab has no BikeController, and it is then null. Code that
  // reads the list must test each entry, as Set2PlayerDifficulty does.
  race.currentAiBikes.emplace_back(rider.GetComponent<BikeController>());

  BikerDetails* details = rider.GetComponent<BikerDetails>();
  if (!details) return;
  if (cameFromMenu) {
    // An empty lobby entry leaves the name the prefab came with.
    if (i < lobby && !Multiplayerpage::_instance->ais[i].empty()) details->name = Multiplayerpage::_instance->ais[i];
  } else if (i < names) {
    details->name = race.aiPlayerNames[i];
  }
  if (i < icons) details->icon = race.aiIcons[i];
  if (i < distances) details->distanceTxt = race.distanceTxt[i];
}

void GameManager::InsertPlayerRankImage() {
  BikerDetails* details = currentPlayerBike ? currentPlayerBike->GetComponent<BikerDetails>() : nullptr;
  if (details) {
    if (cameFromMenu) {
      std::string name = engine::Prefs::GetString("playername");
      engine::Log::Info(" My name : {0}", name);
      // A rider who never typed a name races under the one the menu shows for them.
      details->name = name.empty() ? kUnnamedPlayer : name;
    } else {
      details->name = kDefaultPlayerName;
    }
    // Computer riders take icons from index 0, up to 4 in a race for six, so index 9 never repeats
    // one of theirs. With fewer than ten icons the player keeps the icon already set.
    if (RaceManager* race = RaceManager::_instance.get(); race && race->aiIcons.size() > 9)
      details->icon = race->aiIcons[9];
  }
  // Set even when no details were found, so the rider loop makes one attempt, not one for each
  // rider.
  isInsertedAleardy = true;
}

// Level 5 gives medium and level 10 hard. All numbers outside 1 to 10 give extrahard, including 0
// and negative ones.
Difficulty GameManager::DifficultyForLevel(int level) {
  if (level >= 1 && level <= 3) return Difficulty::easy;
  if (level >= 4 && level <= 6) return Difficulty::medium;
  if (level >= 7 && level <= 10) return Difficulty::hard;
  return Difficulty::extrahard;
}

// Must run after the riders exist, since it changes the first of them. In the other race sizes
// riders keep the difficulty of their prefab.
void GameManager::Set2PlayerDifficulty() {
  if (PlayVs != playVs::twoPlayers) return;
  RaceManager* race = RaceManager::_instance.get();
  if (!race || race->currentAiBikes.empty() || !race->currentAiBikes.front()) return;
  race->currentAiBikes.front()->difficulty = DifficultyForLevel(levelNumber);
}

// ---------------------------------------------------------------- countdown

void GameManager::StartCountdown() { StartRoutine(RaceCountDown(0)); }

void GameManager::FadeCaption() {
  if (!raceCountDownTxt) return;
  engine::Color c = raceCountDownTxt->color;
  // The fade before this one left the caption at alpha 0; without this reset the next number would
  // stay invisible.
  c.a = 1;
  raceCountDownTxt->color = c;
  engine::Tween::FadeTo(*raceCountDownTxt, 0,
                        engine::TweenParams{}.Duration(1).Easing(engine::EaseType::linear).IgnoreTimeScale());
}

// Step runs from 1 to 3 and is also the index into contdown; entry 0 belongs to the "3" that
// RaceCountDown shows itself. A missing sound is skipped.
engine::Routine GameManager::CountdownStep(int step, const char* caption) {
  SetShown(contdown.size() > static_cast<std::size_t>(step) ? contdown[static_cast<std::size_t>(step)] : nullptr, true);
  if (raceCountDownTxt) {
    // The numbers read the same in every language; the last step's word does not.
    if (step == 3)
      ShowTableText(raceCountDownTxt.get(), countdownFollower_, "countdown_go", caption);
    else
      ShowFixedText(raceCountDownTxt.get(), countdownFollower_, caption);
    engine::GameObject& obj = *raceCountDownTxt->gameObject();
    // The caption object is reused, so its old tweens are dropped and its size returned to 1
    // before it grows again. The caller starts the new fade only after this step has finished, so
    // it is not stopped here.
    engine::Tween::Stop(obj);
    obj.transform().localScale = {1, 1, obj.transform().localScale.z};
    engine::Tween::ScaleTo(obj, engine::Axes::XY(textSize, textSize),
                           engine::TweenParams{}.Duration(1).Delay(0.1f).Easing(engine::EaseType::linear));
  }
  co_await engine::Wait(0.1f);
}

// "3" appears after 0.5 s, and each caption then takes 0.1 + 1.1 = 1.2 s. "GO" therefore comes at
// about 4.1 s and the race starts at about 5.3 s. These waits run on game time, so pausing holds
// the countdown too.
engine::Routine GameManager::RaceCountDown(float /*waitTime*/) {
  co_await engine::Wait(0.5f);

  SetShown(contdown.empty() ? nullptr : contdown[0], true);
  if (bikeidle) bikeidle->SetEnabled(true);
  if (raceCountDownTxt) {
    ShowFixedText(raceCountDownTxt.get(), countdownFollower_, "3");
    engine::Tween::ScaleTo(*raceCountDownTxt->gameObject(), engine::Axes::XY(textSize, textSize),
                           engine::TweenParams{}.Duration(1).Easing(engine::EaseType::linear));
  }
  co_await engine::Wait(0.1f);
  FadeCaption();
  co_await engine::Wait(1.1f);

  const char* captions[] = {"2", "1", "GO"};
  for (int i = 0; i < 3; ++i) {
    co_await CountdownStep(i + 1, captions[i]);
    if (i == 2) {
      SetShown(Gplaysound.empty() ? nullptr : Gplaysound[0], true);
      if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(2);
    }
    FadeCaption();
    co_await engine::Wait(1.1f);
  }

  auto enableFirstChildAnimation = [](const Ref<engine::GameObject>& stand) {
    if (!stand || stand->transform().childCount() == 0) return;
    engine::GameObject& child = stand->transform().GetChild(0)->gameObject();
    if (auto* animator = child.GetComponent<engine::Animator>()) animator->SetEnabled(true);
  };
  // The player's stand is handled inside the loop and so is enabled again for each entry, which
  // changes nothing after the first time.
  for (auto& entry : startStandList) {
    enableFirstChildAnimation(startStand);
    enableFirstChildAnimation(entry);
  }
  SetShown(raceCountDownPopup, false);
  if (raceCountDownTxt) raceCountDownTxt->gameObject()->SetActive(false);
  if (RaceManager::_instance) RaceManager::_instance->StartRace();
}

// ---------------------------------------------------------------- level 1

void GameManager::OkObj() {
  ShowInterstitialIf("Obj_Ok_ad_dirt_qv", false);
  SetShown(ObjPanel, false);
  SetShown(raceCountDownPopup, true);
  StartCountdown();
  // The countdown waits on game time; with the scale left at 0 it would never get past its first
  // wait.
  engine::Time::timeScale = 1;
}

void GameManager::HelpContinueClick() {
  SetShown(raceCountDownPopup, true);
  StartCountdown();
  SetShown(helpImg, false);
  engine::Prefs::SetString(help, "false");
}

void GameManager::SetFalseTut() {
  engine::Log::Info("false");
  SetShown(accelerateUi, false);
  // Starts the race at once, with no countdown.
  if (RaceManager::_instance) RaceManager::_instance->StartRace();
}

// Freezes the game until PerformStunts is called. That method lifts the freeze on level 1 only, so
// the tutorial belongs to that level.
void GameManager::ShowStuntTut() {
  SetShown(stuntTut, true);
  engine::Time::timeScale = 0;
}

void GameManager::PerformStunts() {
  if (levelNumber == 1) {
    SetShown(stuntTut, false);
    engine::Time::timeScale = 1;
  }
  if (currentPlayerBike)
    if (auto* stunts = currentPlayerBike->GetComponentInChildren<StuntController>()) stunts->PerformRandomStunt();
}

// ---------------------------------------------------------------- coins and voices

void GameManager::Count() { StartRoutine(CoinSoundRoutine()); }

engine::Routine GameManager::CoinSoundRoutine() {
  SetShown(Coinscollect, true);
  // Real time, so the sound object is switched off again even if the game is paused meanwhile.
  co_await engine::WaitRealtime(0.3f);
  SetShown(Coinscollect, false);
}

void GameManager::coinCount() { StartRoutine(CoinScoreRoutine()); }

engine::Routine GameManager::CoinScoreRoutine() {
  SetShown(coinScore, true);
  // DestroyPlayer calls this once for each coin, so a coin is worth 100. The balance is written
  // before the wait, so it is kept even if the routine is cut short while the score label is
  // showing.
  engine::Prefs::SetInt("Mycoins", SaturatingAdd(engine::Prefs::GetInt("Mycoins"), 100));
  co_await engine::Wait(0.2f);
  SetShown(coinScore, false);
}

void GameManager::PlayStuntSound() { Invoke("EngagingVoiceLines", 0.5f); }

void GameManager::EngagingVoiceLines() {
  const int lines = static_cast<int>(engagingVoice.size());
  if (lines == 0) {
    engine::Log::Warning("GameManager: no voice lines");
    return;
  }
  // -1 means no line has been played yet and picks a random start; after that the lines follow in
  // order and wrap round. With 4 lines and a start at 2 the order is 2, 3, 0, 1.
  if (engaingVoiceNo == -1) engaingVoiceNo = engine::Random::Range(0, lines);
  if (engaingVoiceNo < 0 || engaingVoiceNo >= lines) engaingVoiceNo = 0;
  engine::Log::Info("Engaging Voice No: {0}", engaingVoiceNo);
  if (engagingVoiceClip) engagingVoiceClip->PlayOneShot(engagingVoice[static_cast<std::size_t>(engaingVoiceNo)]);
  engaingVoiceNo++;
}

// ---------------------------------------------------------------- pause, resume, retry, home

void GameManager::Pausefunc() {
  // Stops all that runs on game time, the countdown included. Resume, Reset and LoadHome each set
  // the scale back to 1.
  engine::Time::timeScale = 0;
  SetShown(PausePannel, true);
  ShowInterstitialIf("pauseBtn_gamePlay_InterAd", false);
}

void GameManager::Resume() {
  SetShown(PausePannel, false);
  engine::Time::timeScale = 1;
  ShowInterstitialIf("resumeBtn_InterAd", true);
}

void GameManager::Reset() {
  SetShown(PausePannel, false);
  // The time scale is global and outlives the scene, so a retry from the pause panel would
  // otherwise reload into a frozen race.
  engine::Time::timeScale = 1;
  engine::Scene& active = engine::SceneManager::GetActiveScene();
  // A scene with a negative build index cannot be loaded by number, so its name is used instead.
  if (active.buildIndex() >= 0)
    engine::SceneManager::LoadScene(active.buildIndex());
  else
    engine::SceneManager::LoadScene(active.name());
  ShowInterstitialIf("retry_pause_ad_dirt_qv", false);
}

void GameManager::LoadHome() {
  engine::Time::timeScale = 1;
  // The load runs in the background, so the caller carries on; Home still gets to show its ad
  // after this.
  engine::SceneManager::LoadSceneAsync(3);
}

void GameManager::Home() {
  LoadHome();
  ShowInterstitialIf("Home_ad_dirt_qv", true);
}

// ---------------------------------------------------------------- the end

void GameManager::PlayRaceWinSound() {
  if (!playBg) return;
  playBg->Stop();
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(3);
}

void GameManager::PlayRaceLooseSound() {
  if (playBg) playBg->Stop();
  if (AudioClipManager* sounds = AudioClipManager::Instance()) sounds->Play(4);
}

void GameManager::HideEnvironment() {
  SetShown(desertTheme, false);
  SetShown(greenTheme, false);
}

// Only ever switches scenery on; HideEnvironment is the counterpart that switches both themes off.
// Without level data nothing changes.
void GameManager::EnableEnvironment() {
  LevelData* level = LevelData::_instance.get();
  if (!level) return;
  if (level->theme == LevelData::Theme::jungle) SetShown(greenTheme, true);
  if (level->theme == LevelData::Theme::desert) SetShown(desertTheme, true);
}

void GameManager::HideIngameUI() {
  if (!stuntBtn) return;
  // Far outside the interface, so nothing of them is seen or can be touched.
  stuntBtn->transform().SetPosition({100000, 100000, 1000});
  if (topBarUI) topBarUI->transform().SetPosition({0, 100000, 0});
}

void GameManager::ShowLevelFail() {}

// This and CloseRewardPanel are the two ways out of the bike reward panel. Both go on to the
// level-complete display, so the player gets there with either choice.
void GameManager::WatchAdBike() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAds();
  if (LevelCompleteTrigger::_instance) LevelCompleteTrigger::_instance->ShowLevelComplete();
  SetShown(bikeRewardPanel, false);
}

void GameManager::CloseRewardPanel() {
  if (LevelCompleteTrigger::_instance) LevelCompleteTrigger::_instance->ShowLevelComplete();
  SetShown(bikeRewardPanel, false);
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace game
