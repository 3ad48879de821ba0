/*
 * Fires the rider's animation triggers for stunts and poses, and slows the game while the player
 * performs a stunt. Start finds the animator and the bike, then hooks the end of each stunt clip
 * to StuntEnd, which brings back the seated pose. Normal speed returns through a timer of its own,
 * independent of the clip's end.
 */
#include "race/StuntController.hpp"

#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "race/BikeController.hpp"
#include "race/GameManager.hpp"

namespace game {

namespace {

void ClearPoseFlags(BikeController* bike) {
  // The callers pass the result of a component lookup straight in, so null has to be accepted.
  if (!bike) return;
  bike->idleOneTime = false;
  bike->stuntonetime = false;
}

}  // namespace

StuntController::StuntController() {
  RegisterInvokable("NormalSpeed", [this] { NormalSpeed(); });
  RegisterInvokable("NormalizeCharAnim", [this] { NormalizeCharAnim(); });
  RegisterInvokable("NormalizeCharAnim_Ai", [this] { NormalizeCharAnim_Ai(); });
}

void StuntController::Awake() { instance = this; }

void StuntController::Start() {
  anim = gameObject()->GetComponent<engine::Animator>();
  bikeController = gameObject()->GetComponent<BikeController>();
  // Needs anim from the lookup above; without an animator no end events are attached.
  WatchStuntEnds();
  Trigger(kSittingIdle);
}

void StuntController::WatchStuntEnds() {
  if (!anim) return;
  for (int stunt = 1; stunt <= kStuntCount; ++stunt) {
    std::string state = "Stunt" + std::to_string(stunt);
    if (!anim->HasState(state)) continue;
    // Only the clip that is playing ends the stunt; one cut off by another stunt does not.
    anim->AddEndEvent(state, [self = engine::Ref<StuntController>(this), clips = anim.get(), state] {
      if (self && clips->IsInState(state)) self->StuntEnd();
    });
  }
}

void StuntController::PerformRandomStunt() {
  if (!bikeController) {
    engine::Log::Warning("bikeController is NULL!");
    return;
  }
  if (!anim) {
    engine::Log::Warning("Animator is NULL!");
    return;
  }
  // The upper bound is exclusive, so kStuntCount + 1 = 9 gives 1 to 8.
  const int stunt = engine::Random::Range(1, kStuntCount + 1);
  anim->SetTrigger("Stunt" + std::to_string(stunt));
  // A computer rider gets only the clip. The time scale applies to the whole game, so its stunts
  // must leave before the sound and the slow motion.
  if (bikeController->controltype == controlType::AI) {
    isdoingStunt = false;
    return;
  }
  isdoingStunt = true;
  if (GameManager* gm = GameManager::_instance.get())
    gm->PlayStuntSound();
  else
    engine::Log::Warning("GameManager._instance is NULL!");
  engine::Log::Info("performing stunt__True");
  engine::Time::timeScale = kSlowMotionScale;
  // The delay runs in game time: 1 second at scale 0.4 lasts 2.5 real seconds.
  Invoke("NormalSpeed", kSlowMotionSeconds);
}

void StuntController::NormalSpeed() { engine::Time::timeScale = 1; }

void StuntController::StuntEnd() {
  engine::Log::Info("stunt Endddd");
  isdoingStunt = false;
  Trigger(kSittingIdle);
}

void StuntController::SittingIdle() { Trigger(kSittingIdle); }

// A second after the pose, two calls clear the pose flags: one on the current player's bike, the
// other on the bike this animator belongs to.
void StuntController::LeanBackwardStunt() {
  Trigger(kLeanBackward);
  Invoke("NormalizeCharAnim", kPoseRearmSeconds);
  Invoke("NormalizeCharAnim_Ai", kPoseRearmSeconds);
}

void StuntController::LeanForward() { Trigger(kLeanForward); }

void StuntController::HalfIdle() { Trigger(kHalfIdle); }

void StuntController::NormalizeCharAnim() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm || !gm->currentPlayerBike) return;
  // Passing true includes inactive children in the search.
  ClearPoseFlags(gm->currentPlayerBike->GetComponentInChildren<BikeController>(true));
}

void StuntController::NormalizeCharAnim_Ai() { ClearPoseFlags(gameObject()->GetComponentInParent<BikeController>()); }

void StuntController::Trigger(const char* name) {
  // Pose requests are dropped silently when the rider has no animator.
  if (anim) anim->SetTrigger(name);
}

}  // namespace game
