/*
 * Checks how shapes become triangles and how those reach a renderer or a pixmap. Shapes added to a
 * mesh are stored as vertices and indices; their soft edges, the fringes, get a width only when
 * the mesh is resolved for a given pixel size. The tests therefore resolve a mesh and measure
 * areas, colours and extents, or count its triangles. Two further routes are covered: drawing
 * through a render context into a recording backend, and baking into a pixmap. Edges are soft
 * unless a test sets another policy, which has to happen before the shapes are added.
 */
#include "art/ShapeMesh.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "art/MeshBaker.hpp"
#include "platform/engine/render/RenderBackend.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace {

using namespace engine;
using game::MeshBaker;
using game::Outline;
using game::Paint;
using game::ShapeMesh;

// Twice the signed area of the triangle a, b, c, positive when the corners run counter-clockwise.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Area covered by the mesh's triangles with the fringes resolved at `pixel`, counting only opaque ones.
float OpaqueArea(const ShapeMesh& m, float pixel = 0.0f) {
  std::vector<Vertex> v;
  m.Resolve(pixel, v);
  float area = 0;
  const auto& idx = m.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex &a = v[static_cast<std::size_t>(idx[i])], &b = v[static_cast<std::size_t>(idx[i + 1])],
                 &c = v[static_cast<std::size_t>(idx[i + 2])];
    // Fringe triangles have corners that fade to alpha 0, so this test leaves them out.
    // Half-transparent fills are left out as well.
    if (a.color.a < 1 || b.color.a < 1 || c.color.a < 1) continue;
    // The absolute value makes winding irrelevant. Overlapping triangles are each counted in full,
    // so an outline under a fill adds to the sum.
    area += 0.5f * std::fabs(Cross(a.position, b.position, c.position));
  }
  return area;
}

// Stands in for a real backend and gathers everything submitted over its lifetime. The vertices
// are copied because a span only borrows them, and textures and clipping are ignored.
struct Recorder : RenderBackend {
  std::vector<RenderVertex> vertices;
  int triangles = 0;
  void Submit(const Texture*, std::span<const RenderVertex> v, std::span<const int> i) override {
    vertices.insert(vertices.end(), v.begin(), v.end());
    triangles += static_cast<int>(i.size() / 3);
  }
  void SetClip(const PixelRect*) override {}
};

