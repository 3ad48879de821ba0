/*
 * Checks that bodies, fixtures, joints and contact pairs come and go with the objects that own
 * them. Two builders make a jointed bike and a track with a coin, and the tests then destroy,
 * deactivate or reload them and compare the world's statistics with exact counts. Other tests take
 * the world away first, or try to create a second one. Some counts are read right after a call and
 * others after a step, and that timing is part of what is checked.
 */
#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::ContactRecorder;
using physicstest::PhysicsFixture;

namespace {

// A chassis with a rider collider and two wheels on wheel joints, as the race builds its bikes.
GameObject& BuildBike(Scene& scene, Vector2 at) {
  auto& root = scene.CreateObject("Bike");
  root.transform().localPosition = {at.x, at.y, 0};
  auto* chassis = root.AddComponent<Rigidbody2D>();
  chassis->SetMass(8);
  chassis->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  root.AddComponent<BoxCollider2D>()->SetSize({1.6f, 0.4f});
  // The rider gets no body, so its collider belongs to the chassis. This is what the test that
  // destroys the chassis body relies on.
  auto& rider = scene.CreateObject("Rider", &root.transform());
  rider.transform().localPosition = {0, 0.6f, 0};
  rider.AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  rider.AddComponent<ContactRecorder>();
  for (float x : {-0.7f, 0.7f}) {
    auto& wheel = scene.CreateObject(x < 0 ? "Rear" : "Front", &root.transform());
    wheel.transform().localPosition = {x, -0.5f, 0};
    // A wheel is a child of the bike but has its own body, so one bike adds three bodies to the
    // world. Its joint sits on the root, anchored at the wheel's local position.
    auto* body = wheel.AddComponent<Rigidbody2D>();
    body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    wheel.AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* joint = root.AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(body);
    joint->SetAnchor({x, -0.5f});
  }
  return root;
}

void BuildTrack(Scene& scene) {
  auto& track = scene.CreateObject("Track");
  std::vector<Vector2> points;
  // 201 points spaced 0.5 apart run from x = -20 to 80.
  for (int i = 0; i <= 200; ++i) points.push_back({static_cast<float>(i) * 0.5f - 20.0f, 0.0f});
  track.AddComponent<EdgeCollider2D>()->SetPoints(points);
  auto& coin = scene.CreateObject("Coin");
  coin.tag = "Coin";
  coin.transform().localPosition = {0, 0.5f, 0};
  auto* c = coin.AddComponent<CircleCollider2D>();
  c->SetIsTrigger(true);
}

class PhysicsLifecycle : public PhysicsFixture {};

TEST_F(PhysicsLifecycle, DestroyingABikeLeavesNothingBehind) {
  OneStepPerFrame();
  BuildTrack(scene());
  auto& bike = BuildBike(scene(), {0, 1.5f});
  RunSeconds(1);
  auto before = world_->stats();
  EXPECT_EQ(before.bodies, 3 + 2);  // chassis, wheels; track and coin are static bodies
  EXPECT_EQ(before.joints, 2);
  EXPECT_GT(before.contactPairs, 0);
  // The whole object goes, with its children and joints. Bodies, joints and fixtures are checked
  // after one step, contact pairs after a second.
  Destroy(&bike);
  Step();
  auto after = world_->stats();
  EXPECT_EQ(after.bodies, 2);
  EXPECT_EQ(after.joints, 0);
  EXPECT_EQ(after.fixtures, 3);  // the track's two chains and the coin
  Step();
  EXPECT_EQ(world_->stats().contactPairs, 0);
}

TEST_F(PhysicsLifecycle, LoadingAnotherSceneClearsTheWorld) {
  engine_->RegisterScene("Race", [](Scene& s) {
    BuildTrack(s);
    // Bikes are 0.2 apart sideways and 1 apart in height, so they fall into a heap and the scene
    // is unloaded with many parts close together.
    for (int i = 0; i < 6; ++i) BuildBike(s, {static_cast<float>(i) * 0.2f, 1.5f + static_cast<float>(i)});
  });
  engine_->RegisterScene("Menu", [](Scene&) {});
  engine_->LoadSceneNow("Race");
  RunSeconds(2);
  // Six bikes of three bodies plus the track and the coin make 20. The second load must give the
  // same number, with nothing carried over.
  EXPECT_EQ(world_->stats().bodies, 6 * 3 + 2);
  engine_->LoadSceneNow("Menu");
  // Read without a step in between: loading the empty scene must clear the bodies, fixtures and
  // joints at once.
  auto s = world_->stats();
  EXPECT_EQ(s.bodies, 0);
  EXPECT_EQ(s.fixtures, 0);
  EXPECT_EQ(s.joints, 0);
  Step();
  EXPECT_EQ(world_->stats().contactPairs, 0);
  engine_->LoadSceneNow("Race");
  RunSeconds(1);
  EXPECT_EQ(world_->stats().bodies, 6 * 3 + 2);
}

TEST_F(PhysicsLifecycle, ObjectsSurviveTheWorldGoingFirst) {
  OneStepPerFrame();
  BuildTrack(scene());
  auto& bike = BuildBike(scene(), {0, 1.5f});
  RunSeconds(0.5);
  auto* chassis = bike.GetComponent<Rigidbody2D>();
  // This reverses the usual teardown order. The components outlive the world, so calls on them
  // must do nothing harmful and body() must return null.
  world_.reset();
  Step(10);  // nothing steps any more, nothing breaks
  chassis->AddForce({1, 0});
  chassis->SetVelocity({1, 0});
  EXPECT_EQ(chassis->body(), nullptr);
  Destroy(&bike);
  Step();
}

TEST_F(PhysicsLifecycle, AComponentEnabledWithoutAWorldWarnsOnce) {
  world_.reset();
  // The two balls bring four physics components, but the missing world must be reported once, not
  // per component.
  Ball("A", {0, 0});
  Ball("B", {1, 0});
  int warnings = 0;
  for (auto& [type, line] : logLines_)
    if (line.find("no PhysicsWorld exists") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

// The fixture already holds a world, so constructing another must throw.
TEST_F(PhysicsLifecycle, OnlyOneWorldAtATime) { EXPECT_THROW(PhysicsWorld second, std::logic_error); }

TEST_F(PhysicsLifecycle, DestroyingTheChassisFirstThenTheWheelsIsSafe) {
  OneStepPerFrame();
  BuildTrack(scene());
  auto& bike = BuildBike(scene(), {0, 1.5f});
  RunSeconds(0.5);
  // Take the chassis's body away alone: the joints lose their body, the rider collider re-homes.
  auto* chassis = bike.GetComponent<Rigidbody2D>();
  auto* riderCollider = bike.transform().Find("Rider")->gameObject().GetComponent<Collider2D>();
  // Destroys the component alone; the object, rider and wheels remain. No ancestor of the rider
  // then has a body, hence the null attachedRigidbody().
  Destroy(chassis);
  Step();
  EXPECT_EQ(world_->stats().joints, 0);
  EXPECT_EQ(riderCollider->attachedRigidbody(), nullptr);
  RunSeconds(0.5);
  EXPECT_TRUE(Logged("WheelJoint2D on 'Bike' needs a Rigidbody2D"));
  Destroy(&bike);
  Step(2);
  // What remains is the track and the coin.
  EXPECT_EQ(world_->stats().bodies, 2);
}

TEST_F(PhysicsLifecycle, DeactivatingAndReactivatingABikeRestoresIt) {
  OneStepPerFrame();
  BuildTrack(scene());
  auto& bike = BuildBike(scene(), {-10, 1.5f});
  RunSeconds(1);
  bike.SetActive(false);
  // The joints must go as soon as the object is deactivated, and come back just as promptly on
  // reactivation; no step runs before either check.
  EXPECT_EQ(world_->stats().joints, 0);
  EXPECT_EQ(world_->stats().bodies, 2 + 3);  // the bike's bodies stay, out of the simulation
  // Moved while inactive, so the wheels' bodies must follow to the new place when the bike
  // returns.
  bike.transform().localPosition = {5, 3, 0};
  Step(10);
  bike.SetActive(true);
  EXPECT_EQ(world_->stats().joints, 2);
  RunSeconds(2);
  auto* chassis = bike.GetComponent<Rigidbody2D>();
  EXPECT_NEAR(chassis->position().x, 5.0f, 0.3f);
  // Wheels 0.5 below the chassis with radius 0.3 put it near y = 0.8 at rest. The bounds catch a
  // bike that fell through the track or never came down from 3.
  EXPECT_GT(chassis->position().y, 0.4f);
  EXPECT_LT(chassis->position().y, 1.5f);
}

}  // namespace
