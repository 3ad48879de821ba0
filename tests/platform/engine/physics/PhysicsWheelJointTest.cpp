/*
 * Hangs wheels on a chassis with WheelJoint2D and checks spring, slide axis, motor, collision
 * between the joined bodies and the joint's lifetime. MakeBike sets up the whole bike between
 * BeginBuild and EndBuild, and Local then gives a wheel's place in the chassis' space, so the
 * chassis' own motion drops out of the measurements. Several tests make the chassis static
 * afterwards, which leaves the wheel's motion to the joint and gravity alone. Two derived fixtures
 * repeat this for several axis angles and spring frequencies.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

class PhysicsWheelJoint : public PhysicsFixture {
 protected:
  // Plain pointers that keep nothing alive: once a wheel is destroyed, its entry must not be used.
  struct Bike {
    Rigidbody2D* chassis;
    Rigidbody2D* front;
    Rigidbody2D* rear;
    WheelJoint2D* frontJoint;
    WheelJoint2D* rearJoint;
  };
  // A chassis box with two wheels hanging below it, built like a scene builder would.
  Bike MakeBike(Vector2 at, JointSuspension2D suspension) {
    engine_->BeginBuild();
    Bike bike{};
    auto& root = Object("Bike", at);
    bike.chassis = root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>()->SetSize({2.0f, 0.4f});
    bike.chassis->SetMass(10);
    auto wheel = [&](const char* name, float x, WheelJoint2D*& joint) {
      auto* w = Ball(name, {x, -0.6f}, 0.3f, &root.transform());
      joint = root.AddComponent<WheelJoint2D>();
      joint->SetConnectedBody(w);
      // The same point as the wheel's place under the root, so the spring starts with no stretch
      // and jointTranslation counts from there.
      joint->SetAnchor({x, -0.6f});
      joint->SetSuspension(suspension);
      return w;
    };
    bike.front = wheel("Front", 0.8f, bike.frontJoint);
    bike.rear = wheel("Rear", -0.8f, bike.rearJoint);
    engine_->EndBuild();
    return bike;
  }
  // Where the wheel sits in the chassis' own space.
  static Vector2 Local(const Bike& bike, const Rigidbody2D* wheel) {
    return bike.chassis->transform().InverseTransformPoint(wheel->transform().position());
  }
};

TEST_F(PhysicsWheelJoint, SuspensionCompressesOnLandingAndRebounds) {
  OneStepPerFrame();
  Ground(0);
  Bike bike = MakeBike({0, 2.0f}, {0.3f, 4.0f, 90.0f});
  const float rest = Local(bike, bike.front).y;
  EXPECT_NEAR(rest, -0.6f, 1e-4f);
  float highest = rest, afterPeakLowest = 1e9f;
  bool landed = false;
  int peakStep = -1;
  for (int i = 0; i < 240; ++i) {
    Step();
    Vector2 local = Local(bike, bike.front);
    EXPECT_NEAR(local.x, 0.8f, 0.01f) << "the wheel leaves its axis at step " << i;
    if (!landed && bike.front->position().y < 0.31f) landed = true;
    if (!landed) {
      EXPECT_NEAR(local.y, rest, 0.01f);  // falling together: nothing compresses
    }
    // Higher in chassis space means more compressed. A new peak starts the low mark afresh, so at
    // the end it holds the lowest point since the strongest compression, not one from before the
    // landing.
    if (local.y > highest) {
      highest = local.y;
      peakStep = i;
      afterPeakLowest = 1e9f;
    } else {
      afterPeakLowest = std::min(afterPeakLowest, local.y);
    }
  }
  ASSERT_TRUE(landed);
  EXPECT_GT(highest - rest, 0.08f);  // pushed up towards the chassis on impact
  EXPECT_LT(peakStep, 120);
  EXPECT_LT(afterPeakLowest, highest - 0.03f);  // and sprung back
  // Settled: each spring carries half the chassis; stiffness came from frequency and both masses.
  float omega = 2 * kPi * 4.0f;
  // Stiffness uses the reduced mass of chassis and wheel, 10 * 1 / 11 = 0.909. With omega = 25.1
  // the spring gives about 574 N per unit, so half the chassis, 49 N, presses it in by about
  // 0.085.
  float springMass = 10.0f * 1.0f / 11.0f;
  float sag = 5.0f * 9.81f / (springMass * omega * omega);
  float settled = Local(bike, bike.front).y - rest;
  EXPECT_NEAR(settled, sag, 0.25f * sag);
  EXPECT_NEAR(bike.frontJoint->jointTranslation(), settled, 2e-3f);
  EXPECT_LT(settled, highest - rest);
}

struct AxisCase {
  float angle;
  Vector2 slide;  // local direction the wheel may move in
};

class PhysicsWheelJointAxis : public PhysicsWheelJoint, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(PhysicsWheelJointAxis, AxisFollowsTheAngleInTheChassisFrame) {
  OneStepPerFrame();
  Bike bike = MakeBike({0, 5}, {1.0f, 1.0f, GetParam().angle});
  // A tilted, held chassis: gravity pulls the free wheel along the axis only.
  bike.chassis->SetBodyType(RigidbodyType2D::Static);
  bike.chassis->transform().localEulerAngles.z = 30;
  bike.rear->gameObject()->SetActive(false);
  Step();
  // Measured after one Step, so that the tilt and the removal of the rear wheel have taken effect
  // and don't count as sliding.
  Vector2 start = Local(bike, bike.front);
  Step(120);
  Vector2 moved = Local(bike, bike.front) - start;
  Vector2 slide = GetParam().slide;
  Vector2 across{-slide.y, slide.x};
  // The weakest pull is at angle 0: along an axis tilted by 30 degrees gravity is 9.81 * 0.5 =
  // 4.9, and at 1 Hz that stretches the spring by 4.9 / 39.5 = 0.12.
  EXPECT_GT(moved.magnitude(), 0.05f);
  EXPECT_NEAR(Vector2::Dot(moved, across), 0.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsAngles, PhysicsWheelJointAxis,
                         ::testing::Values(AxisCase{90, {0, 1}}, AxisCase{0, {1, 0}},
                                           AxisCase{45, {0.70710678f, 0.70710678f}}));

TEST_F(PhysicsWheelJoint, SuspensionIsReadAndWrittenAsOneValue) {
  OneStepPerFrame();
  Bike bike = MakeBike({0, 5}, {0.5f, 3.0f, 0.0f});
  auto s = bike.frontJoint->suspension();
  EXPECT_FLOAT_EQ(s.angle, 0.0f);
  // Changes the copy; the joint keeps its old axis until the value is handed back.
  s.angle = 90;
  bike.frontJoint->SetSuspension(s);
  EXPECT_EQ(bike.frontJoint->suspension(), (JointSuspension2D{0.5f, 3.0f, 90.0f}));
  EXPECT_TRUE(bike.frontJoint->isBuilt());
  bike.chassis->SetBodyType(RigidbodyType2D::Static);
  bike.chassis->transform().localEulerAngles.z = 90;  // axis now points to world -x
  bike.rear->gameObject()->SetActive(false);
  Step(60);
  Vector2 local = Local(bike, bike.front);
  // With the old angle of 0 the axis would now be upright, and gravity would shift the wheel along
  // local x by about 9.81 / (6 * pi)^2 = 0.028, well past the tolerance.
  EXPECT_NEAR(local.x, 0.8f, 2e-3f);
}

struct SagCase {
  float frequency;
};

class PhysicsWheelJointSpring : public PhysicsWheelJoint, public ::testing::WithParamInterface<SagCase> {};

TEST_P(PhysicsWheelJointSpring, StiffnessComesFromFrequencyAndMass) {
  OneStepPerFrame();
  Bike bike = MakeBike({0, 5}, {1.0f, GetParam().frequency, 90.0f});
  bike.chassis->SetBodyType(RigidbodyType2D::Static);
  bike.front->SetMass(2.5f);
  RunSeconds(6);
  // Against a static chassis only the wheel's mass counts: sag = g / omega^2, whatever the mass.
  float omega = 2 * kPi * GetParam().frequency;
  // Negative because the wheel hangs below its anchor on an axis pointing up. At 1 Hz this is 9.81
  // / 39.5 = 0.248, the same for the 2.5 kg front wheel and the lighter rear one.
  EXPECT_NEAR(bike.frontJoint->jointTranslation(), -9.81f / (omega * omega), 2e-3f);
  EXPECT_NEAR(bike.rearJoint->jointTranslation(), -9.81f / (omega * omega), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsFrequencies, PhysicsWheelJointSpring,
                         ::testing::Values(SagCase{1.0f}, SagCase{2.0f}, SagCase{5.0f}));

TEST_F(PhysicsWheelJoint, MotorTurnsTheWheelAtItsSpeedInDegrees) {
  OneStepPerFrame();
  Bike bike = MakeBike({0, 5}, {});
  bike.chassis->SetBodyType(RigidbodyType2D::Static);
  bike.frontJoint->SetMotor({-360.0f, 1000.0f});
  bike.frontJoint->SetUseMotor(true);
  Step(30);
  // The chassis can't turn, so the speed across the joint equals the wheel's own.
  EXPECT_NEAR(bike.frontJoint->jointSpeed(), -360.0f, 1.0f);
  EXPECT_NEAR(bike.front->angularVelocity(), -360.0f, 1.0f);
  EXPECT_NEAR(bike.rearJoint->jointSpeed(), 0.0f, 1e-3f);
}

TEST_F(PhysicsWheelJoint, ChassisAndWheelsDoNotCollideUnlessAsked) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  // The wheel overlaps the chassis box; they would be pushed apart if they collided.
  engine_->BeginBuild();
  auto& root = Object("Bike", {0, 0});
  auto* chassis = root.AddComponent<Rigidbody2D>();
  root.AddComponent<BoxCollider2D>()->SetSize({2, 1});
  // Spans x from 0.1 to 0.9, which lies wholly inside the two-unit box.
  auto* wheel = Ball("Wheel", {0.5f, 0}, 0.4f);
  auto* joint = root.AddComponent<WheelJoint2D>();
  joint->SetConnectedBody(wheel);
  joint->SetAnchor({0.5f, 0});
  engine_->EndBuild();
  Step(30);
  EXPECT_NEAR(chassis->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(wheel->position().y, 0.0f, 1e-3f);
  joint->SetEnableCollision(true);
  Step(30);
  EXPECT_GT(std::fabs(wheel->position().y - chassis->position().y), 0.05f);
}

TEST_F(PhysicsWheelJoint, LosingTheWheelEndsTheJointSafely) {
  OneStepPerFrame();
  Ground(0);
  Bike bike = MakeBike({0, 2}, {});
  Step(10);
  EXPECT_EQ(world_->stats().joints, 2);
  Destroy(bike.front->gameObject());
  Step();
  EXPECT_EQ(world_->stats().joints, 1);
  EXPECT_FALSE(bike.frontJoint->isBuilt());
  EXPECT_EQ(bike.frontJoint->jointTranslation(), 0.0f);
  // A joint that had no connected body from the start is tied to the world, so one that lost its
  // wheel has to be told apart from it and stay unbuilt through later steps.
  Step(60);
  EXPECT_FALSE(bike.frontJoint->isBuilt());  // not re-made towards the world
  EXPECT_TRUE(bike.rearJoint->isBuilt());
  // Disabling takes the joint out at once and enabling makes it again, both without a Step.
  bike.rearJoint->SetEnabled(false);
  EXPECT_EQ(world_->stats().joints, 0);
  bike.rearJoint->SetEnabled(true);
  EXPECT_EQ(world_->stats().joints, 1);
}

TEST_F(PhysicsWheelJoint, WithoutConnectedBodyTheJointHoldsOnToTheWorld) {
  OneStepPerFrame();
  auto* body = Ball("Hanging", {3, 4});
  auto* joint = body->gameObject()->AddComponent<WheelJoint2D>();
  joint->SetSuspension({1.0f, 2.0f, 0.0f});  // a horizontal axis: it may slide sideways only
  Step(60);
  EXPECT_NEAR(body->position().y, 4.0f, 1e-3f);
  // With no second body the connected anchor is a world point, here the place where the ball was
  // hung up.
  EXPECT_NEAR(joint->connectedAnchor().x, 3.0f, 1e-5f);
  EXPECT_NEAR(joint->connectedAnchor().y, 4.0f, 1e-5f);
}

TEST_F(PhysicsWheelJoint, WarnsWithoutABodyOfItsOwn) {
  auto& g = Object("Loose", {0, 0});
  g.AddComponent<WheelJoint2D>();
  Step();
  EXPECT_TRUE(Logged("WheelJoint2D on 'Loose' needs a Rigidbody2D"));
}

}  // namespace
