/*
 * Checks how edge, polygon, circle and box colliders become physics shapes, and how each collider
 * finds the body it belongs to. Tests set up objects with the fixture's helpers, then either let a
 * body fall and look where it rests, or cast rays at the shape and compare the hit point. The
 * splitting of outlines into convex pieces is also tested without a world, on outlines generated
 * here. Tests that let time run call OneStepPerFrame before they do.
 */
#include <cmath>

#include "PhysicsFixture.hpp"
#include "platform/engine/physics/detail/ConvexDecomposition.hpp"

using namespace engine;
using engine::detail::ConvexDecomposition;
using physicstest::ContactRecorder;
using physicstest::PhysicsFixture;

namespace {

// Gentle hills, like a race track: 2 km with a point every half metre.
std::vector<Vector2> Track(float length = 2000, float spacing = 0.5f) {
  // Both ends are included: 2000 / 0.5 + 1 = 4001 points. Half metres add up exactly in a float,
  // so the loop cannot lose the last one. The slope stays within 2 / 25 = 0.08.
  std::vector<Vector2> points;
  for (float x = 0; x <= length; x += spacing) points.push_back({x, 2.0f * std::sin(x / 25.0f)});
  return points;
}

class PhysicsEdgeCollider : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsEdgeCollider, BodiesDroppedOnALongChainComeToRestOnIt) {
  OneStepPerFrame();
  auto points = Track();
  if (GetParam()) std::reverse(points.begin(), points.end());  // either order is solid from above
  auto& track = Object("Track", {0, 0});
  auto* edge = track.AddComponent<EdgeCollider2D>();
  edge->SetPoints(points);
  // All points survive, so the spacing is wide enough for none to be dropped as a repeat.
  EXPECT_EQ(edge->pointCount(), 4001);
  // The sine peaks at a quarter turn plus whole turns; six whole turns give x of about 981.7 and a
  // height of 2.
  const float x = 25.0f * (kPi / 2.0f + 12.0f * kPi);  // a hilltop half way, where the surface is flat
  const float surface = 2.0f * std::sin(x / 25.0f);
  auto* crate = Crate("Crate", {x, surface + 3});
  auto* ball = Ball("Ball", {x + 3, surface + 5}, 0.4f);
  RunSeconds(4);
  // The crate's centre rests half its height above the line.
  EXPECT_NEAR(crate->position().y, surface + 0.5f, 0.05f);
  EXPECT_LT(crate->velocity().magnitude(), 0.05f);
  // The ball lands beside the hilltop and may roll, so the height to compare with is taken where
  // it ended up. Its radius of 0.4 lies in the middle of the range allowed below.
  float ballSurface = 2.0f * std::sin(ball->position().x / 25.0f);
  EXPECT_GT(ball->position().y, ballSurface + 0.3f);  // on the surface, not through it
  EXPECT_LT(ball->position().y, ballSurface + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsOrder, PhysicsEdgeCollider, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RightToLeft" : "LeftToRight"; });

class PhysicsEdge : public PhysicsFixture {};

TEST_F(PhysicsEdge, ABodyComingFromBelowIsStoppedToo) {
  OneStepPerFrame();
  // Gravity points up, so the ball rises against the underside of the line.
  Physics2D::SetGravity({0, 9.81f});
  auto& roof = Object("Roof", {0, 0});
  roof.AddComponent<EdgeCollider2D>()->SetPoints({{-5, 3}, {5, 3}});
  auto* ball = Ball("Ball", {0, 0});
  RunSeconds(2);
  // The centre stops one radius, 0.5, below the roof at y = 3.
  EXPECT_NEAR(ball->position().y, 2.5f, 0.03f);
}

TEST_F(PhysicsEdge, TooFewOrRepeatedPointsAreReported) {
  auto& a = Object("Single", {0, 0});
  a.AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}});
  EXPECT_TRUE(Logged("EdgeCollider2D on 'Single' has 1 distinct points; a line needs at least 2"));
  auto& b = Object("Doubled", {0, 0});
  auto* edge = b.AddComponent<EdgeCollider2D>();
  // The second (0, 0) and the point 0.001 past (1, 0) are dropped, which leaves a line through x =
  // 0, 1 and 2.
  edge->SetPoints({{0, 0}, {0, 0}, {1, 0}, {1.001f, 0}, {2, 0}});
  EXPECT_TRUE(Logged("EdgeCollider2D on 'Doubled': dropped 2 points"));
  EXPECT_EQ(world_->stats().fixtures, 2);  // the rest still makes a line (one chain each way)
  // Hits between the last two points left, so the line goes on past the dropped ones.
  EXPECT_TRUE(Physics2D::Raycast({1.5f, 1}, {0, -1}, 2));
}

