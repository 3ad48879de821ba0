#pragma once
// The rider's animation controller on a bike's chassis: an Animator whose states pose the RiderDrawable on
// the chassis's "Rider" child. Pose states "SittingIdle", "LeanBackward", "LeanForward" and "HalfIdle" hold
// still, so the rider's shapes are rebuilt only while the pose moves. "Stunt1".."Stunt8" each play one second
// (ease into the stunt, hold it with kicking legs or waving arms, ease back towards seated); the race decides
// when a stunt is over, this only shows it. Each state is entered by the trigger of its name. A stunt trigger
// cuts in anywhere (a second stunt restarts the show); a pose trigger waits for a running stunt to finish, so
// the bike's tilt never cuts a stunt short. Every state starts from the pose on screen, so nothing jumps.
#include <string_view>

#include "art/RiderPose.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/anim/Animator.hpp"

namespace game {

class RiderAnimation {
 public:
  // The pose states; the race fires triggers of these names.
  static constexpr const char* kSittingIdle = "SittingIdle";
  static constexpr const char* kLeanBackward = "LeanBackward";
  static constexpr const char* kLeanForward = "LeanForward";
  static constexpr const char* kHalfIdle = "HalfIdle";
  static constexpr float kStuntSeconds = 1.0f;
  static constexpr float kStuntBlendSeconds = 0.08f;
  static constexpr float kPoseBlendSeconds = 0.2f;
  // Parts of a stunt clip, in normalised time: easing in until kStuntIn, holding until kStuntOut.
  static constexpr float kStuntIn = 0.26f;
  static constexpr float kStuntOut = 0.74f;

  // Adds the Animator to the chassis and returns it; null (and nothing added) when the chassis has no
  // RiderDrawable among its children.
  static engine::Animator* Attach(engine::GameObject& chassis);

  // The stunt's pose at normalised time n of its clip, started from `from`.
  static RiderPose StuntAt(int number, float n, const RiderPose& from = RiderPose::Seated());
  // The pose a pose state holds; seated for unknown names.
  static RiderPose PoseOf(std::string_view state);
  static const char* StuntState(int number);  // "Stunt1".."Stunt8"
};

}  // namespace game
