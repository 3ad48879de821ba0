#include "art/RiderPose.hpp"

#include <algorithm>

#include "art/BikeGeometry.hpp"
#include "art/RiderSkeleton.hpp"

namespace game {

using engine::Vector2;

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Stores the angles of the pinned limbs too, so a blend towards a pose with free limbs starts from where the
// hands and feet really are.
RiderPose Settled(RiderPose p) {
  RiderJoints j = RiderSkeleton::Solve(p);
  if (p.nearGrip >= 1) RiderSkeleton::ReachArm(j.shoulder, p.torso, j.nearHand, p.nearShoulder, p.nearElbow);
  if (p.farGrip >= 1) RiderSkeleton::ReachArm(j.shoulder, p.torso, j.farHand, p.farShoulder, p.farElbow);
  if (p.nearPeg >= 1) RiderSkeleton::ReachLeg(j.hip, p.torso, j.nearAnkle, p.nearHip, p.nearKnee);
  if (p.farPeg >= 1) RiderSkeleton::ReachLeg(j.hip, p.torso, j.farAnkle, p.farHip, p.farKnee);
  return p;
}

RiderPose Superman() {
  // Body stretched out flat behind the bike, only the hands on the bars.
  RiderPose p;
  p.hipX = -0.27f;
  p.hipY = 0.40f;
  p.torso = 74.0f;
  p.head = -48.0f;
  p.nearPeg = p.farPeg = 0;
  p.nearHip = -16.0f;
  p.nearKnee = 6.0f;
  p.farHip = -4.0f;
  p.farKnee = 14.0f;
  return p;
}

RiderPose NoHands() {
  // Seated, both arms flung up and wide.
  RiderPose p;
  p.hipX = -0.03f;
  p.torso = 4.0f;
  p.head = -8.0f;
  p.nearGrip = p.farGrip = 0;
  p.nearShoulder = 150.0f;
  p.nearElbow = 12.0f;
  p.farShoulder = -150.0f;
  p.farElbow = 14.0f;
  return p;
}

RiderPose HeelClicker() {
  // Slid up onto the tank, leaning back, both legs swung up over the bars with the heels together.
  RiderPose p;
  p.hipX = 0.22f;
  p.hipY = -0.02f;
  p.torso = -6.0f;
  p.head = 8.0f;
  p.nearPeg = p.farPeg = 0;
  p.nearHip = 112.0f;
  p.nearKnee = 6.0f;
  p.farHip = 116.0f;
  p.farKnee = 2.0f;
  return p;
}

RiderPose BackflipLean() {
  // Pulled far back with straight arms, knees tucked up to the chest, chin down.
  RiderPose p;
  p.hipX = -0.06f;
  p.hipY = 0.16f;
  p.torso = 44.0f;
  p.head = 30.0f;
  p.nearPeg = p.farPeg = 0;
  p.nearHip = 168.0f;
  p.nearKnee = 150.0f;
  p.farHip = 160.0f;
  p.farKnee = 142.0f;
  return p;
}

RiderPose Cancan() {
  // The far leg crossed over the seat and kicked out straight in front.
  RiderPose p;
  p.hipX = 0.02f;
  p.hipY = 0.04f;
  p.torso = 20.0f;
  p.head = -10.0f;
  p.farPeg = 0;
  p.farLegFront = 1;
  p.farHip = 112.0f;
  p.farKnee = 4.0f;
  return p;
}

RiderPose NacNac() {
  // Half standing, the far leg swung back over the tail and up.
  RiderPose p;
  p.hipX = -0.02f;
  p.hipY = 0.14f;
  p.torso = 38.0f;
  p.head = -26.0f;
  p.farPeg = 0;
  p.farLegFront = 1;
  p.farHip = -62.0f;
  p.farKnee = 34.0f;
  return p;
}

RiderPose SeatGrab() {
  // Off the side of the bike: one hand on the bars, the other on the seat, legs dangling behind.
  RiderPose p;
  p.hipX = -0.33f;
  p.hipY = -0.22f;
  p.torso = 50.0f;
  p.head = -30.0f;
  p.nearGrip = 0;
  p.nearPeg = p.farPeg = 0;
  p.nearHip = 22.0f;
  p.nearKnee = 34.0f;
  p.farHip = 8.0f;
  p.farKnee = 22.0f;
  const RiderJoints j = RiderSkeleton::Solve(p);
  RiderSkeleton::ReachArm(j.shoulder, p.torso, BikeGeometry::kSeatGrab, p.nearShoulder, p.nearElbow);
  return p;
}

RiderPose Cliffhanger() {
  // Standing tall on the seat, arms straight up.
  RiderPose p;
  p.hipX = 0.10f;
  p.hipY = 0.78f;
  p.torso = -4.0f;
  p.head = 4.0f;
  p.nearGrip = p.farGrip = 0;
  p.nearShoulder = 146.0f;
  p.nearElbow = 10.0f;
  p.farShoulder = -148.0f;
  p.farElbow = 8.0f;
  p.nearPeg = p.farPeg = 0;
  const RiderJoints j = RiderSkeleton::Solve(p);
  RiderSkeleton::ReachLeg(j.hip, p.torso, BikeGeometry::kSeatStand + Vector2{0.03f, 0.09f}, p.nearHip, p.nearKnee);
  RiderSkeleton::ReachLeg(j.hip, p.torso, BikeGeometry::kSeatStand + Vector2{-0.04f, 0.09f}, p.farHip, p.farKnee);
  return p;
}

}  // namespace

