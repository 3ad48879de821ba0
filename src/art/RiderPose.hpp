#pragma once
// The rider's body as joint angles, so animations can drive it. All angles are degrees.
//
// The rider faces +x in the bike's space. The torso leans forward by `torso` from upright; the head nods
// forward by `head` relative to the torso. An upper arm at `shoulder` 0 hangs along the torso and swings
// forward with positive values; `elbow` bends the forearm forward. A thigh at `hip` 0 continues the torso
// downwards and swings forward with positive values; `knee` bends the shin backwards. Near limbs are on the
// viewer's side of the bike, far limbs behind it.
//
// `grip` and `peg` (0..1) pin a hand to its handlebar grip or a foot to its footpeg: at 1 the limb reaches
// the bar or the peg whatever its angles say, so hands stay on the bars while poses blend.
namespace game {

struct RiderPose {
  float hipX = 0.0f, hipY = 0.0f;  // metres, the hip joint moved from its seated place
  float torso = 22.0f;
  float head = -12.0f;
  float nearShoulder = 60.0f, nearElbow = 40.0f;
  float farShoulder = 60.0f, farElbow = 40.0f;
  float nearHip = 110.0f, nearKnee = 100.0f;
  float farHip = 110.0f, farKnee = 100.0f;
  float nearGrip = 1.0f, farGrip = 1.0f;
  float nearPeg = 1.0f, farPeg = 1.0f;
  float farLegFront = 0.0f;  // at 1 the far leg has crossed over the seat to the viewer's side

  bool operator==(const RiderPose&) const = default;

  // Named poses the race's rider animations use.
  static RiderPose Seated();       // "SittingIdle"
  static RiderPose HalfIdle();     // half standing on the pegs
  static RiderPose LeanBack();     // "LeanBackward"
  static RiderPose LeanForward();  // "LeanForward"
  // The eight stunts, 1..8 (out of range: seated): superman, no-hands, heel clicker, backflip lean, cancan,
  // nac-nac, seat grab, cliffhanger.
  static RiderPose Stunt(int number);
  static const char* StuntName(int number);
  static constexpr int kStuntCount = 8;
};

// Every field moved from a to b by t (0..1, clamped).
RiderPose Blend(const RiderPose& a, const RiderPose& b, float t);

}  // namespace game
