#pragma once
// The rider's stunt animator on a bike, beside its BikeController: picks one of the eight stunt clips of the
// rider's Animator, slows the game for a player's stunt and plays the rider's seated and leaning poses the
// bike asks for. A stunt ends when its clip has played to the end.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/anim/Animator.hpp"

namespace game {

class BikeController;

class StuntController : public engine::Behaviour {
 public:
  static constexpr int kStuntCount = 8;               // triggers "Stunt1".."Stunt8"
  static constexpr float kSlowMotionScale = 0.4f;     // time scale of a player's stunt
  static constexpr float kSlowMotionSeconds = 1.0f;   // game time before normal speed
  static constexpr float kPoseRearmSeconds = 1.0f;    // after a lean-back, the pose flags clear
  static constexpr const char* kSittingIdle = "SittingIdle";
  static constexpr const char* kLeanBackward = "LeanBackward";
  static constexpr const char* kLeanForward = "LeanForward";
  static constexpr const char* kHalfIdle = "HalfIdle";

  static inline engine::Ref<StuntController> instance;  // the one created last

  StuntController();

  bool isdoingStunt = false;  // a player's stunt is running
  engine::Ref<engine::Animator> anim;
  engine::Ref<BikeController> bikeController;

  void Awake() override;
  void Start() override;

  virtual void PerformRandomStunt();
  void StuntEnd();
  virtual void SittingIdle();
  virtual void LeanBackwardStunt();
  void LeanForward();
  void HalfIdle();

  // Scheduled by the operations above.
  void NormalSpeed();
  void NormalizeCharAnim();
  void NormalizeCharAnim_Ai();

 private:
  void Trigger(const char* name);
  void WatchStuntEnds();
};

}  // namespace game