TEST_F(PhysicsEdge, ScaleAndOffsetOfTheObjectApply) {
  auto& track = Object("Track", {10, 0});
  track.transform().localScale = {2, 3, 1};
  auto* edge = track.AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-1, 0}, {1, 0}});
  edge->SetOffset({0, 1});
  auto hit = Physics2D::Raycast({11.5f, 10}, {0, -1}, 20);
  ASSERT_TRUE(hit);
  // The offset is scaled with the object, so the line lies at y = 1 * 3. It runs from x = 10 - 2
  // to 10 + 2, which is why 11.5 hits and 12.5 misses.
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({12.5f, 10}, {0, -1}, 20));
}

// A U-shaped outline: a ball dropped in the middle must fall into the notch, not rest on the hull's top.
struct NotchCase {
  const char* name;
  bool clockwise;
  float scale;
};

class PhysicsPolygonNotch : public PhysicsFixture, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(PhysicsPolygonNotch, ABallFallsIntoTheNotch) {
  OneStepPerFrame();
  const NotchCase& c = GetParam();
  // A cup 6 wide and 3 high, listed counter-clockwise. The notch lies between x -1 and 1, with its
  // floor at y = 1.
  std::vector<Vector2> outline{{-3, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-3, 3}};
  if (c.clockwise) std::reverse(outline.begin(), outline.end());
  auto& cup = Object("Cup", {0, 0});
  cup.transform().localScale = {c.scale, c.scale, 1};
  cup.AddComponent<PolygonCollider2D>()->SetPoints(outline);
  // The drop height scales with the cup but the ball does not. In the half-size cup the notch is 1
  // wide, so a ball 0.8 across still fits.
  auto* ball = Ball("Ball", {0, 6 * c.scale}, 0.4f);
  RunSeconds(3);
  EXPECT_NEAR(ball->position().x, 0.0f, 0.05f);
  EXPECT_NEAR(ball->position().y, 1.0f * c.scale + 0.4f, 0.03f);
  // Seen from above, the ball is the first thing in the notch, so nothing covers the opening.
  auto floor = Physics2D::Raycast({0, 10 * c.scale}, {0, -1}, 20 * c.scale, Physics2D::AllLayers);
  ASSERT_TRUE(floor);
  EXPECT_EQ(floor.collider->gameObject(), ball->gameObject());
  // Halfway between the ball's side at 0.4 and the wall: 0.7 at full size and 0.45 at half size.
  float besideBall = (0.4f + c.scale) / 2;  // between the ball and the notch's wall
  auto notch = Physics2D::Raycast({besideBall, 10 * c.scale}, {0, -1}, 20 * c.scale);
  EXPECT_NEAR(notch.point.y, 1.0f * c.scale, 1e-3f);
  // Down onto the middle of the right wall, whose top must still be at full height.
  auto wall = Physics2D::Raycast({2 * c.scale, 10 * c.scale}, {0, -1}, 20 * c.scale);
  EXPECT_NEAR(wall.point.y, 3.0f * c.scale, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWindings, PhysicsPolygonNotch,
                         ::testing::Values(NotchCase{"CounterClockwise", false, 1.0f},
                                           NotchCase{"Clockwise", true, 1.0f}, NotchCase{"Scaled", false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsPolygon : public PhysicsFixture {};

TEST_F(PhysicsPolygon, DegenerateOutlinesWarnAndCollideWithNothing) {
  auto& line = Object("Flat", {0, 0});
  // Three points are enough in number but lie on one line, so the area is zero.
  line.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_TRUE(Logged("PolygonCollider2D on 'Flat' encloses no area"));
  auto& two = Object("Two", {0, 0});
  two.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
  EXPECT_TRUE(Logged("PolygonCollider2D on 'Two' has 2 points"));
  auto& bow = Object("Bowtie", {0, 0});
  bow.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  EXPECT_TRUE(Logged("PolygonCollider2D on 'Bowtie' has an outline that crosses itself"));
  // Only the bowtie leaves a shape: a crossing outline falls back to one hull, as the
  // decomposition test further down shows. The other two make none.
  EXPECT_EQ(world_->stats().fixtures, 1);
}

struct OutlineCase {
  const char* name;
  std::vector<Vector2> outline;
};

// A base 1 high with teeth 1 wide that reach up to 3. The outline runs along the bottom and comes
// back over the teeth from right to left, so it is counter-clockwise. Each tooth adds four points;
// 12 teeth give 50.
std::vector<Vector2> Comb(int teeth) {
  std::vector<Vector2> p{{0, 0}, {static_cast<float>(2 * teeth), 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    float x = static_cast<float>(2 * t);
    p.push_back({x + 2, 3});
    p.push_back({x + 1, 3});
    p.push_back({x + 1, 1});
    p.push_back({x, 1});
  }
  return p;
}

// Corners alternate between radius 3 and radius 1, so with seven arms every second corner points
// inwards and a cut is needed there.
std::vector<Vector2> Star(int arms) {
  std::vector<Vector2> p;
  for (int i = 0; i < 2 * arms; ++i) {
    float a = kPi * static_cast<float>(i) / static_cast<float>(arms);
    float r = i % 2 == 0 ? 3.0f : 1.0f;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// Already convex, but with 20 corners it is over the limit of eight per piece and must be split
// all the same.
std::vector<Vector2> Circle(int corners) {
  std::vector<Vector2> p;
  for (int i = 0; i < corners; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
    p.push_back({2 * std::cos(a), 2 * std::sin(a)});
  }
  return p;
}

// Counts the edges crossed to the right of the point; an odd number means inside, for either
// winding. Comparing with > at both ends counts a shared corner once and skips level edges, which
// would otherwise divide by zero.
bool Inside(Vector2 q, const std::vector<Vector2>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
        q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

class PhysicsConvexDecomposition : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(PhysicsConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutlineExactly) {
  const auto& outline = GetParam().outline;
  // The last argument is the most corners a piece may have, as checked below.
  auto result = ConvexDecomposition::Decompose(outline, 0.005f, 8);
  ASSERT_FALSE(result.pieces.empty());
  EXPECT_FALSE(result.usedHull);
  float total = 0;
  for (const auto& piece : result.pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
    float area = ConvexDecomposition::SignedArea(piece);
    EXPECT_GT(area, 0.0f);  // counter-clockwise
    total += area;
    Vector2 centre;
    for (Vector2 p : piece) centre += p;
    // The average of a convex piece's corners lies within it, so it must also lie within the
    // outline. This catches a piece that fills a gap, such as the space between two teeth.
    EXPECT_TRUE(Inside(centre / static_cast<float>(piece.size()), outline));
  }
  // Gaps would make the sum too small and overlaps too large. The absolute value is needed because
  // a clockwise outline has a negative area; the L gives -3 against pieces adding up to 3.
  EXPECT_NEAR(total, std::fabs(ConvexDecomposition::SignedArea(outline)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsOutlines, PhysicsConvexDecomposition,
                         ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                                           OutlineCase{"ClockwiseL", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}},
                                           OutlineCase{"TwentyCorners", Circle(20)}, OutlineCase{"Star", Star(7)},
                                           OutlineCase{"Comb", Comb(12)},
                                           OutlineCase{
                                               "CollinearRuns",
                                               {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {1.5f, 1}, {1.5f, 3}, {0, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsConvexDecompositionHull, ACrossingOutlineFallsBackToItsHull) {
  auto result = ConvexDecomposition::Decompose({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0.005f, 8);
  EXPECT_TRUE(result.usedHull);
  ASSERT_EQ(result.pieces.size(), 1u);
  // The hull of the four points is the full 2 x 2 square. The outline's own signed area would be
  // 0, since its two halves wind in opposite directions and cancel.
  EXPECT_NEAR(ConvexDecomposition::SignedArea(result.pieces[0]), 4.0f, 1e-5f);
}

class PhysicsCollider : public PhysicsFixture {};

TEST_F(PhysicsCollider, ChangingAFieldRebuildsTheShape) {
  auto& g = Object("Disc", {0, 0});
  auto* circle = g.AddComponent<CircleCollider2D>();
  // The default radius is 0.5, so the ray from x = 5 travels 4.5.
  EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).distance, 4.5f, 1e-4f);
  circle->SetRadius(2);
  EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).distance, 3.0f, 1e-4f);
  circle->SetOffset({1, 0});
  // The right edge is now at 1 + 2 = 3, so the ray travels 2. The new offset did not undo the
  // radius set before.
  EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).distance, 2.0f, 1e-4f);
  circle->SetIsTrigger(true);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics2D::Raycast({5, 0}, {-1, 0}, 10));
  // Each change replaced the shape; had an old one been left behind, there would be more than one.
  EXPECT_EQ(world_->stats().fixtures, 1);
}

TEST_F(PhysicsCollider, StaticCollidersFollowTheirObject) {
  OneStepPerFrame();
  auto* box = Ground(0, 2);
  Step();
  // Moved through the transform alone; the physics side takes up the new place during the next
  // Step.
  box->transform().localPosition = {10, -0.5f, 0};
  Step();
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 10));
  EXPECT_TRUE(Physics2D::Raycast({10, 5}, {0, -1}, 10));
  box->transform().localScale = {4, 1, 1};
  Step();
  EXPECT_TRUE(Physics2D::Raycast({13.5f, 5}, {0, -1}, 10));
}

TEST_F(PhysicsCollider, BoxSizeScaleRotationAndEdgeRadius) {
  auto& g = Object("Plank", {0, 0});
  g.transform().localEulerAngles.z = 90;
  g.transform().localScale = {2, 1, 1};
  auto* box = g.AddComponent<BoxCollider2D>();
  box->SetSize({2, 3});  // 4 x 3 after scaling, its long side upright
  // Turned by 90 degrees, the box reaches half of 4 upwards and half of 3 sideways.
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}, 10).point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).point.x, 1.5f, 1e-3f);
  box->SetEdgeRadius(0.1f);
  EXPECT_NEAR(Physics2D::Raycast({5, 0}, {-1, 0}, 10).point.x, 1.5f, 1e-3f);  // rays see the core
  OneStepPerFrame();
  auto* ball = Ball("Ball", {0, 6}, 0.5f);
  RunSeconds(2);
  EXPECT_NEAR(ball->position().y, 2.0f + 0.2f + 0.5f, 0.03f);  // contacts see the rounding, scaled
}

