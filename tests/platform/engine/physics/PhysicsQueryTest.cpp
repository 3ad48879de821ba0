/*
 * Builds small scenes and puts questions to the static Physics2D queries: rays first, then point
 * and circle overlaps, then the table of layer pairs that ignore each other. Most query tests ask
 * right after adding colliders, with no Step, while the layer tests let bodies fall and judge the
 * table by where they end up. Settings go through static calls and are often left changed when a
 * test ends, yet the tests count on defaults at their start.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.hpp"

using namespace engine;
using physicstest::ContactRecorder;
using physicstest::PhysicsFixture;

namespace {

class PhysicsRaycast : public PhysicsFixture {
 protected:
  // The box keeps its default size, one unit wide, so a wall at x = 5 has its faces at 4.5 and
  // 5.5.
  BoxCollider2D* Wall(const std::string& name, float x, bool trigger = false, int layer = 0) {
    auto& g = Object(name, {x, 0});
    g.layer = layer;
    auto* box = g.AddComponent<BoxCollider2D>();
    box->SetIsTrigger(trigger);
    return box;
  }
};

TEST_F(PhysicsRaycast, HitsTheFirstColliderAlongTheRay) {
  auto* far = Wall("Far", 10);
  auto* near = Wall("Near", 5);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 4.5f / 20.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // From x = 20 the far wall's right face at 10.5 comes first. The distance is in world units, 20
  // - 10.5 = 9.5, not divided by the 3 in the direction.
  auto back = Physics2D::Raycast({20, 0}, {-3, 0});  // direction need not be unit; no length limit
  EXPECT_EQ(back.collider, far);
  EXPECT_NEAR(back.distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsRaycast, MissesWhatLiesBeyondItsLength) {
  Wall("Wall", 5);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 4.4f));
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 4.6f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100));
  // A zero direction has no heading to normalise, so it has to count as a miss.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100));
}

TEST_F(PhysicsRaycast, TriggersInTheWayCountOnlyWhenQueriesHitTriggers) {
  auto* zone = Wall("Zone", 3, true);
  auto* wall = Wall("Wall", 5);
  EXPECT_TRUE(Physics2D::queriesHitTriggers());
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20).collider, zone);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20).collider, wall);
}

TEST_F(PhysicsRaycast, ARayStartingInsideAColliderHitsItUnlessToldNotTo) {
  auto* inside = Wall("Around", 0);
  auto* wall = Wall("Wall", 5);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 20);
  EXPECT_EQ(hit.collider, inside);
  // The ray starts at the box's centre and crosses no surface to get in, so the distance is
  // exactly 0 and the normal points back against the ray.
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);
  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20).collider, wall);
}

TEST_F(PhysicsRaycast, LayerMaskFiltersColliders) {
  Wall("Bikes", 3, false, 8);
  auto* wall = Wall("Wall", 5, false, 0);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, ~(1 << 8)).collider, wall);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1 << 8).collider->name(), "Bikes");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1 << 3));
}

TEST_F(PhysicsRaycast, EdgeChainsAreHitFromEitherSide) {
  auto& track = Object("Track", {0, 0});
  track.AddComponent<EdgeCollider2D>()->SetPoints({{-10, 0}, {0, 0}, {10, 1}});
  auto down = Physics2D::Raycast({-5, 5}, {0, -1}, 10);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
  // The second segment climbs one unit over ten, so at x = 5 it lies at 0.5. Its normal turns to
  // the side the ray came from, here about (0.1, -1).
  auto up = Physics2D::Raycast({5, -5}, {0, 1}, 10);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up.point.y, 0.5f, 1e-4f);
  EXPECT_LT(up.normal.y, -0.9f);
}

TEST_F(PhysicsRaycast, HitOnAChildColliderNamesTheBodyAndReadsNullOnceDestroyed) {
  auto* body = Crate("Bike", {0, 0});
  // The part has no body of its own, so its collider counts towards the parent's body and the hit
  // has to name that one.
  auto& part = Object("Part", {3, 0}, &body->transform());
  auto* partCollider = part.AddComponent<CircleCollider2D>();
  auto hit = Physics2D::Raycast({10, 0}, {-1, 0}, 20);
  EXPECT_EQ(hit.collider, partCollider);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
  Destroy(body->gameObject());
  Step();
  // The hit outlives what it names, so it must notice that collider and body are gone instead of
  // handing out stale pointers.
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsRaycast, SeesTransformsMovedThisFrameOnlyAfterSync) {
  auto* wall = Wall("Wall", 5);
  Step();
  wall->transform().localPosition = {2, 0, 0};
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 20).distance, 4.5f, 1e-4f);
  Physics2D::SyncTransforms();
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 20).distance, 1.5f, 1e-4f);
}

TEST_F(PhysicsRaycast, WithoutAWorldQueriesFindNothing) {
  Wall("Wall", 5);
  // The wall's component is still there when the world goes, so queries must cope with having no
  // world to ask.
  world_.reset();
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20));
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

// The race's ground probe: a ray from 1 cm below a wheel's lowest point, one wheel radius long, straight down.
struct GroundCase {
  const char* name;
  int kind;  // 0 box, 1 edge, 2 thick edge
};

class PhysicsGroundProbe : public PhysicsFixture, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(PhysicsGroundProbe, MeetsTheGroundAWheelRestsOn) {
  OneStepPerFrame();
  if (GetParam().kind == 0) {
    Ground(0);
  } else {
    auto& track = Object("Track", {0, 0});
    auto* edge = track.AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-20, 0}, {20, 0}});
    if (GetParam().kind == 2) edge->SetEdgeRadius(0.02f);
  }
  const float radius = 0.35f;
  auto* chassis = Crate("Chassis", {0, 0.9f}, {1.6f, 0.4f});
  chassis->SetMass(60);
  auto* wheel = Ball("Wheel", {0, 0.4f}, radius);
  wheel->SetMass(8);
  auto* joint = chassis->gameObject()->AddComponent<WheelJoint2D>();
  joint->SetConnectedBody(wheel);
  joint->SetAnchor({0, -0.5f});
  int misses = 0;
  for (int i = 0; i < 180; ++i) {
    Step();
    if (i < 60) continue;  // settling on the spring
    float r = radius + 0.01f;
    // A resting wheel has its centre about 0.35 up, so a ray from 0.36 below it starts about 1 cm
    // under the ground line. It still hits because a box counts from its inside and an edge has a
    // skin around it.
    auto hit = Physics2D::Raycast(wheel->position() - Vector2{0, r}, {0, -1}, r);
    if (!hit) ++misses;
  }
  EXPECT_EQ(misses, 0);
  if (GetParam().kind != 0) {
    // Under the line, beyond its skin, a ray going away from it finds nothing.
    EXPECT_FALSE(Physics2D::Raycast(wheel->position() - Vector2{0, 0.36f + 0.5f}, {0, -1}, 0.36f));
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicsGrounds, PhysicsGroundProbe,
                         ::testing::Values(GroundCase{"Box", 0}, GroundCase{"Edge", 1}, GroundCase{"ThickEdge", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsOverlap : public PhysicsFixture {};

TEST_F(PhysicsOverlap, PointAndCircleFindCollidersTouchingThem) {
  auto& box = Object("Box", {0, 0});
  auto* boxCollider = box.AddComponent<BoxCollider2D>();
  auto& track = Object("Track", {0, 0});
  auto* edge = track.AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-10, -2}, {10, -2}});
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), boxCollider);
  EXPECT_TRUE(boxCollider->OverlapPoint({0.4f, -0.4f}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, -2.005f}), edge);  // within the line's skin
  EXPECT_EQ(Physics2D::OverlapPoint({0, -2.05f}), nullptr);
  EXPECT_FALSE(edge->OverlapPoint({0, -1.95f}));
  // Thickened by 0.1, the line covers y from -2.1 to -1.9, so the point at -1.95 that just missed
  // now lies on it.
  edge->SetEdgeRadius(0.1f);
  EXPECT_TRUE(edge->OverlapPoint({0, -1.95f}));
  EXPECT_EQ(Physics2D::OverlapCircle({0, -2.2f}, 0.3f), edge);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 3}, 0.3f), nullptr);
  // Centred at -1.2 with radius 1, the circle spans y from -2.2 to -0.2 and meets both the box's
  // bottom at -0.5 and the line at -2.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, -1.2f}, 1.0f).size(), 2u);
}

class PhysicsLayers : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsLayers, BodiesOnIgnoredLayersPassThroughEachOther) {
  OneStepPerFrame();
  const bool ignore = GetParam();
  Physics2D::IgnoreLayerCollision(8, 8, ignore);
  EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(8, 8), ignore);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 8));
  Ground(0);
  auto* lower = Crate("Lower", {0, 0.5f});
  auto* upper = Crate("Upper", {0, 3});
  lower->gameObject()->layer = upper->gameObject()->layer = 8;
  RunSeconds(2);
  EXPECT_NEAR(lower->position().y, 0.5f, 0.02f);
  // When ignored, the upper crate falls through the lower one and rests on the ground at 0.5,
  // since layers 0 and 8 still collide. Otherwise it stands one crate higher, at 1.5.
  float expected = ignore ? 0.5f : 1.5f;
  EXPECT_NEAR(upper->position().y, expected, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsIgnore, PhysicsLayers, ::testing::Bool());

class PhysicsLayer : public PhysicsFixture {};

TEST_F(PhysicsLayer, IgnoringLayersThatAlreadyTouchSeparatesThem) {
  OneStepPerFrame();
  Ground(0);
  auto* lower = Crate("Lower", {0, 0.5f});
  auto* upper = Crate("Upper", {0, 1.5f});
  upper->gameObject()->layer = 9;
  auto* log = upper->gameObject()->AddComponent<ContactRecorder>();
  RunSeconds(1);
  ASSERT_NEAR(upper->position().y, 1.5f, 0.05f);
  // The crates already touch, so standing contacts have to be dropped, not just new ones refused.
  // The ground shares layer 0 with the lower crate and lets go as well.
  Physics2D::IgnoreLayerCollision(0, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 0));
  RunSeconds(1);
  EXPECT_LT(upper->position().y, -2.0f);  // through the crate and the ground
  EXPECT_GE(log->exits, 1);
  Physics2D::IgnoreLayerCollision(0, 9, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 9));
  (void)lower;
}

TEST_F(PhysicsLayer, ChangingAnObjectsLayerIsPickedUpBeforeTheNextStep) {
  OneStepPerFrame();
  Physics2D::IgnoreLayerCollision(0, 12);
  Ground(0);
  auto* ball = Ball("Ball", {0, 2});
  RunSeconds(1);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
  // The ball landed because it began on a layer that meets the ground; from here the pair (0, 12)
  // applies and has to end a resting contact.
  ball->gameObject()->layer = 12;
  RunSeconds(1);
  EXPECT_LT(ball->position().y, -1.0f);
  EXPECT_EQ(ball->gameObject()->GetComponent<Collider2D>()->layer(), 12);
}

TEST_F(PhysicsLayer, LayerNumbersOutsideTheRangeAreRefused) {
  Physics2D::IgnoreLayerCollision(3, 40);
  EXPECT_TRUE(Logged("layer numbers must be between 0 and 31"));
  // Layer 31 is checked because a 40 clamped to the top of the range would land there.
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 31));
}

TEST_F(PhysicsLayer, TheTopLayerWorksToo) {
  Physics2D::IgnoreLayerCollision(31, 0);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 31));
  auto& g = Object("Top", {5, 0});
  g.layer = 31;
  g.AddComponent<BoxCollider2D>();
  // Bit 31 is the sign bit of an int, so this mask is negative as a number and has to be read as
  // plain bits.
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10, 1 << 31));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, ~(1 << 31)));
}

}  // namespace
