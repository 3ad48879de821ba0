/*
 * Drives small scenes through landings, rolls, overlaps and removals, then reads what the contact
 * callbacks reported. Recorders sit on one or both objects of a pair, so a test can check that the
 * two sides agree on enters, stays and exits. Later tests change the world or throw from inside a
 * callback to show that delivery carries on. The scenes have no explicit synchronisation: a test
 * runs long enough for the event to happen and then compares counters.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::ContactRecorder;
using physicstest::PhysicsFixture;

namespace {

class PhysicsContacts : public PhysicsFixture {};

TEST_F(PhysicsContacts, RestingBallEntersOnceStaysAndExitsWhenLifted) {
  OneStepPerFrame();
  auto* ground = Ground(0);
  auto* groundLog = ground->gameObject()->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 1});
  auto* ballLog = ball->gameObject()->AddComponent<ContactRecorder>();
  // The ball's underside starts 0.5 above the ground, so half a second covers the landing and a
  // few Stay calls as well.
  RunSeconds(0.5);
  EXPECT_EQ(ballLog->enters, 1);
  EXPECT_EQ(groundLog->enters, 1);
  EXPECT_GT(ballLog->stays, 5);
  EXPECT_EQ(ballLog->stays, groundLog->stays);
  RunSeconds(3);
  EXPECT_EQ(ballLog->enters, 1);
  EXPECT_EQ(ballLog->exits, 0);
  // The count is taken after the ball has had time to fall asleep; a further second must not add
  // to it.
  int staysWhileResting = ballLog->stays;
  RunSeconds(1);
  EXPECT_EQ(ballLog->stays, staysWhileResting);  // asleep: no more Stay
  // Moving the resting ball away must end the contact within one step. The exit carries no contact
  // points, and the later fall from 10 counts as a fresh enter.
  ball->transform().localPosition = {0, 10, 0};
  Step();
  EXPECT_EQ(ballLog->exits, 1);
  EXPECT_EQ(groundLog->exits, 1);
  EXPECT_TRUE(ballLog->last.contacts.empty());
  RunSeconds(3);
  EXPECT_EQ(ballLog->enters, 2);
  EXPECT_EQ(ballLog->exits, 1);
}

TEST_F(PhysicsContacts, CollisionDescribesTheOtherSideWithNormalsTowardsTheReceiver) {
  OneStepPerFrame();
  auto* ground = Ground(0);
  auto* groundLog = ground->gameObject()->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 3});
  auto* ballLog = ball->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(1);
  ASSERT_EQ(ballLog->enters, 1);
  // Read from lastEnter because Stay calls during the rest of the second overwrite last.
  const Collision2D& hit = ballLog->lastEnter;
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.otherCollider, ball->gameObject()->GetComponent<Collider2D>());
  // The ground has a collider but no Rigidbody2D, so the receiver finds no body on the other side.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.otherRigidbody, ball);
  EXPECT_EQ(hit.gameObject, ground->gameObject());
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
  // Falling 2.5 m: the ground comes at the ball at about 7 m/s, as seen before the impact.
  EXPECT_GT(hit.relativeVelocity.y, 6.0f);
  // The same impact seen from the ground: collider and rigidbody now name the ball, and both the
  // normal and the relative velocity change sign.
  const Collision2D& seenByGround = groundLog->lastEnter;
  EXPECT_EQ(seenByGround.collider, ball->gameObject()->GetComponent<Collider2D>());
  EXPECT_EQ(seenByGround.rigidbody, ball);
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_LT(seenByGround.relativeVelocity.y, -6.0f);
}

TEST_F(PhysicsContacts, ARollAlongAChainOfManyEdgesEntersOnce) {
  OneStepPerFrame();
  auto& track = Object("Track", {0, 0});
  std::vector<Vector2> points;
  // 401 points make 400 edges of 0.1, running from x = -5 to 35. The ball begins on the track at
  // -4 and cannot reach its end in 2 seconds at 6 units/s.
  for (int i = 0; i <= 400; ++i) points.push_back({-5.0f + 0.1f * static_cast<float>(i), 0.0f});
  track.AddComponent<EdgeCollider2D>()->SetPoints(points);
  auto* trackLog = track.AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {-4, 0.6f});
  ball->SetVelocity({6, 0});
  auto* log = ball->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(2);
  EXPECT_GT(ball->position().x, 4.0f);  // crossed dozens of edges
  // Contacts are counted per pair of colliders, not per edge. Going from -4 past 4 crosses about
  // 80 edges, yet there must be one enter and no exit in between.
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 0);
  EXPECT_EQ(trackLog->enters, 1);
}

TEST_F(PhysicsContacts, TriggersNotifyBothSidesOnceOnEntryAndOnExit) {
  OneStepPerFrame();
  auto& zone = Object("Coin", {0, 0});
  zone.tag = "Coin";
  auto* area = zone.AddComponent<CircleCollider2D>();
  area->SetRadius(1);
  area->SetIsTrigger(true);
  auto* zoneLog = zone.AddComponent<ContactRecorder>();
  // With radii 1 and 0.25, the ball overlaps the zone from y = 1.25 down to -1.25. There is no
  // ground, so it leaves again and both the enter and the exit can be counted.
  auto* ball = Ball("Ball", {0, 3}, 0.25f);
  auto* log = ball->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(2);
  EXPECT_LT(ball->position().y, -3.0f);  // fell through
  EXPECT_EQ(log->triggerEnters, 1);
  EXPECT_EQ(log->triggerExits, 1);
  EXPECT_EQ(log->lastTrigger, area);
  EXPECT_TRUE(log->lastTrigger->gameObject()->CompareTag("Coin"));
  EXPECT_EQ(zoneLog->triggerEnters, 1);
  EXPECT_EQ(zoneLog->triggerExits, 1);
  // A trigger must not also produce collision callbacks.
  EXPECT_EQ(log->enters + log->stays + zoneLog->enters, 0);
}

TEST_F(PhysicsContacts, ChildColliderNotifiesItsObjectAndTheBodysObject) {
  OneStepPerFrame();
  Ground(0);
  auto* body = Crate("Bike", {0, 2}, {2, 0.5f});
  auto* bodyLog = body->gameObject()->AddComponent<ContactRecorder>();
  // The rider has a collider but no body of its own, so it belongs to the crate's body while
  // remaining a separate object with its own recorder.
  auto& rider = Object("Rider", {0, 0.6f}, &body->transform());
  rider.AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  auto* riderLog = rider.AddComponent<ContactRecorder>();
  // The half turn takes the rider from 0.6 above the crate's centre to 0.6 below it. Its lower
  // face is then at 1.3 and the crate's at 1.75, so the rider meets the ground first.
  body->transform().localEulerAngles.z = 180;  // upside down: lands on the rider
  RunSeconds(1.5);
  EXPECT_EQ(riderLog->enters, 1);
  EXPECT_EQ(riderLog->lastEnter.otherCollider, rider.GetComponent<Collider2D>());
  EXPECT_EQ(riderLog->lastEnter.otherRigidbody, body);
  EXPECT_EQ(bodyLog->enters, 1);  // the rider's entry reaches the body's object too
  EXPECT_EQ(bodyLog->lastEnter.otherCollider, rider.GetComponent<Collider2D>());
  EXPECT_EQ(rider.GetComponent<Collider2D>()->attachedRigidbody(), body);
}

TEST_F(PhysicsContacts, DisabledComponentsAreToldToo) {
  OneStepPerFrame();
  Ground(0);
  auto* ball = Ball("Ball", {0, 1});
  auto* log = ball->gameObject()->AddComponent<ContactRecorder>();
  // This switches off the recorder, not the collider: a disabled component still gets its
  // callback.
  log->SetEnabled(false);
  RunSeconds(1);
  EXPECT_EQ(log->enters, 1);
}

TEST_F(PhysicsContacts, DisablingAColliderReportsTheExitToBothSides) {
  OneStepPerFrame();
  auto* ground = Ground(0);
  auto* groundLog = ground->gameObject()->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 1});
  auto* ballLog = ball->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(1);
  ASSERT_EQ(ballLog->enters, 1);
  // The pair ends because a collider goes away, not because the shapes part. Both recorders stay
  // active and must hear of it by the next step.
  ball->gameObject()->GetComponent<Collider2D>()->SetEnabled(false);
  Step();
  EXPECT_EQ(ballLog->exits, 1);
  EXPECT_EQ(groundLog->exits, 1);
}

TEST_F(PhysicsContacts, TwoTriggersTouchedInOneStepBothEnter) {
  OneStepPerFrame();
  // The coins span -0.5 to -0.1 and 0.1 to 0.5, so they don't overlap. The level crate, 2 wide,
  // covers both and reaches them in the same step.
  for (float x : {-0.3f, 0.3f}) {
    auto& coin = Object("Coin", {x, 0});
    auto* c = coin.AddComponent<CircleCollider2D>();
    c->SetRadius(0.2f);
    c->SetIsTrigger(true);
  }
  auto* bike = Crate("Bike", {0, 2}, {2, 0.3f});
  auto* log = bike->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(1);
  EXPECT_EQ(log->triggerEnters, 2);
}

// Reacts to contacts by changing the world in every way game code might.
class Havoc : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++hits;
    // Here c.gameObject is the other object, the one that hit this component's owner. Each hit
    // replaces it with a new ball at x = 3 * hits, so the first one spawns at 3 and later ones
    // fall on to cause more hits.
    c.gameObject->SetActive(false);  // its fixtures go at once, mid-delivery
    Destroy(c.gameObject);
    auto& spawned = CreateGameObject("Spawned");
    spawned.transform().localPosition = {static_cast<float>(hits) * 3.0f, 5.0f, 0};
    spawned.AddComponent<Rigidbody2D>();
    spawned.AddComponent<CircleCollider2D>();
    // The result is ignored; the point is that a query may run while contacts are being delivered.
    Physics2D::Raycast({0, 10}, {0, -1});
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggers;
    // Hide the coin and drop the body that touched it, both at once.
    gameObject()->SetActive(false);
    // The null check covers a collider that has no body.
    if (Rigidbody2D* body = other.attachedRigidbody()) body->SetEnabled(false);
  }
  int hits = 0, triggers = 0;
};

TEST_F(PhysicsContacts, CallbacksMayDestroyDeactivateAndCreateBodies) {
  OneStepPerFrame();
  auto* ground = Ground(0);
  auto* havoc = ground->gameObject()->AddComponent<Havoc>();
  for (int i = 0; i < 6; ++i) {
    // The balls are 1.1 apart with a diameter of 1, so they don't touch each other. They start 0.1
    // above the ground and land nearly together, giving Havoc several hits to handle close to one
    // another.
    auto* b = Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 1.1f - 3.0f, 0.6f});
    b->gameObject()->AddComponent<ContactRecorder>();
  }
  auto& coin = Object("Coin", {20, 1});
  auto* area = coin.AddComponent<BoxCollider2D>();
  area->SetIsTrigger(true);
  auto* coinHavoc = coin.AddComponent<Havoc>();
  auto* runner = Ball("Runner", {20, 3});
  RunSeconds(3);
  EXPECT_GE(havoc->hits, 6);
  // The coin deactivates itself on the first entry, so a second count would mean that a hidden
  // trigger still reports.
  EXPECT_EQ(coinHavoc->triggers, 1);
  EXPECT_FALSE(runner->enabled());
  // Spawned balls landed and were removed in turn; nothing is left dangling.
  RunSeconds(1);
  // Removed balls must not leave their pairs behind; with six or more removals, stale pairs would
  // exceed this bound.
  EXPECT_LE(world_->stats().contactPairs, 2);
}

TEST_F(PhysicsContacts, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  OneStepPerFrame();
  struct Thrower : Component {
    void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("bad landing"); }
  };
  auto* ground = Ground(0);
  // Thrower is added before the recorder on the same object, so the recorder's single enter shows
  // that the exception did not cut delivery short.
  ground->gameObject()->AddComponent<Thrower>();
  auto* log = ground->gameObject()->AddComponent<ContactRecorder>();
  Ball("Ball", {0, 1});
  RunSeconds(1);
  EXPECT_TRUE(Logged("bad landing"));
  EXPECT_EQ(log->enters, 1);
}

}  // namespace
