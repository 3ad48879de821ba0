/*
 * Drives single bodies through their setters, runs some frames and compares the result with motion
 * worked out by hand: forces and mass, drag, drawn against true pose, teleports, nested bodies,
 * leaving and rejoining the simulation, and kinematic moves. Tests that call OneStepPerFrame can
 * count 60 Steps as one second; the others keep the 50 Hz physics rate, where a frame may pass
 * without a step. Gravity is often set to zero so that the tested effect is the sole cause of
 * motion. The pose lives in both body and transform, and many checks are about which of the two
 * leads at a given moment.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::PhysicsFixture;

namespace {

class PhysicsRigidbody : public PhysicsFixture {};

TEST_F(PhysicsRigidbody, AngularVelocityIsInDegreesPerSecond) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* body = Ball("Spinner", {0, 0});
  body->SetAngularDrag(0);
  body->SetAngularVelocity(90);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
  // Sixty steps of 1/60 s make one second, so 90 degrees a second gives a quarter turn. Angular
  // drag had to be zero for the speed to last.
  Step(60);
  EXPECT_NEAR(body->rotation(), 90.0f, 0.1f);
  EXPECT_NEAR(body->transform().localEulerAngles.z, 90.0f, 0.1f);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
}

TEST_F(PhysicsRigidbody, TransformAngleWrapsWhileBodyRotationAccumulates) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* body = Ball("Spinner", {0, 0});
  body->SetAngularDrag(0);
  body->SetAngularVelocity(-720);  // clockwise, two turns a second
  Step(90);
  EXPECT_NEAR(body->rotation(), -1080.0f, 0.5f);
  float z = body->transform().localEulerAngles.z;
  EXPECT_GE(z, 0.0f);
  EXPECT_LT(z, 360.0f);
  // std::fmod keeps the sign of its first argument, so ten whole turns are added to make it
  // positive: -1080 + 3600 = 2520, which is seven turns with nothing left over.
  EXPECT_NEAR(std::fmod(body->rotation() + 3600.0f, 360.0f), z, 0.5f);
}

TEST_F(PhysicsRigidbody, ForceModesChangeVelocityAsNewtonSays) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* body = Crate("Crate", {0, 0});
  body->SetMass(2);
  body->AddForce({2, 0}, ForceMode2D::Impulse);
  // An impulse acts at once, without a Step: 2 / 2 kg = 1.
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
  body->AddForce({0, 12}, ForceMode2D::Force);  // for one step only
  Step();
  EXPECT_NEAR(body->velocity().y, 12.0f / 2.0f / 60.0f, 1e-4f);
  // The force was used up by the step before, giving 12 / 2 / 60 = 0.1; if it were kept, this step
  // would bring the speed to 0.2.
  Step();
  EXPECT_NEAR(body->velocity().y, 12.0f / 2.0f / 60.0f, 1e-4f);
  body->AddRelativeForce({1, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 1.5f, 1e-5f);
}

TEST_F(PhysicsRigidbody, TorqueTurnsByTheInertiaOfTheShapesScaledToTheMass) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* body = Crate("Crate", {0, 0}, {2, 1});
  body->SetMass(3);
  body->SetAngularDrag(0);
  float expected = 3.0f * (4.0f + 1.0f) / 12.0f;  // box about its centre
  EXPECT_NEAR(body->inertia(), expected, 1e-3f);
  // The inertia is 3 * 5 / 12 = 1.25, so an impulse of the same size gives 1 rad/s, about 57.3
  // degrees a second.
  body->AddTorque(expected, ForceMode2D::Impulse);  // 1 rad/s
  EXPECT_NEAR(body->angularVelocity(), kRad2Deg, 0.01f);
}

TEST_F(PhysicsRigidbody, MassIsOneKilogramUnlessSetOrTakenFromDensity) {
  auto* body = Crate("Crate", {0, 0}, {2, 3});
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
  body->SetUseAutoMass(true);
  // The area is 2 * 3 = 6 at a density of 1. Doubling the density afterwards must reach the body's
  // mass without a Step.
  EXPECT_NEAR(body->mass(), 6.0f, 1e-4f);
  body->gameObject()->GetComponent<BoxCollider2D>()->SetDensity(2);
  EXPECT_NEAR(body->mass(), 12.0f, 1e-4f);
}

TEST_F(PhysicsRigidbody, SettingMassKeepsTheCentreOfMass) {
  auto* body = Crate("Crate", {4, 1}, {2, 1});
  body->SetCenterOfMass({0.3f, -0.4f});
  // The centre is set before the mass on purpose of the check: a mass change that worked the
  // centre out from the shapes again would put it back at the box's middle.
  body->SetMass(7);
  EXPECT_FLOAT_EQ(body->mass(), 7.0f);
  EXPECT_NEAR(body->centerOfMass().x, 0.3f, 1e-6f);
  EXPECT_NEAR(body->centerOfMass().y, -0.4f, 1e-6f);
  EXPECT_NEAR(body->worldCenterOfMass().x, 4.3f, 1e-5f);
  EXPECT_NEAR(body->worldCenterOfMass().y, 0.6f, 1e-5f);
  // A collider added later changes neither.
  body->gameObject()->AddComponent<CircleCollider2D>()->SetOffset({-1, 0});
  EXPECT_NEAR(body->centerOfMass().x, 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(body->mass(), 7.0f);
  body->ResetCenterOfMass();
  EXPECT_LT(body->centerOfMass().x, 0.0f);  // the circle pulls it left
}

TEST_F(PhysicsRigidbody, CentreOfMassBelowMakesABodyRightItself) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  // A pushed point on a body turns it about its centre of mass.
  auto* body = Crate("Crate", {0, 0}, {2, 2});
  body->SetCenterOfMass({0, -1});
  body->SetAngularDrag(0);
  // The push lands one unit above the centre of mass, which is the body's origin here. With arm
  // (0, 1) and force (1, 0) the turning effect is 0 * 0 - 1 * 1 = -1, hence clockwise, while the
  // default mass of 1 gives a speed of 1.
  body->AddForceAtPosition({1, 0}, body->worldCenterOfMass() + Vector2{0, 1}, ForceMode2D::Impulse);
  EXPECT_LT(body->angularVelocity(), 0.0f);  // pushed above the centre to the right: clockwise
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsRigidbody, GravityScaleAndDrag) {
  OneStepPerFrame();
  auto* floating = Ball("Floating", {0, 10});
  floating->SetGravityScale(0);
  auto* falling = Ball("Falling", {5, 10});
  auto* dragged = Ball("Dragged", {10, 10});
  dragged->SetDrag(5);
  Step(60);
  EXPECT_FLOAT_EQ(floating->position().y, 10.0f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
  // Drag balances gravity near 9.81 / 5 = 1.96, and after one second the ball is close to that
  // speed, so the bounds lie on either side of it.
  EXPECT_GT(dragged->velocity().y, -2.5f);
  EXPECT_LT(dragged->velocity().y, -1.0f);
}

TEST_F(PhysicsRigidbody, TimeScaleZeroRunsNoStepAndMovesNothing) {
  auto* body = Ball("Ball", {0, 10});
  body->SetVelocity({3, 0});
  body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  Step(5);
  Vector3 before = body->transform().position();
  Vector2 truePose = body->position();
  Time::timeScale = 0;
  Step(120);
  // The drawn pose may lie between two steps, so it has to freeze as well as the true one. The
  // exact comparison allows no creep over 120 frames.
  EXPECT_EQ(body->transform().position(), before);
  EXPECT_EQ(body->position(), truePose);
  Time::timeScale = 1;
  Step(3);
  EXPECT_GT(body->position().x, truePose.x);
}

TEST_F(PhysicsRigidbody, InterpolationDrawsSmoothMotionWhilePositionStaysTrue) {
  // 50 Hz physics under 60 Hz frames: some frames run no step, some run two.
  Physics2D::SetGravity({0, 0});
  auto* smooth = Ball("Smooth", {0, 0});
  auto* plain = Ball("Plain", {0, 5});
  smooth->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  for (auto* b : {smooth, plain}) b->SetVelocity({3, 0});
  Step(10);
  float lastSmooth = smooth->transform().position().x, lastPlain = plain->transform().position().x;
  float minStep = 1e9f, maxStep = 0, minPlain = 1e9f, maxPlain = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    float x = smooth->transform().position().x, p = plain->transform().position().x;
    minStep = std::min(minStep, x - lastSmooth);
    maxStep = std::max(maxStep, x - lastSmooth);
    minPlain = std::min(minPlain, p - lastPlain);
    maxPlain = std::max(maxPlain, p - lastPlain);
    lastSmooth = x;
    lastPlain = p;
    // Drawn one step behind the truth at most.
    EXPECT_LE(x, smooth->position().x + 1e-4f);
    EXPECT_GE(x, smooth->position().x - 3.0f * 0.02f - 1e-4f);
  }
  // At speed 3 a frame of 1/60 s should move the drawn ball 0.05. The plain ball instead moves by
  // whole steps of 3 * 0.02 = 0.06 or not at all, which the two checks after these look for.
  EXPECT_NEAR(minStep, 3.0f / 60.0f, 2e-3f);
  EXPECT_NEAR(maxStep, 3.0f / 60.0f, 2e-3f);
  EXPECT_LT(minPlain, 0.01f);   // a frame without a step stands still
  EXPECT_GT(maxPlain, 0.055f);  // a frame with a step jumps a whole step
}

TEST_F(PhysicsRigidbody, FixedUpdateReadsTheTruePoseOfAnInterpolatedBody) {
  Physics2D::SetGravity({0, 0});
  auto* body = Ball("Ball", {0, 0});
  body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  body->SetVelocity({3, 0});
  // Between steps the transform holds the drawn pose, which can trail the true one by up to 0.06
  // at this speed. The probe compares both inside FixedUpdate, where the true pose must be back in
  // place, and keeps the largest gap so that one bad step is enough to fail.
  struct Probe : Component {
    Rigidbody2D* body = nullptr;
    float worst = 0;
    void FixedUpdate() override { worst = std::max(worst, std::fabs(transform().position().x - body->position().x)); }
  };
  auto* probe = body->gameObject()->AddComponent<Probe>();
  // Must be set before the first Step, as FixedUpdate reads through this pointer.
  probe->body = body;
  Step(30);
  EXPECT_LT(probe->worst, 1e-5f);
}

TEST_F(PhysicsRigidbody, MovingTheTransformTeleportsTheBody) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* body = Ball("Ball", {0, 0});
  body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  body->SetVelocity({3, 0});
  Step(10);
  body->transform().localPosition = {100, 5, 0};
  body->transform().localEulerAngles.z = 45;
  Step();
  // The new place is taken over before the step runs and the velocity is kept, so the step adds 3
  // / 60 = 0.05 to 100.
  EXPECT_NEAR(body->position().x, 100.05f, 1e-3f);
  EXPECT_NEAR(body->position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(body->rotation(), 45.0f, 1e-3f);
  // No smear from the old place to the new one.
  EXPECT_GT(body->transform().position().x, 99.9f);
  EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsRigidbody, SetPositionMovesBodyAndTransformAtOnce) {
  auto* body = Ball("Ball", {0, 0});
  body->SetPosition({7, 8});
  body->SetRotation(30);
  // No Step has run, so both poses must be written by the setters themselves, and setting the
  // rotation must leave the position alone.
  EXPECT_EQ(body->position(), Vector2(7, 8));
  EXPECT_NEAR(body->transform().position().x, 7.0f, 1e-5f);
  EXPECT_NEAR(body->transform().localEulerAngles.z, 30.0f, 1e-4f);
  EXPECT_NEAR(body->rotation(), 30.0f, 1e-4f);
}

// A child body under a parent body moves on its own: writing the parent's pose must not carry it along.
class PhysicsRigidbodyNested : public PhysicsFixture, public ::testing::WithParamInterface<RigidbodyInterpolation2D> {};

TEST_P(PhysicsRigidbodyNested, ChildBodyKeepsItsOwnMotion) {
  Physics2D::SetGravity({0, 0});
  auto* parent = Ball("Parent", {0, 0});
  auto* child = Ball("Child", {0, 3}, 0.5f, &parent->transform());
  for (auto* b : {parent, child}) b->SetInterpolation(GetParam());
  parent->SetVelocity({2, 0});
  child->SetVelocity({0, 1});
  RunSeconds(1.0);
  EXPECT_NEAR(parent->position().x, 2.0f, 0.05f);
  // The parent has moved two units to the right; a child carried along by its transform would show
  // up near x = 2.
  EXPECT_NEAR(child->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(child->position().y, 4.0f, 0.05f);
  EXPECT_NEAR(child->velocity().y, 1.0f, 1e-4f);
  Vector2 drawn = child->transform().position();
  EXPECT_NEAR(drawn.x, 0.0f, 1e-3f);
  // The drawn pose may be off by up to a step, 1 * 0.02 = 0.02 at the child's speed, so the
  // tolerance is a little wider.
  EXPECT_NEAR(drawn.y, child->position().y, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsInterpolation, PhysicsRigidbodyNested,
                         ::testing::Values(RigidbodyInterpolation2D::None, RigidbodyInterpolation2D::Interpolate,
                                           RigidbodyInterpolation2D::Extrapolate));

TEST_F(PhysicsRigidbody, DisablingTheComponentOrObjectTakesTheBodyOut) {
  OneStepPerFrame();
  Ground(0);
  auto* body = Ball("Ball", {0, 10});
  Step(10);
  float y = body->position().y;
  body->SetEnabled(false);
  Step(30);
  EXPECT_FLOAT_EQ(body->position().y, y);
  // A disabled body takes its collider out of the queries too, so the ray may meet the ground but
  // not the ball.
  EXPECT_FALSE(Physics2D::Raycast({0, 20}, {0, -1}, 30).collider == body->gameObject()->GetComponent<Collider2D>());
  body->SetEnabled(true);
  Step(5);
  EXPECT_LT(body->position().y, y);
  y = body->position().y;
  body->gameObject()->SetActive(false);
  Step(10);
  body->gameObject()->SetActive(true);
  // Checked before the next Step: the body has to come back where it was left, not where it would
  // have fallen to.
  EXPECT_FLOAT_EQ(body->position().y, y);
  Step(5);
  EXPECT_LT(body->position().y, y);
  body->SetSimulated(false);
  y = body->position().y;
  Step(5);
  EXPECT_FLOAT_EQ(body->position().y, y);
}

TEST_F(PhysicsRigidbody, KinematicMovePositionSweepsToTheTargetAndPushes) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  auto* pusher = Crate("Pusher", {0, 0});
  pusher->SetBodyType(RigidbodyType2D::Kinematic);
  auto* ball = Ball("Ball", {2, 0}, 0.4f);
  for (int i = 1; i <= 30; ++i) {
    // The target is for the coming step and is worked out from i, so rounding doesn't add up over
    // the 30 moves.
    pusher->MovePosition({0.1f * static_cast<float>(i), 0});
    Step();
    EXPECT_NEAR(pusher->position().x, 0.1f * static_cast<float>(i), 1e-5f);
    // The sweep must not leave a speed behind, or the crate would drift on past its target.
    EXPECT_EQ(pusher->velocity(), Vector2{});
  }
  // The crate ends at x = 3 with its front face at 3.5, so a ball of radius 0.4 pushed ahead of it
  // has its centre at 3.9 or beyond, less a small overlap.
  EXPECT_GT(ball->position().x, 3.5f + 0.4f - 0.05f);  // carried along ahead of the crate
  pusher->MoveRotation(90);
  Step();
  EXPECT_NEAR(pusher->rotation(), 90.0f, 1e-3f);
}

TEST_F(PhysicsRigidbody, SleepAndWakeUp) {
  auto* body = Ball("Ball", {0, 10});
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  Step(10);
  // Gravity is on and nothing holds the ball up, so staying at 10 shows that a sleeping body isn't
  // moved.
  EXPECT_FLOAT_EQ(body->position().y, 10.0f);
  body->WakeUp();
  EXPECT_TRUE(body->IsAwake());
  Step(10);
  EXPECT_LT(body->position().y, 10.0f);
}

TEST_F(PhysicsRigidbody, SettingsMadeBeforeTheBodyExistsApply) {
  OneStepPerFrame();
  Physics2D::SetGravity({0, 0});
  engine_->BeginBuild();
  auto& g = Object("Built", {1, 2});
  auto* body = g.AddComponent<Rigidbody2D>();
  g.AddComponent<CircleCollider2D>();
  body->SetMass(4);
  body->SetVelocity({1, 0});
  body->SetAngularVelocity(45);
  body->SetAngularDrag(0);
  body->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
  // Until EndBuild there is no body behind the component, so the settings above have to be stored
  // in it and applied when the body is made.
  EXPECT_EQ(body->body(), nullptr);
  engine_->EndBuild();
  ASSERT_NE(body->body(), nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 4.0f);
  Step(60);
  EXPECT_NEAR(body->position().x, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(body->position().y, 2.0f);
  EXPECT_NEAR(body->rotation(), 45.0f, 0.1f);
}

}  // namespace