TEST_F(PhysicsCollider, ChildCollidersJoinTheNearestBodyAbove) {
  auto* chassis = Crate("Chassis", {0, 0});
  auto& arm = Object("Arm", {2, 0}, &chassis->transform());
  auto* armBox = arm.AddComponent<BoxCollider2D>();
  // The wheel hangs below the arm but has a body of its own, so its colliders stop there and do
  // not go on to the chassis.
  auto* wheel = Ball("Wheel", {0, -2}, 0.5f, &arm.transform());
  auto& hub = Object("Hub", {0, 0}, &wheel->transform());
  auto* hubCircle = hub.AddComponent<CircleCollider2D>();
  EXPECT_EQ(armBox->attachedRigidbody(), chassis);
  EXPECT_EQ(hubCircle->attachedRigidbody(), wheel);
  // Its own box and the arm's; the wheel likewise counts its own circle and the hub's.
  EXPECT_EQ(chassis->attachedColliderCount(), 2);
  EXPECT_EQ(wheel->attachedColliderCount(), 2);
}

TEST_F(PhysicsCollider, BodiesAddedOrRemovedLaterTakeOverOrReleaseColliders) {
  OneStepPerFrame();
  Ground(0);
  auto& piece = Object("Piece", {0, 3});
  auto* box = piece.AddComponent<BoxCollider2D>();
  Step(10);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Without a body the collider is static, so ten frames of gravity leave it in place.
  EXPECT_NEAR(piece.transform().position().y, 3.0f, 1e-6f);
  auto* body = piece.AddComponent<Rigidbody2D>();
  // The collider changes over as soon as the body is added, before any Step.
  EXPECT_EQ(box->attachedRigidbody(), body);
  RunSeconds(2);
  EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.03f);
  // Taking the body away again leaves a static collider where the piece lies.
  Destroy(body);
  Step();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* ball = Ball("Ball", {0, 4}, 0.25f);
  RunSeconds(2);
  // The piece came to rest on the ground with its top at y = 1, and the ball's radius adds 0.25.
  EXPECT_NEAR(ball->position().y, 1.25f, 0.03f);
}