RiderPose RiderPose::Seated() { return Settled(RiderPose{}); }

RiderPose RiderPose::HalfIdle() {
  RiderPose p;
  p.hipX = 0.05f;
  p.hipY = 0.13f;
  p.torso = 36.0f;
  p.head = -22.0f;
  return Settled(p);
}

RiderPose RiderPose::LeanBack() {
  RiderPose p;
  p.hipX = -0.12f;
  p.hipY = -0.02f;
  p.torso = 32.0f;
  p.head = -16.0f;
  return Settled(p);
}

RiderPose RiderPose::LeanForward() {
  RiderPose p;
  p.hipX = 0.09f;
  p.hipY = 0.10f;
  p.torso = 54.0f;
  p.head = -38.0f;
  return Settled(p);
}

RiderPose RiderPose::Stunt(int number) {
  switch (number) {
    case 1: return Settled(Superman());
    case 2: return Settled(NoHands());
    case 3: return Settled(HeelClicker());
    case 4: return Settled(BackflipLean());
    case 5: return Settled(Cancan());
    case 6: return Settled(NacNac());
    case 7: return Settled(SeatGrab());
    case 8: return Settled(Cliffhanger());
    default: return Seated();
  }
}

const char* RiderPose::StuntName(int number) {
  switch (number) {
    case 1: return "superman";
    case 2: return "no-hands";
    case 3: return "heel clicker";
    case 4: return "backflip lean";
    case 5: return "cancan";
    case 6: return "nac-nac";
    case 7: return "seat grab";
    case 8: return "cliffhanger";
    default: return "seated";
  }
}

RiderPose Blend(const RiderPose& a, const RiderPose& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  RiderPose r;
  r.hipX = Lerp(a.hipX, b.hipX, t);
  r.hipY = Lerp(a.hipY, b.hipY, t);
  r.torso = Lerp(a.torso, b.torso, t);
  r.head = Lerp(a.head, b.head, t);
  r.nearShoulder = Lerp(a.nearShoulder, b.nearShoulder, t);
  r.nearElbow = Lerp(a.nearElbow, b.nearElbow, t);
  r.farShoulder = Lerp(a.farShoulder, b.farShoulder, t);
  r.farElbow = Lerp(a.farElbow, b.farElbow, t);
  r.nearHip = Lerp(a.nearHip, b.nearHip, t);
  r.nearKnee = Lerp(a.nearKnee, b.nearKnee, t);
  r.farHip = Lerp(a.farHip, b.farHip, t);
  r.farKnee = Lerp(a.farKnee, b.farKnee, t);
  r.nearGrip = Lerp(a.nearGrip, b.nearGrip, t);
  r.farGrip = Lerp(a.farGrip, b.farGrip, t);
  r.nearPeg = Lerp(a.nearPeg, b.nearPeg, t);
  r.farPeg = Lerp(a.farPeg, b.farPeg, t);
  r.farLegFront = Lerp(a.farLegFront, b.farLegFront, t);
  return r;
}

}  // namespace game
