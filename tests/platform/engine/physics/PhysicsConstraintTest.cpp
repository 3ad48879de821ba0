/*
 * Checks that constraints on a body hold a position or rotation exactly, and that axes left free
 * keep moving. A parameterized test pushes a crate for 150 steps under four lock settings,
 * comparing floats without a tolerance while an axis is held. Three single tests then freeze a
 * body in flight, teleport a frozen one and try to spin one whose rotation is locked. They set one
 * physics step per frame first, so step counts translate directly into simulated time.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

struct LockCase {
  const char* name;
  RigidbodyConstraints2D constraints;
  bool holdsX, holdsY;
};

class PhysicsConstraints : public PhysicsFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PhysicsConstraints, FrozenAxesHoldExactlyWhileFallingAndPushed) {
  const LockCase& c = GetParam();
  OneStepPerFrame();
  // A slope below and a ball rolling in from the side both try to move the body sideways.
  auto& slope = Object("Slope", {1.2345f, -2});
  slope.transform().localEulerAngles.z = 30;
  slope.AddComponent<BoxCollider2D>()->SetSize({20, 1});
  auto* body = Crate("Locked", {1.2345f, 3.0f});
  body->SetConstraints(c.constraints);
  auto* ball = Ball("Pusher", {-4, 3.5f});
  ball->SetGravityScale(0);
  ball->SetVelocity({8, 0});
  ball->SetMass(5);
  // The start is read back from the body instead of repeating the literals, so the exact
  // comparisons below use the value the body really holds.
  const float x0 = body->position().x, y0 = body->position().y;
  bool moved = false;
  for (int i = 0; i < 150; ++i) {
    body->AddForce({40, 0});
    Step();
    if (c.holdsX) {
      // Exact equality is deliberate: a tolerance would hide a tiny drift per step. ASSERT stops
      // at the first bad step, whose index is printed.
      ASSERT_EQ(body->position().x, x0) << "step " << i;
      ASSERT_EQ(body->velocity().x, 0.0f);
    }
    if (c.holdsY) {
      ASSERT_EQ(body->position().y, y0) << "step " << i;
    }
    if (std::fabs(body->position().x - x0) > 0.01f || std::fabs(body->position().y - y0) > 0.01f) moved = true;
  }
  // Any excursion beyond 1 cm on either axis counts. "X" must still move in y and "Y" in x; "Both"
  // must never set the flag.
  EXPECT_EQ(moved, !(c.holdsX && c.holdsY));
  if (!c.holdsY) {
    EXPECT_LT(body->position().y, y0 - 0.5f);  // it still falls
  }
  EXPECT_EQ(body->transform().position().x, body->position().x);
}

// The lambda turns the name field into the test's suffix, so the names must be unique and usable
// in a test name.
INSTANTIATE_TEST_SUITE_P(PhysicsLocks, PhysicsConstraints,
                         ::testing::Values(LockCase{"X", RigidbodyConstraints2D::FreezePositionX, true, false},
                                           LockCase{"XRotation",
                                                    RigidbodyConstraints2D::FreezePositionX |
                                                        RigidbodyConstraints2D::FreezeRotation,
                                                    true, false},
                                           LockCase{"Y", RigidbodyConstraints2D::FreezePositionY, false, true},
                                           LockCase{"Both", RigidbodyConstraints2D::FreezePosition, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsConstraint : public PhysicsFixture {};

// 20 steps at 5 units/s cover about 1.67, hence the bound of 1. With no angular drag, 90 degrees/s
// gives about 45 degrees in 30 steps, comfortably over the 30 required.
TEST_F(PhysicsConstraint, FreezingInFlightHoldsTheCurrentXAndLeavesRotationFree) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, -9.81f});
  auto* body = Crate("Bike", {0, 20});
  body->SetVelocity({5, 0});
  body->SetAngularDrag(0);
  body->SetAngularVelocity(90);
  Step(20);
  float x = body->position().x;
  EXPECT_GT(x, 1.0f);
  body->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  float angle = body->rotation();
  Step(30);
  EXPECT_EQ(body->position().x, x);
  EXPECT_GT(body->rotation(), angle + 30.0f);  // still turning
  // Several freezes in a row (the finish routine repeats itself) change nothing.
  body->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  Step(5);
  EXPECT_EQ(body->position().x, x);
  body->SetConstraints(RigidbodyConstraints2D::None);
  body->SetVelocity({2, 0});
  Step(5);
  EXPECT_GT(body->position().x, x);
}

// Writing the transform must move the held x from 0 to 7, not snap the body back. The free y keeps
// falling from its new height.
TEST_F(PhysicsConstraint, TeleportingAFrozenBodyMovesWhereItIsHeld) {
  OneStepPerFrame();
  auto* body = Crate("Bike", {0, 20});
  body->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  Step(5);
  body->transform().localPosition = {7, 30, 0};
  Step(10);
  EXPECT_EQ(body->position().x, 7.0f);
  EXPECT_LT(body->position().y, 30.0f);
}

TEST_F(PhysicsConstraint, FreezeRotationStopsTurningAndIgnoresSpin) {
  OneStepPerFrame();
  Ground(0);
  auto* body = Crate("Box", {0, 3});
  // The lock comes first, so the set spin, the torque impulse and the off-centre impulse (lever
  // 0.5 times 5) all meet an already frozen rotation.
  body->SetFreezeRotation(true);
  body->SetAngularVelocity(200);
  body->AddTorque(50, ForceMode2D::Impulse);
  body->AddForceAtPosition({0, 5}, body->position() + Vector2{0.5f, 0}, ForceMode2D::Impulse);
  Step(60);
  EXPECT_EQ(body->rotation(), 0.0f);
  EXPECT_EQ(body->angularVelocity(), 0.0f);
  EXPECT_TRUE(HasFlag(body->constraints(), RigidbodyConstraints2D::FreezeRotation));
}

}  // namespace
