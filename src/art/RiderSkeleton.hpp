#pragma once
// Joint positions of the rider for a pose, in the bike's space (forward kinematics), the limb sizes of a
// 1.7 m rider, and the two-bone reach that keeps hands on the bars and feet on the pegs.
#include "art/RiderPose.hpp"
#include "platform/engine/Math.hpp"

namespace game {

struct RiderJoints {
  engine::Vector2 hip, shoulder, head;
  engine::Vector2 nearElbow, nearHand, farElbow, farHand;
  engine::Vector2 nearKnee, nearAnkle, farKnee, farAnkle;
  // Directions (unit vectors) of the torso (hip to shoulder), the head (neck up) and the feet (heel to toe).
  engine::Vector2 torsoDir, headDir, nearFootDir, farFootDir;
};

class RiderSkeleton {
 public:
  static constexpr float kTorso = 0.50f;     // hip joint to shoulder
  static constexpr float kNeck = 0.20f;      // shoulder to the helmet's centre
  static constexpr float kHelmet = 0.155f;   // helmet radius
  static constexpr float kUpperArm = 0.30f;
  static constexpr float kForearm = 0.30f;   // elbow to the middle of the glove
  static constexpr float kThigh = 0.43f;
  static constexpr float kShin = 0.43f;      // knee to ankle
  static constexpr float kFoot = 0.17f;      // ankle to toe

  static RiderJoints Solve(const RiderPose& pose);

  // Angles (degrees, the pose's conventions) that put the end of a two-bone limb at `target` from `root`,
  // with the middle joint bending the natural way; the reach is capped at the limb's length.
  static void ReachArm(engine::Vector2 shoulder, float torsoDegrees, engine::Vector2 target, float& shoulderAngle,
                       float& elbow);
  static void ReachLeg(engine::Vector2 hip, float torsoDegrees, engine::Vector2 ankleTarget, float& hipAngle,
                       float& knee);
  // Where the ankle sits when the foot stands on the peg.
  static engine::Vector2 AnkleOnPeg(engine::Vector2 peg);
};

}  // namespace game
