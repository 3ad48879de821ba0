/*
 * Turns a pose's joint angles into joint positions and limb directions. Solve places the hip, then
 * the shoulder and head from it, then runs one shared routine for both arms and one for both legs.
 * A limb with some pin weight first gets the angles that reach its target from ReachArm or
 * ReachLeg, blends them with the posed ones, and then takes the same forward step as a free limb.
 * Nothing is kept between calls.
 */
#include "art/RiderSkeleton.hpp"

#include <algorithm>
#include <cmath>

#include "art/BikeGeometry.hpp"

namespace game {

using engine::Vector2;

namespace {

constexpr float kFarGripOffsetX = -0.015f;  // the far end of the bar, a little behind in side view
constexpr float kFarPegOffsetX = 0.02f;

// A limb direction from its "down angle": 0 straight down, +90 forward (+x), 180 up.
Vector2 Down(float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  return {std::sin(r), -std::cos(r)};
}

float Norm180(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// Two-bone reach; `bend` +1 bends the middle joint counter-clockwise (elbow), -1 clockwise (knee).
// Gives the down angles of both bones.
void TwoBone(Vector2 root, Vector2 target, float l1, float l2, float bend, float& first, float& second) {
  Vector2 to = target - root;
  float d = to.magnitude();
  const float dir = d > 1e-6f ? std::atan2(to.y, to.x) : -0.5f * engine::kPi;
  // Keeps the distance within what the two bones can span, so the triangle exists: two 0.30 bones
  // give 0.001 to 0.5999. A target further away is aimed at but not touched.
  d = std::clamp(d, std::fabs(l1 - l2) + 1e-3f, l1 + l2 - 1e-4f);
  // Law of cosines for the angle at the root. With both bones 0.30 and the target 0.30 away, cosA
  // is 0.5, so the first bone turns 60 degrees off the line to the target.
  const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
  const float a1 = dir - bend * std::acos(cosA);
  const Vector2 joint = root + Vector2{std::cos(a1), std::sin(a1)} * l1;
  const Vector2 end = root + Vector2{std::cos(dir), std::sin(dir)} * d;
  const float a2 = std::atan2(end.y - joint.y, end.x - joint.x);
  first = a1 * engine::kRad2Deg + 90.0f;
  second = a2 * engine::kRad2Deg + 90.0f;
}

}  // namespace

void RiderSkeleton::ReachArm(Vector2 shoulder, float torso, Vector2 target, float& shoulderAngle, float& elbow) {
  float upper = 0, fore = 0;
  TwoBone(shoulder, target, kUpperArm, kForearm, 1.0f, upper, fore);
  // Solve takes the torso angle off again, so it is added here.
  shoulderAngle = Norm180(upper + torso);
  elbow = Norm180(fore - upper);
}

void RiderSkeleton::ReachLeg(Vector2 hip, float torso, Vector2 ankle, float& hipAngle, float& knee) {
  float thigh = 0, shin = 0;
  TwoBone(hip, ankle, kThigh, kShin, -1.0f, thigh, shin);
  hipAngle = Norm180(thigh + torso);
  // Positive knee swings the shin backwards, hence thigh minus shin where the elbow has fore minus
  // upper.
  knee = Norm180(thigh - shin);
}

Vector2 RiderSkeleton::AnkleOnPeg(Vector2 peg) { return peg + Vector2{-0.065f, 0.075f}; }

RiderJoints RiderSkeleton::Solve(const RiderPose& p) {
  RiderJoints j;
  const float t = p.torso;
  j.hip = BikeGeometry::kHipSeat + Vector2{p.hipX, p.hipY};
  j.torsoDir = {std::sin(t * engine::kDeg2Rad), std::cos(t * engine::kDeg2Rad)};
  j.shoulder = j.hip + j.torsoDir * kTorso;
  const float h = (t + p.head) * engine::kDeg2Rad;
  j.headDir = {std::sin(h), std::cos(h)};
  j.head = j.shoulder + j.headDir * kNeck;

  // Goes the short way round: from 170 to -170 the step is +20, not -340, so half weight gives
  // 180.
  auto mix = [](float free, float pinned, float w) {
    return w <= 0 ? free : free + Norm180(pinned - free) * std::min(w, 1.0f);
  };
  auto arm = [&](float shoulderAngle, float elbow, float grip, Vector2 bar, Vector2& e, Vector2& hand) {
    if (grip > 0) {
      float s = 0, k = 0;
      ReachArm(j.shoulder, t, bar, s, k);
      shoulderAngle = mix(shoulderAngle, s, grip);
      elbow = mix(elbow, k, grip);
    }
    const float upper = shoulderAngle - t;
    e = j.shoulder + Down(upper) * kUpperArm;
    hand = e + Down(upper + elbow) * kForearm;
  };
  arm(p.nearShoulder, p.nearElbow, p.nearGrip, BikeGeometry::kGrip, j.nearElbow, j.nearHand);
  arm(p.farShoulder, p.farElbow, p.farGrip, BikeGeometry::kGrip + Vector2{kFarGripOffsetX, 0.01f}, j.farElbow,
      j.farHand);

  auto leg = [&](float hipAngle, float knee, float peg, Vector2 pegAt, Vector2& k, Vector2& ankle, Vector2& foot) {
    if (peg > 0) {
      float a = 0, b = 0;
      ReachLeg(j.hip, t, AnkleOnPeg(pegAt), a, b);
      hipAngle = mix(hipAngle, a, peg);
      knee = mix(knee, b, peg);
    }
    const float thigh = hipAngle - t;
    k = j.hip + Down(thigh) * kThigh;
    const float shin = thigh - knee;
    ankle = k + Down(shin) * kShin;
    // Square to the shin: a vertical shin points the toe along +x.
    foot = Down(shin + 90.0f);
  };
  leg(p.nearHip, p.nearKnee, p.nearPeg, BikeGeometry::kPeg, j.nearKnee, j.nearAnkle, j.nearFootDir);
  leg(p.farHip, p.farKnee, p.farPeg, BikeGeometry::kPeg + Vector2{kFarPegOffsetX, 0.0f}, j.farKnee, j.farAnkle,
      j.farFootDir);
  return j;
}

}  // namespace game
