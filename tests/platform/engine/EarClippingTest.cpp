/*
 * Pins down the exact indices ClipEars gives under two rule sets, one for drawing and one for
 * colliders, then checks that both cover concave outlines. The first suite is a table whose
 * outcome and index list are compared literally. The second does not care which triangles were
 * picked and judges them by count, winding and summed area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "platform/engine/EarClipping.hpp"
#include "support/TestOutlines.hpp"

using engine::ClipEars;
using engine::EarClipOutcome;
using engine::EarClipRules;
using engine::Vector2;

namespace {

constexpr EarClipRules kDrawing{};
// On the square both rule sets cut corner 0 first and write 3, 0, 1. Corners 1, 2 and 3 remain:
// colliders write them in ring order as 1, 2, 3, drawing writes 3, 1, 2. That is the same triangle
// in another rotation, which the literal comparison tells apart.
constexpr EarClipRules kCollider{.reflexCornersOnly = false, .giveUpWhenStuck = true, .lastInRingOrder = true};

std::vector<int> Ring(std::size_t n) {
  std::vector<int> ring(n);
  std::iota(ring.begin(), ring.end(), 0);
  return ring;
}

// Where the two callers' rules part, each must keep getting exactly the triangles it always got: colliders
// merge these into Box2D pieces, so another rotation or ear order changes the race.
struct RulesCase {
  // Becomes part of the generated test name, so it must be unique in the table and free of spaces
  // and punctuation.
  std::string name;
  std::vector<Vector2> points;
  EarClipRules rules;
  EarClipOutcome outcome;
  // Stays empty when clipping gives up, and also for the straight line under drawing rules, which
  // is Complete without any triangle.
  std::vector<int> indices;
};

class EarClipRulesTest : public ::testing::TestWithParam<RulesCase> {};

TEST_P(EarClipRulesTest, GivesTheTrianglesItsCallerExpects) {
  const auto& c = GetParam();
  std::vector<int> indices{-1};  // appended to, never cleared
  EXPECT_EQ(ClipEars(c.points, Ring(c.points.size()), c.rules, indices), c.outcome);
  std::vector<int> expected{-1};
  expected.insert(expected.end(), c.indices.begin(), c.indices.end());
  EXPECT_EQ(indices, expected);
}

const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Vector2> kSquareClockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Corner 2 is convex and lies on the edge from corner 4 to corner 0.
const std::vector<Vector2> kTouching{{0, 3}, {1, 1}, {2, 1}, {1, 3}, {3, 0}};

// In kTouching the ear at corner 0 is triangle 4, 0, 1. Corner 2 at (2, 1) lies on its side from
// (3, 0) to (0, 3), as x + y is 3 at all three points. Drawing still cuts that ear first; for
// colliders the touch blocks it, so they begin with 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(
    EarClipping, EarClipRulesTest,
    ::testing::Values(
        RulesCase{
            "LastTriangleFromTheCursorForDrawing", kSquare, kDrawing, EarClipOutcome::Complete, {3, 0, 1, 3, 1, 2}},
        RulesCase{
            "LastTriangleInRingOrderForColliders", kSquare, kCollider, EarClipOutcome::Complete, {3, 0, 1, 1, 2, 3}},
        RulesCase{"TouchingConvexCornerIgnoredByDrawing",
                  kTouching,
                  kDrawing,
                  EarClipOutcome::Complete,
                  {4, 0, 1, 1, 2, 3, 1, 3, 4}},
        RulesCase{"TouchingConvexCornerBlocksColliderEar",
                  kTouching,
                  kCollider,
                  EarClipOutcome::Complete,
                  {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        RulesCase{
            "WrongWindingForcedForDrawing", kSquareClockwise, kDrawing, EarClipOutcome::Forced, {3, 0, 1, 3, 1, 2}},
        RulesCase{"WrongWindingGivesUpForColliders", kSquareClockwise, kCollider, EarClipOutcome::GaveUp, {}},
        RulesCase{"StraightLineLeavesNothingToDraw",
                  {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                  kDrawing,
                  EarClipOutcome::Complete,
                  {}},
        RulesCase{
            "StraightLineGivesUpForColliders", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, kCollider, EarClipOutcome::GaveUp, {}},
        RulesCase{"TooFewCorners", {{0, 0}, {1, 0}}, kDrawing, EarClipOutcome::GaveUp, {}}),
    [](const auto& info) { return info.param.name; });

// Both rule sets must still tile a concave outline: every triangle counter-clockwise, areas adding up.
class EarClipCoverTest : public ::testing::TestWithParam<EarClipRules> {};

TEST_P(EarClipCoverTest, TrianglesTileConcaveOutlines) {
  std::vector<Vector2> comb = testing_outlines::Comb(30);
  std::reverse(comb.begin(), comb.end());  // counter-clockwise
  const std::vector<std::vector<Vector2>> shapes{
      {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, comb, testing_outlines::Star()};
  for (const auto& p : shapes) {
    std::vector<int> indices;
    EXPECT_EQ(ClipEars(p, Ring(p.size()), GetParam(), indices), EarClipOutcome::Complete);
    // An outline of n corners splits into n - 2 triangles: the six-corner L gives 4, so 12
    // indices.
    ASSERT_EQ(indices.size(), 3 * (p.size() - 2));
    double total = 0, outline = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
      Vector2 a = p[static_cast<std::size_t>(indices[i])], b = p[static_cast<std::size_t>(indices[i + 1])],
              c = p[static_cast<std::size_t>(indices[i + 2])];
      double area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_GT(area2, 0) << "triangle " << i / 3 << " of a " << p.size() << "-corner outline";
      total += area2;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
      Vector2 a = p[i], b = p[(i + 1) % p.size()];
      // The shoelace sum is twice the enclosed area, as area2 is for a triangle, so the totals
      // compare without halving. The L covers 5, so both should reach 10.
      outline += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    EXPECT_NEAR(total, outline, 1e-6 * outline);
  }
}

// Names go by position: index 0 is kDrawing. Swapping the two values without touching the lambda
// would mislabel the tests.
INSTANTIATE_TEST_SUITE_P(EarClipping, EarClipCoverTest, ::testing::Values(kDrawing, kCollider),
                         [](const auto& info) { return info.index == 0 ? "Drawing" : "Collider"; });

}  // namespace
