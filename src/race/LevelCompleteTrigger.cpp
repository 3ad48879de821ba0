/*
 * Runs the end of a race from the moment a bike enters the trigger. A tagged bike has its name and
 * time added to RaceManager's finishing order and loses its controls; only one of control type
 * PLAYER goes on to the camera move, the sounds and the delayed ShowBikeReward. That step either
 * shows the bike offer and stops there, or calls ShowLevelComplete, which opens the page and
 * advances LevelSelection::levelNumber. The managers are reached through their instances, and the
 * part of an absent one is skipped.
 */
#include "race/LevelCompleteTrigger.hpp"

#include <string>

#include "ads/AdsManager.hpp"
#include "career/Counters.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/SmoothFollow.hpp"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An index past the end or an empty entry is passed over, so callers can switch a sound without
// checking the list.
void SetShown(const std::vector<engine::Ref<engine::AudioSource>>& sources, std::size_t i, bool shown) {
  if (i < sources.size() && sources[i]) sources[i]->gameObject()->SetActive(shown);
}

void ShowInterstitial() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace

LevelCompleteTrigger::LevelCompleteTrigger() {
  // Invoke in OnTriggerEnter2D asks for the method by this string, so the two spellings must stay
  // the same.
  RegisterInvokable("ShowBikeReward", [this] { ShowBikeReward(); });
}

void LevelCompleteTrigger::Awake() { _instance = this; }

void LevelCompleteTrigger::Start() {
  if (engine::Camera* camera = engine::Camera::main()) mainCam = camera->gameObject();
}

void LevelCompleteTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject* bikeObject = other.gameObject();
  if (!bikeObject || !(bikeObject->CompareTag("Player") || bikeObject->CompareTag("Opponent"))) return;
  BikerDetails* details = bikeObject->GetComponent<BikerDetails>();
  BikeController* bike = bikeObject->GetComponent<BikeController>();
  RaceManager* race = RaceManager::_instance.get();

  if (race && details) {
    race->rank.push_back(details->name);
    race->racersTimeOfComplete.push_back(details->currentTime);
  }
  if (bike) {
    bike->enableControlls = false;
    bike->reachedFinish = true;
  }
  triggeredCount += 1;
  engine::Log::Info(" racer count who triggered to finish collider : {0}", triggeredCount);
  if (race) race->isRaceEnd = true;
  if (details) details->stopCurrentTime = true;

  // Computer riders stop here: their crossing is recorded but starts no finish scene. Both the tag
  // and the control type must name the player.
  if (!bikeObject->CompareTag("Player") || !bike || bike->controltype != controlType::PLAYER) return;

  // The push_back above comes first, so the size already includes the player: two bikes ahead make
  // 3. Without a RaceManager the crossing count stands in.
  myRank = race ? static_cast<int>(race->rank.size()) : triggeredCount;
  engine::Log::Error("my rank : {0}", myRank);

  // The camera stops following and swings to the finish view on its own.
  engine::GameObject* camera = mainCam.get();
  if (camera && camera->parentObject())
    if (auto* follow = camera->parentObject()->GetComponent<SmoothFollow>()) {
      follow->setPlyaerBike = false;
      follow->playerBike = nullptr;
    }
  CamTween();

  GameManager* gm = GameManager::_instance.get();
  if (gm) {
    if (gm->bikeidle) gm->bikeidle->SetEnabled(false);
    SetShown(gm->Gplaysound, 0, false);
    SetShown(gm->Gplaysound, 1, true);
  }
  if (race) race->TweenOutSLotParent();
  Invoke("ShowBikeReward", kRewardDelay);
  if (gm) gm->PlayRaceWinSound();
  EnableParticleEffect();
}

void LevelCompleteTrigger::CamTween() {
  if (!mainCam || !finishCamPos) return;
  engine::Tween::MoveTo(*mainCam, finishCamPos->transform().position(),
                        engine::TweenParams{}.Duration(1).Easing(engine::EaseType::linear));
}

void LevelCompleteTrigger::EnableParticleEffect() {
  for (auto& effect : particleEffs) SetShown(effect, true);
}

void LevelCompleteTrigger::ShowBikeReward() {
  const int L = LevelSelection::levelNumber;
  if (L > kLastOfferLevel) {
    ShowLevelComplete();
    ShowInterstitial();
    return;
  }
  const std::string owned = engine::Prefs::GetString(GameEnum::vehiclePurchased);
  // The level number itself is the position in the string: level 3 reads owned[3], and if that is
  // not '1' the offer shows RewardBikesA[2] and the reward number becomes 14.
  const auto index = static_cast<std::size_t>(L);
  // A missing character is a bike not owned.
  const bool ownsBike = L >= 0 && index < owned.size() && owned[index] == '1';
  // The L >= 1 test also keeps index - 1 below from wrapping round at level 0.
  if (L >= 1 && !ownsBike) {
    if (GameManager* gm = GameManager::_instance.get()) {
      if (gm->rewardBike && index - 1 < gm->RewardBikesA.size()) gm->rewardBike->sprite = gm->RewardBikesA[index - 1];
      SetShown(gm->bikeRewardPanel, true);
    }
    if (RewardManager* rewards = RewardManager::_instance.get()) rewards->_ID = kRewardIdBase + L;
    // ShowLevelComplete is not called on this path, so the page stays closed and the level number
    // unchanged while the offer is up.
    return;
  }
  engine::Log::Info("All bikes 3 are unlocked");
  ShowLevelComplete();
  ShowInterstitial();
}

void LevelCompleteTrigger::ShowLevelComplete() {
  GameManager* gm = GameManager::_instance.get();
  if (gm) {
    SetShown(gm->Gplaysound, 0, false);
    SetShown(gm->Gplaysound, 1, false);
    SetShown(gm->Gplaysound, 2, true);
    SetShown(gm->raceCompletePage, true);
    gm->HideIngameUI();
    if (gm->currentPlayerBike)
      if (auto* bike = gm->currentPlayerBike->GetComponent<BikeController>(); bike && bike->UICamera)
        bike->UICamera->gameObject()->SetActive(false);
  }
  // The page sets _instance when it starts, which may be later than its first showing.
  if (LevelComplete* page = LevelComplete::_instance.get())
    page->UpdateLevelsUnlock();
  else if (LevelComplete* created = LevelComplete::instance.get())
    created->UpdateLevelsUnlock();
  // Moved on only after UpdateLevelsUnlock, so that call still runs with the finished level's
  // number. The events below use gm->levelNumber, a separate field that this step leaves alone.
  LevelSelection::levelNumber = SaturatingAdd(LevelSelection::levelNumber, 1);

  // Without a GameManager the selection has still moved on; only the events are left out.
  if (!gm) return;
  const std::string event = "complete_lvlno_" + std::to_string(gm->levelNumber);
  engine::Analytics::LogEvent(event);
  engine::Analytics::LogEvent(event);
  engine::Analytics::LogEvent(engine::Analytics::EventLevelUp, engine::Analytics::ParameterLevel,
                              std::to_string(gm->levelNumber));
  engine::Log::Info("Level Completed No: {0}", gm->levelNumber);
}

}  // namespace game