TEST_F(PhysicsCollider, AColliderListedBeforeItsBodyIsBuiltOnce) {
  // Everything up to EndBuild is put together as one unit, so the circle ends up on the body that
  // is added after it.
  engine_->BeginBuild();
  auto& g = Object("Wheel", {0, 0});
  auto* circle = g.AddComponent<CircleCollider2D>();
  auto* body = g.AddComponent<Rigidbody2D>();
  auto& child = Object("Hub", {0, 0}, &g.transform());
  child.AddComponent<BoxCollider2D>();
  engine_->EndBuild();
  EXPECT_EQ(circle->attachedRigidbody(), body);
  EXPECT_EQ(circle->fixtures().size(), 1u);
  EXPECT_EQ(body->attachedColliderCount(), 2);
  // One fixture for the circle and one for the hub's box, on a single body; no static leftover
  // from before the body was there.
  EXPECT_EQ(world_->stats().fixtures, 2);
  EXPECT_EQ(world_->stats().bodies, 1);
}

TEST_F(PhysicsCollider, ReparentingMovesAColliderToItsNewBody) {
  OneStepPerFrame();
  auto* a = Crate("A", {0, 0});
  auto* b = Crate("B", {5, 0});
  auto& part = Object("Part", {0, 2});
  auto* circle = part.AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  part.transform().SetParent(&a->transform());
  // The new parent counts from the next Step on, which is why the test steps before it asks for
  // the body.
  Step();
  EXPECT_EQ(circle->attachedRigidbody(), a);
  part.transform().SetParent(&b->transform());
  Step();
  EXPECT_EQ(circle->attachedRigidbody(), b);
  // A keeps only its own box, so the part was really taken off and not just added to B.
  EXPECT_EQ(a->attachedColliderCount(), 1);
}

}  // namespace
