/*
 * Turns pose requests into the Animator's integer and keeps the last one in currentPose. The named
 * poses go through SetGatedPose, which drops them unless the current bike wants character
 * animation; Randomanim calls SetPose directly and so skips that check.
 */
#include "race/CharController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "race/BikeController.hpp"

namespace game {

CharController::CharController() { RegisterInvokable("Randomanim", [this] { Randomanim(); }); }

void CharController::Start() {
  anim = gameObject()->GetComponent<engine::Animator>();
  obj = this;
}

void CharController::Randomanim() {
  // The upper bound is exclusive, hence the + 1: the result is 0, 1 or 2.
  SetPose(engine::Random::Range(kNormal, kLeanBack + 1));
  Invoke("Randomanim", kRandomPoseSeconds);
}

void CharController::ResetAnim() { SetGatedPose(kReset); }
void CharController::LeanNormal() { SetGatedPose(kNormal); }
void CharController::LeanForward() { SetGatedPose(kLeanForward); }
void CharController::LeanBackWard() { SetGatedPose(kLeanBack); }
void CharController::RidePose() { SetGatedPose(kRide); }

void CharController::SetPose(int pose) {
  if (anim) anim->SetInteger(kPoseParameter, pose);
  currentPose = pose;
}

void CharController::SetGatedPose(int pose) {
  BikeController* bike = BikeController::instance.get();
  if (bike && bike->needCharAnimation) SetPose(pose);
}

}  // namespace game
