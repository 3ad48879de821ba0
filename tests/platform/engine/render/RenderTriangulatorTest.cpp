/*
 * Checks that the triangulator splits outlines into triangles that all face one way and add up to
 * the outline's area. The same test runs over convex, concave, clockwise, collinear, duplicated
 * and large shapes. Separate tests cover input with no area and an outline that crosses itself,
 * where the result is held to loose limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/render/Triangulator.hpp"
#include "support/TestOutlines.hpp"

using engine::Triangulator;
using engine::Vector2;
using testing_outlines::Comb;
using testing_outlines::Star;

namespace {

// Twice the signed area, positive when a, b, c run counter-clockwise with y up: (0,0), (1,0),
// (0,1) gives 1. Leaving out the halving matches SignedArea2.
float TriangleArea2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

struct PolygonCase {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::vector<Vector2> points;
};

std::vector<Vector2> Reversed(std::vector<Vector2> p) {
  std::reverse(p.begin(), p.end());
  return p;
}

class RenderTriangulator : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(RenderTriangulator, TrianglesCoverThePolygonExactlyOnceAndFaceOneWay) {
  const auto& points = GetParam().points;
  std::vector<int> indices;
  EXPECT_TRUE(Triangulator::Triangulate(points, indices));
  // The loop reads indices in threes, so a leftover index would run past the end.
  ASSERT_EQ(indices.size() % 3, 0u);
  float total = 0;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    float a =
        TriangleArea2(points[static_cast<std::size_t>(indices[i])], points[static_cast<std::size_t>(indices[i + 1])],
                      points[static_cast<std::size_t>(indices[i + 2])]);
    // Holds for clockwise outlines too: the output's facing does not follow the input's. The small
    // slack lets through flat triangles from collinear or duplicate points that round just below
    // zero.
    EXPECT_GE(a, -1e-4f) << "triangle " << i / 3 << " is turned over";
    total += a;
  }
  // With no triangle turned over, an overlap makes the sum too large and a gap too small. ConcaveL
  // has area 3 + 2 = 5, so the doubled total must be 10, within 0.01.
  EXPECT_NEAR(total, std::fabs(Triangulator::SignedArea2(points)), 1e-3f * std::max(1.0f, total));
}

INSTANTIATE_TEST_SUITE_P(
    RenderShapes, RenderTriangulator,
    ::testing::Values(PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      PolygonCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                      PolygonCase{"ConcaveL", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
                      PolygonCase{"ConcaveLClockwise", Reversed({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})},
                      PolygonCase{"CollinearRun", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {2, 2}, {0, 2}}},
                      PolygonCase{"DuplicatePoints", {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}}},
                      PolygonCase{"Star", Star()}, PolygonCase{"Comb", Comb(200)}),
    [](const auto& info) { return info.param.name; });

TEST(RenderTriangulatorEdges, DegenerateInputGivesNothingAndSaysSo) {
  std::vector<int> indices;
  // Two points are too few, and three equal points enclose nothing. Both calls share the vector,
  // which must still be empty after the second.
  EXPECT_FALSE(Triangulator::Triangulate(std::vector<Vector2>{{0, 0}, {1, 1}}, indices));
  EXPECT_FALSE(Triangulator::Triangulate(std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0}}, indices));
  EXPECT_TRUE(indices.empty());
}

TEST(RenderTriangulatorEdges, SelfIntersectingBowTieStillTerminates) {
  std::vector<int> indices;
  std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  // The return value is left unchecked, because a crossing outline has no proper answer. What
  // counts is that the call returns with whole triangles, and no more than the 4 - 2 = 2 a simple
  // four-point outline would need.
  Triangulator::Triangulate(bowTie, indices);
  EXPECT_EQ(indices.size() % 3, 0u);
  EXPECT_LE(indices.size(), 6u);
}

}  // namespace