const Vector2 kSquareCcw[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Vector2 kSquareCw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

TEST(ShapeMesh, EitherWindingFillsTheSameArea) {
  for (const auto* square : {kSquareCcw, kSquareCw}) {
    ShapeMesh m;
    m.SetEdges(ShapeMesh::Edges::hard);
    // The loop variable is a plain pointer, so the corner count of 4 has to be given by hand.
    m.AddPolygon(std::span<const Vector2>(square, 4), Color::white());
    EXPECT_NEAR(OpaqueArea(m), 1.0f, 1e-4f);
    EXPECT_EQ(m.triangleCount(), 2);
  }
}

TEST(ShapeMesh, AConcavePolygonIsCoveredExactly) {
  // A 2 by 2 square without its upper right unit square, so the area is 3. Filling across the
  // notch from (2,1) to (1,2) would give 3.5, and overlapping triangles would also push the sum
  // above 3.
  const Vector2 ell[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  ShapeMesh m;
  m.SetEdges(ShapeMesh::Edges::hard);
  m.AddPolygon(ell, Color::white());
  EXPECT_NEAR(OpaqueArea(m), 3.0f, 1e-4f);
}

TEST(ShapeMesh, AnOutlineGrowsTheShapeByItsWidthUnderTheFill) {
  ShapeMesh m;
  m.SetEdges(ShapeMesh::Edges::hard);
  m.AddConvex(kSquareCcw, Color::white(), Outline{Color::black(), 0.1f});
  // Outline fill (1.2 x 1.2 with mitred corners) plus the fill on top.
  EXPECT_NEAR(OpaqueArea(m), 1.44f + 1.0f, 1e-3f);
  std::vector<Vertex> v;
  m.Resolve(0, v);
  // Triangles are drawn in order, so the outline's vertices must come first or it would cover the
  // fill.
  EXPECT_EQ(v.front().color, Color::black()) << "the outline comes first, under the fill";
  EXPECT_EQ(v.back().color, Color::white());
}

TEST(ShapeMesh, SoftFringesSitOutsideTheEdgeAtAboutAPixelWhateverTheZoom) {
  ShapeMesh m;
  m.AddConvex(kSquareCcw, Color::white());
  // One mesh is resolved at two pixel sizes, which shows that the fringe width is not fixed when
  // the shape is added. At 0.1 the outermost vertex must lie between 1.05 and 1.15.
  for (float pixel : {0.01f, 0.1f}) {
    std::vector<Vertex> v;
    m.Resolve(pixel, v);
    float maxX = -1;
    for (const Vertex& q : v) maxX = std::max(maxX, q.position.x);
    EXPECT_GT(maxX, 1.0f + 0.5f * pixel);
    EXPECT_LT(maxX, 1.0f + 1.5f * pixel);
    for (const Vertex& q : v) {
      // The small margin leaves out vertices on the edge itself, which belong to the opaque fill.
      if (q.position.x > 1.0f + 1e-5f) {
        EXPECT_EQ(q.color.a, 0.0f) << "the fringe fades out";
      }
    }
  }
  EXPECT_NEAR(OpaqueArea(m, 0.1f), 1.0f, 1e-4f) << "the fringe does not grow the solid part";
}

TEST(ShapeMesh, EdgePolicyDecidesWhichShapesGetFringes) {
  struct Case {
    ShapeMesh::Edges edges;
    bool outlined;
    int triangles;  // a square: 2 fill (+2 outline fill) + 8 fringe when soft
  };
  // A soft square has two fringe triangles on each of its 4 sides, which makes 8. An outlined one
  // gets 12 and not 20, because only the outer edge of the outline is fringed and not the fill
  // inside it.
  const Case cases[] = {{ShapeMesh::Edges::soft, false, 10},    {ShapeMesh::Edges::outlines, false, 2},
                        {ShapeMesh::Edges::hard, false, 2},     {ShapeMesh::Edges::soft, true, 12},
                        {ShapeMesh::Edges::outlines, true, 12}, {ShapeMesh::Edges::hard, true, 4}};
  for (const Case& c : cases) {
    ShapeMesh m;
    m.SetEdges(c.edges);
    m.AddConvex(kSquareCcw, Color::white(), c.outlined ? Outline{Color::black(), 0.05f} : Outline{});
    EXPECT_EQ(m.triangleCount(), c.triangles) << static_cast<int>(c.edges) << " outlined " << c.outlined;
  }
}

TEST(ShapeMesh, DegenerateShapesAddNothing) {
  ShapeMesh m;
  // Three points on one line enclose no area, even though they are all different.
  const Vector2 line[] = {{0, 0}, {1, 1}, {2, 2}};
  const Vector2 repeated[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  m.AddPolygon(line, Color::white());
  m.AddConvex(repeated, Color::white());
  m.AddCircle({0, 0}, 0, Color::white());
  // A span of length 1 gives the stroke a single point, so it has no direction to run in.
  m.AddStroke(std::span<const Vector2>(line, 1), 0.1f, Color::white());
  m.AddCapsule({0, 0}, {0, 0}, 0, 0, Color::white());
  EXPECT_TRUE(m.empty());
}

TEST(ShapeMesh, ColumnsAreShadedByHeightSoNeighboursAgree) {
  ShapeMesh m;
  m.SetEdges(ShapeMesh::Edges::hard);
  const Vector2 line[] = {{0, 2}, {1, 1}, {2, 2}, {3, 4}};
  // The columns stand on height 0, and the shade runs from black there to white at height 4.
  m.AddColumns(line, 0, Color::white(), Color::black(), false, 4.0f);
  std::vector<Vertex> v;
  m.Resolve(0, v);
  // The shade follows absolute height, not each column's own top: the point at height 1 is 0.25 in
  // both columns that share it. Scaling by the column's top would leave a visible step between
  // neighbours.
  for (const Vertex& q : v) EXPECT_NEAR(q.color.r, q.position.y / 4.0f, 1e-5f);
  // Each column is a trapezoid one unit wide, so its area is the mean of its two heights: (2+1)/2,
  // (1+2)/2 and (2+4)/2.
  EXPECT_NEAR(OpaqueArea(m), 1.5f + 1.5f + 3.0f, 1e-4f);
}

TEST(ShapeMesh, PlacementMovesShapesAndAppendKeepsThem) {
  ShapeMesh a;
  a.SetTransform({2, 0, 0, 2, 10, 0});  // scaled by 2, moved by 10
  a.AddConvex(kSquareCcw, Color::white());
  const Rect b = a.bounds();
  EXPECT_FLOAT_EQ(b.x, 10.0f);
  // The unit square runs from 10 to 12 after scaling and moving. The edges are soft here, so a
  // width of exactly 2 also shows that bounds leave out the fringe.
  EXPECT_FLOAT_EQ(b.width, 2.0f);
  ShapeMesh c;
  c.SetTransform({1, 0, 0, 1, 0, 5});
  // The shape keeps the placement it was added with, and the transform of the receiving mesh is
  // applied on top, which lifts it by 5.
  c.Append(a);
  EXPECT_FLOAT_EQ(c.bounds().y, 5.0f);
  EXPECT_EQ(c.triangleCount(), a.triangleCount());
}

TEST(ShapeMesh, DrawingSubmitsEveryTriangleThroughTheContextTransform) {
  Recorder backend;
  RenderContext context(backend, 100, 100);
  const Affine2 root{10, 0, 0, -10, 50, 50};  // 10 px per unit, y up
  context.BeginPass(root, nullptr);
  ShapeMesh m;
  m.AddConvex(kSquareCcw, Color::white());
  m.Draw(context);
  m.Draw(context);
  context.EndPass();
  // The count is read after EndPass, when everything drawn in the pass has been handed over.
  // Drawing the same mesh twice must submit it twice.
  EXPECT_EQ(backend.triangles, 2 * m.triangleCount());
  float maxX = 0;
  for (const auto& v : backend.vertices) maxX = std::max(maxX, v.x);
  // The right edge at x = 1 lands on 10 * 1 + 50 = 60 px, and the fringe adds 0.85 px on the
  // target.
  EXPECT_NEAR(maxX, 60.0f + 0.85f, 0.01f) << "the fringe is under a pixel wide on the target";
}

TEST(MeshBaker, SoftEdgesComeOutAntiAliasedAndSharedEdgesLeaveNoSeam) {
  ShapeMesh disc;
  disc.AddCircle({0.5f, 0.5f}, 0.4f, Color::white(), {}, 48);
  const Pixmap p = MeshBaker::Bake(disc, {0, 0, 1, 1}, 40, 40);
  EXPECT_NEAR(p.GetPixel(20, 20).a, 1.0f, 1e-3f);
  EXPECT_EQ(p.GetPixel(0, 0).a, 0.0f);
  // In pixels the disc has radius 16 around (20, 20), so row 20 crosses its edge near x = 4 and x
  // = 36. Each crossing should leave at least one partly covered pixel.
  int partial = 0;
  for (int x = 0; x < 40; ++x) {
    const float a = p.GetPixel(x, 20).a;
    partial += a > 0.05f && a < 0.95f ? 1 : 0;
  }
  EXPECT_GE(partial, 2) << "the edge is blended, not stepped";

  // The square fills the whole view with half-transparent red, and its two triangles share a
  // diagonal. A pixel there painted twice would reach 0.5 + 0.5 * 0.5 = 0.75, and one painted by
  // neither would stay at 0, so an even 0.5 rules out both kinds of seam. Opaque paint would hide
  // the double cover.
  ShapeMesh square;
  square.SetEdges(ShapeMesh::Edges::hard);
  square.AddConvex(kSquareCcw, Color{1, 0, 0, 0.5f});
  const Pixmap q = MeshBaker::Bake(square, {0, 0, 1, 1}, 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_NEAR(q.GetPixel(x, y).a, 0.5f, 0.01f) << x << "," << y;
}

}  // namespace
