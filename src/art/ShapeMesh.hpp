#pragma once
// A triangle mesh of flat or gradient shapes with outlines and soft (anti-aliased) edges, built once and drawn
// with one FillTriangles call. The soft fringes are stored as offsets in target pixels and resolved when the
// drawing scale changes, so edges stay about one pixel soft at any zoom without re-tessellating.
//
// Shapes are given in the mesh's units (local units of the drawable) through an optional placement matrix
// (rigid or uniformly scaled). Building allocates only while the buffers grow, so a mesh that is cleared and
// rebuilt every frame (a posed rider) settles to no allocations.
#include <span>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

// Fill colour of a shape: a colour, or a linear gradient over the shape's extent along an axis.
struct Paint {
  engine::Color from, to;          // at the low and the high end along axis
  engine::Vector2 axis{0.0f, 1.0f};  // in the shape's own units (before placement)

  Paint(engine::Color c) : from(c), to(c) {}  // NOLINT(google-explicit-constructor): a colour is a paint
  static Paint Vertical(engine::Color top, engine::Color bottom) {
    Paint p(bottom);
    p.to = top;
    return p;
  }
  static Paint Along(engine::Vector2 axis, engine::Color from, engine::Color to) {
    Paint p(from);
    p.to = to;
    p.axis = axis;
    return p;
  }
};

struct Outline {
  engine::Color color = engine::Color::clear();
  float width = 0.0f;  // mesh units, grown outside the shape
};

class ShapeMesh {
 public:
  // Which edges get the soft fringe (two triangles per contour edge): every edge; only the outer edge of
  // outlines (details inside a figure stay crisp and cheap); none.
  enum class Edges { soft, outlines, hard };
  void SetEdges(Edges edges) { edges_ = edges; }
  Edges edges() const { return edges_; }

  void Clear();
  bool empty() const { return indices_.empty(); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  int vertexCount() const { return static_cast<int>(base_.size()); }
  // Box around the shapes (without the pixel fringes).
  engine::Rect bounds() const;

  // Placement of the shapes added from now on.
  void SetTransform(const engine::Affine2& m) { xf_ = m; }
  void ResetTransform() { xf_ = {}; }
  const engine::Affine2& transform() const { return xf_; }

  // A simple polygon, concave allowed, either winding (ear clipped).
  void AddPolygon(std::span<const engine::Vector2> points, const Paint& paint, const Outline& outline = {},
                  bool softEdge = true);
  // A convex polygon (fanned).
  void AddConvex(std::span<const engine::Vector2> points, const Paint& paint, const Outline& outline = {},
                 bool softEdge = true);
  void AddCircle(engine::Vector2 centre, float radius, const Paint& paint, const Outline& outline = {},
                 int segments = 0);
  void AddEllipse(engine::Vector2 centre, engine::Vector2 radii, const Paint& paint, const Outline& outline = {},
                  int segments = 0);
  // A rounded limb: two discs (radii ra at a, rb at b) and the band tangent to both.
  void AddCapsule(engine::Vector2 a, engine::Vector2 b, float ra, float rb, const Paint& paint,
                  const Outline& outline = {});
  void AddRoundedRect(engine::Rect rect, float radius, const Paint& paint, const Outline& outline = {});
  void AddRing(engine::Vector2 centre, float innerRadius, float outerRadius, engine::Color color, int segments = 0);
  // A band of `width` along the points (butt ends), soft on both sides.
  void AddStroke(std::span<const engine::Vector2> points, float width, engine::Color color, bool closed = false);
  void AddLine(engine::Vector2 a, engine::Vector2 b, float width, engine::Color color);
  // The ground under a height line: quads from each point of `top` (left to right) down to `bottom`, graded
  // by height from `bottomColor` at `bottom` to `topColor` `fade` above it (0: at the highest point), the
  // top edge soft. Thin, upright
  // quads instead of one ear-clipped polygon keep every triangle's box small, which a software renderer needs.
  void AddColumns(std::span<const engine::Vector2> top, float bottom, engine::Color topColor, engine::Color bottomColor,
                  bool softTop = true, float fade = 0.0f);
  // A plain triangle (no soft edge), for details inside other shapes.
  void AddTriangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color color);
  // Appends another mesh's shapes through the current placement.
  void Append(const ShapeMesh& other);

  void Draw(engine::RenderContext& context) const;

  // The vertices with the fringes resolved for `pixel` local units per target pixel, and the triangles.
  void Resolve(float pixel, std::vector<engine::Vertex>& out) const;
  const std::vector<int>& indices() const { return indices_; }

  // A circle segment count that keeps a shape of this radius smooth at the race's zoom (about 80 px/m).
  static int SegmentsFor(float radius);

 private:
  void AddContour(std::span<const engine::Vector2> points, const Paint& paint, const Outline& outline, bool soft,
                  bool convex);
  int Push(engine::Vector2 position, engine::Vector2 pixelDir, engine::Color color);
  void Strip(int ringA, int ringB, int n, bool closed);
  void CircleInto(engine::Vector2 centre, engine::Vector2 radii, int segments);

  std::vector<engine::Vertex> base_;
  std::vector<engine::Vector2> pixelDir_;
  std::vector<int> indices_;
  engine::Affine2 xf_;
  Edges edges_ = Edges::soft;
  // Scratch for building.
  std::vector<engine::Vector2> shape_, points_, normals_;
  std::vector<int> triangles_;
  // Positions resolved for the last drawing scale.
  mutable std::vector<engine::Vertex> drawn_;
  mutable float drawnPixel_ = -1.0f;
  mutable bool dirty_ = true;
};

}  // namespace game
