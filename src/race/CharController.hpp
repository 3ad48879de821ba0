#pragma once
// An alternative rider pose component driving the Animator's "CharPoseNo" integer. Its pose setters act only
// when the last started bike asks for character animation, which no race bike does.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/anim/Animator.hpp"

namespace game {

class CharController : public engine::Behaviour {
 public:
  static constexpr const char* kPoseParameter = "CharPoseNo";
  static constexpr float kRandomPoseSeconds = 3.0f;
  // Values of "CharPoseNo".
  static constexpr int kReset = -1, kNormal = 0, kLeanForward = 1, kLeanBack = 2, kRide = 3;

  static inline engine::Ref<CharController> obj;

  CharController();

  engine::Ref<engine::Animator> anim;
  int currentPose = 0;

  void Start() override;

  // A random one of normal, lean forward and lean back, again every few seconds.
  void Randomanim();
  void ResetAnim();
  void LeanNormal();
  void LeanForward();
  void LeanBackWard();
  void RidePose();

 private:
  void SetPose(int pose);
  void SetGatedPose(int pose);
};

}  // namespace game
