/*
 * Checks the rider's poses through the joints the skeleton solves from them, and the blending
 * between poses. A pose holds joint angles together with grip and peg weights; at a weight of 1
 * the hand or foot is pinned to the bike, and at 0 the angles alone place it. Most tests solve a
 * pose and measure distances between joints or to the bike's grip and peg. The last test goes the
 * other way, from a target point to angles, and feeds those angles back through the solver.
 */
#include "art/RiderPose.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/BikeGeometry.hpp"
#include "art/RiderSkeleton.hpp"

namespace {

using namespace game;
using engine::Vector2;

struct Named {
  const char* name;
  RiderPose pose;
};

std::vector<Named> AllPoses() {
  std::vector<Named> out{{"seated", RiderPose::Seated()},
                         {"half idle", RiderPose::HalfIdle()},
                         {"lean back", RiderPose::LeanBack()},
                         {"lean forward", RiderPose::LeanForward()}};
  // Stunts are numbered from 1, so the loop includes kStuntCount itself.
  for (int i = 1; i <= RiderPose::kStuntCount; ++i) out.push_back({RiderPose::StuntName(i), RiderPose::Stunt(i)});
  return out;
}

float Dist(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

TEST(RiderPose, HandsThatHoldTheBarsReachThemAndFeetOnThePegsStandOnThem) {
  for (const auto& [name, pose] : AllPoses()) {
    SCOPED_TRACE(name);
    const RiderJoints j = RiderSkeleton::Solve(pose);
    // Only a full weight promises contact. A limb with a lower weight is partly or wholly free, so
    // its distance is not tested.
    if (pose.nearGrip >= 1) {
      EXPECT_LT(Dist(j.nearHand, BikeGeometry::kGrip), 0.01f);
    }
    if (pose.farGrip >= 1) {
      EXPECT_LT(Dist(j.farHand, BikeGeometry::kGrip), 0.03f);
    }
    // The target is the ankle's place above the peg, not the peg itself, because the foot lies
    // between them.
    const Vector2 ankle = RiderSkeleton::AnkleOnPeg(BikeGeometry::kPeg);
    if (pose.nearPeg >= 1) {
      EXPECT_LT(Dist(j.nearAnkle, ankle), 0.01f);
    }
    if (pose.farPeg >= 1) {
      EXPECT_LT(Dist(j.farAnkle, ankle), 0.03f);
    }
  }
}

TEST(RiderPose, PinnedLimbsStoreTheAnglesTheyAreHeldAt) {
  // A blend towards a free-armed stunt must start where the hand really is, not where stale angles point.
  for (const auto& [name, pose] : AllPoses()) {
    SCOPED_TRACE(name);
    RiderPose free = pose;
    // Clearing all four weights makes the solver rely on the stored angles. If those disagreed
    // with the pinned position, the hand or foot would jump as soon as a blend began to lower its
    // weight.
    free.nearGrip = free.farGrip = free.nearPeg = free.farPeg = 0;
    const RiderJoints pinned = RiderSkeleton::Solve(pose), loose = RiderSkeleton::Solve(free);
    if (pose.nearGrip >= 1) {
      EXPECT_LT(Dist(pinned.nearHand, loose.nearHand), 0.005f);
    }
    if (pose.nearPeg >= 1) {
      EXPECT_LT(Dist(pinned.nearAnkle, loose.nearAnkle), 0.005f);
    }
  }
}

TEST(RiderPose, TheEightStuntsAreDistinctFromEachOtherAndFromSitting) {
  auto joints = [](const RiderPose& p) {
    const RiderJoints j = RiderSkeleton::Solve(p);
    return std::vector<Vector2>{j.hip,      j.shoulder,  j.head,     j.nearHand, j.farHand,
                                j.nearKnee, j.nearAnkle, j.farKnee,  j.farAnkle};
  };
  // The list starts with the seated pose and grows by each stunt tested, so a stunt is compared
  // with sitting and with all the stunts before it.
  std::vector<std::vector<Vector2>> seen{joints(RiderPose::Seated())};
  for (int i = 1; i <= RiderPose::kStuntCount; ++i) {
    SCOPED_TRACE(RiderPose::StuntName(i));
    const auto mine = joints(RiderPose::Stunt(i));
    for (const auto& other : seen) {
      float largest = 0;
      // Joints are matched by index, so the lambda must return them in the same order for every
      // pose. One joint that is far enough away makes two poses distinct.
      for (std::size_t k = 0; k < mine.size(); ++k) largest = std::max(largest, Dist(mine[k], other[k]));
      EXPECT_GT(largest, 0.3f) << "some joint must move by a good part of a limb";
    }
    seen.push_back(mine);
  }
}

TEST(RiderPose, StuntNumbersOutsideOneToEightSit) {
  EXPECT_EQ(RiderPose::Stunt(0), RiderPose::Seated());
  EXPECT_EQ(RiderPose::Stunt(9), RiderPose::Seated());
  // Wrapping the name in std::string compares the text; two plain char pointers would be compared
  // by address.
  EXPECT_EQ(std::string(RiderPose::StuntName(-3)), "seated");
  EXPECT_EQ(std::string(RiderPose::StuntName(1)), "superman");
  EXPECT_EQ(std::string(RiderPose::StuntName(8)), "cliffhanger");
}

TEST(RiderPose, BlendRunsFromOnePoseToTheOtherAndClamps) {
  const RiderPose a = RiderPose::Seated(), b = RiderPose::Stunt(1);
  EXPECT_EQ(Blend(a, b, 0), a);
  EXPECT_EQ(Blend(a, b, 1), b);
  // Factors outside 0 to 1 are clamped, so -2 gives a and 7 gives b, with no overshoot past either
  // pose.
  EXPECT_EQ(Blend(a, b, -2), a);
  EXPECT_EQ(Blend(a, b, 7), b);
  const RiderPose half = Blend(a, b, 0.5f);
  EXPECT_FLOAT_EQ(half.torso, 0.5f * (a.torso + b.torso));
  EXPECT_FLOAT_EQ(half.hipY, 0.5f * (a.hipY + b.hipY));
  EXPECT_FLOAT_EQ(half.farPeg, 0.5f * (a.farPeg + b.farPeg));
  EXPECT_FLOAT_EQ(half.nearKnee, 0.5f * (a.nearKnee + b.nearKnee));
}

TEST(RiderPose, HalfwayToNoHandsTheHandsHaveLeftTheBarsButStayOnTheArms) {
  const RiderPose mid = Blend(RiderPose::Seated(), RiderPose::Stunt(2), 0.5f);
  const RiderJoints j = RiderSkeleton::Solve(mid);
  EXPECT_GT(Dist(j.nearHand, BikeGeometry::kGrip), 0.05f);
  // A partly released hand must still hang on an arm of true length. Mixing the hand's position
  // towards the grip without solving the elbow again would stretch or shorten these bones.
  EXPECT_NEAR(Dist(j.shoulder, j.nearElbow), RiderSkeleton::kUpperArm, 1e-4f);
  EXPECT_NEAR(Dist(j.nearElbow, j.nearHand), RiderSkeleton::kForearm, 1e-4f);
}

TEST(RiderSkeleton, ReachOutOfRangeStretchesTheLimbTowardsTheTarget) {
  float shoulder = 0, elbow = 0;
  // The target 3 units ahead is beyond the arm's reach, so the arm points at it with the elbow
  // almost straight. Angles are in degrees, with 90 at the shoulder pointing along +x.
  RiderSkeleton::ReachArm({0, 0}, 0, {3, 0}, shoulder, elbow);
  EXPECT_NEAR(shoulder, 90.0f, 2.0f);  // straight forward
  EXPECT_NEAR(elbow, 0.0f, 3.0f);
  float hip = 0, knee = 0;
  // The target is about 0.51 away, the root of 0.01 + 0.25, which is less than the leg's full
  // length, so the knee has to fold.
  RiderSkeleton::ReachLeg({0, 0}, 0, {0.1f, -0.5f}, hip, knee);
  EXPECT_GT(knee, 30.0f) << "a short reach bends the knee";
  RiderPose p;
  // The peg weight must be 0 here, or the solver would pin the foot and the angles just found
  // would not be what is tested.
  p.nearPeg = 0;
  p.nearHip = hip;
  p.nearKnee = knee;
  // The knee bends forward, the natural way.
  const RiderJoints j = RiderSkeleton::Solve(p);
  EXPECT_GT(j.nearKnee.x, j.hip.x);
}

}  // namespace
