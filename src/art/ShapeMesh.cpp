/*
 * Tessellates 2D shapes into one indexed triangle list and draws it in a single call. The Add
 * methods place their points with the current transform and append vertices through Push, then
 * triangles, so later shapes lie over earlier ones; polygons, circles, capsules and rounded
 * rectangles share AddContour. Each vertex has a position in mesh units and an offset in target
 * pixels, which is zero except on the transparent fringe. Draw applies the offsets through Resolve
 * and reuses the result until the mesh or the scale changes.
 */
#include "art/ShapeMesh.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Triangulator.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// The soft fringe reaches this far (target pixels) outside a shape's edge.
constexpr float kFringe = 0.85f;
constexpr float kMaxMitre = 2.5f;

Vector2 Normal(Vector2 from, Vector2 to) {
  Vector2 d = (to - from).normalized();
  return {d.y, -d.x};  // right of the direction: outside for a counter-clockwise contour
}

// Outward vertex normals of a closed counter-clockwise contour, mitred (longer at corners, capped).
void ContourNormals(const std::vector<Vector2>& p, std::vector<Vector2>& out) {
  const std::size_t n = p.size();
  out.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = Normal(p[(i + n - 1) % n], p[i]);
    Vector2 b = Normal(p[i], p[(i + 1) % n]);
    Vector2 m = (a + b).normalized();
    if (m.sqrMagnitude() < 1e-12f) m = b;
    float c = Vector2::Dot(m, b);
    // c is the cosine of half the turn, and 1/c is the length that moves both edges out by a full
    // unit. A square corner has c = 0.707 and length 1.414; below c = 0.4 the cap takes over, so
    // needle-sharp corners throw no long spikes.
    out[i] = m * std::min(kMaxMitre, 1.0f / std::max(c, 1.0f / kMaxMitre));
  }
}

// Normals of an open polyline (ends square to their segment).
void PolylineNormals(const std::vector<Vector2>& p, bool closed, std::vector<Vector2>& out) {
  const std::size_t n = p.size();
  out.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vector2 a = hasPrev ? Normal(p[(i + n - 1) % n], p[i]) : Vector2{};
    Vector2 b = hasNext ? Normal(p[i], p[(i + 1) % n]) : Vector2{};
    // An end point has only one segment and copies its normal, so c becomes 1 and the end is
    // neither slanted nor lengthened.
    if (!hasPrev) a = b;
    if (!hasNext) b = a;
    Vector2 m = (a + b).normalized();
    if (m.sqrMagnitude() < 1e-12f) m = b;
    float c = Vector2::Dot(m, b);
    out[i] = m * std::min(kMaxMitre, 1.0f / std::max(c, 1.0f / kMaxMitre));
  }
}

// Twice the enclosed area by the shoelace sum, positive for counter-clockwise points: a unit
// square gives 2, or -2 when listed clockwise.
float SignedArea2(const std::vector<Vector2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

}  // namespace

// Placement and edge mode survive a clear, so reset them where the next build expects the
// defaults.
void ShapeMesh::Clear() {
  base_.clear();
  pixelDir_.clear();
  indices_.clear();
  dirty_ = true;
}

engine::Rect ShapeMesh::bounds() const {
  if (base_.empty()) return {};
  float x0 = base_[0].position.x, x1 = x0, y0 = base_[0].position.y, y1 = y0;
  for (const auto& v : base_) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

int ShapeMesh::SegmentsFor(float radius) {
  const float px = std::fabs(radius) * 80.0f;
  if (px <= 2.0f) return 8;
  const float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.5f / px));
  return std::clamp(static_cast<int>(std::ceil(2.0f * engine::kPi / step)), 8, 48);
}

// The one place that adds vertices, which keeps base_ and pixelDir_ the same length; Resolve pairs
// them by index.
int ShapeMesh::Push(Vector2 position, Vector2 pixelDir, Color color) {
  base_.push_back({position, color, {}});
  pixelDir_.push_back(pixelDir);
  dirty_ = true;
  return static_cast<int>(base_.size()) - 1;
}

// Joins two rows of n consecutive vertices that match one to one, two triangles per quad. Four
// vertices make 4 quads when closed, the last one running from 3 back to 0, and 3 when open.
void ShapeMesh::Strip(int ringA, int ringB, int n, bool closed) {
  const int last = closed ? n : n - 1;
  for (int i = 0; i < last; ++i) {
    int j = (i + 1) % n;
    indices_.insert(indices_.end(), {ringA + i, ringB + i, ringB + j, ringA + i, ringB + j, ringA + j});
  }
}

void ShapeMesh::AddContour(std::span<const Vector2> input, const Paint& paint, const Outline& outline, bool soft,
                           bool convex) {
  // points_ is cleared before the input is read, so callers may pass shape_ but not points_.
  // Points within about 1e-6 of the one before are dropped, because an edge without length has no
  // direction to take a normal from.
  points_.clear();
  for (const Vector2& q : input) {
    Vector2 p = xf_.Apply(q);
    if (!points_.empty() && (p - points_.back()).sqrMagnitude() < 1e-12f) continue;
    points_.push_back(p);
  }
  while (points_.size() > 1 && (points_.front() - points_.back()).sqrMagnitude() < 1e-12f) points_.pop_back();
  const int n = static_cast<int>(points_.size());
  if (n < 3) return;
  const float area = SignedArea2(points_);
  // A contour collapsed to a line adds nothing at all, not even its outline.
  if (std::fabs(area) < 1e-10f) return;
  // Done after placement, as a mirroring matrix flips the winding too. ContourNormals points
  // outwards only for counter-clockwise input; otherwise outline and fringe would grow into the
  // shape.
  if (area < 0) std::reverse(points_.begin(), points_.end());
  ContourNormals(points_, normals_);

  // The gradient runs along the paint axis as placed.
  Vector2 axis = xf_.ApplyVector(paint.axis).normalized();
  if (axis.sqrMagnitude() < 1e-12f) axis = {0, 1};
  float lo = Vector2::Dot(points_[0], axis), hi = lo;
  for (const Vector2& p : points_) {
    float t = Vector2::Dot(p, axis);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  const bool flat = paint.from == paint.to || hi - lo < 1e-9f;
  auto colourAt = [&](Vector2 p) {
    return flat ? paint.from : Color::Lerp(paint.from, paint.to, (Vector2::Dot(p, axis) - lo) / (hi - lo));
  };

  // The triangles of the contour, shared by the outline's grown copy and the fill.
  triangles_.clear();
  if (convex) {
    for (int i = 1; i + 1 < n; ++i) triangles_.insert(triangles_.end(), {0, i, i + 1});
  } else {
    engine::Triangulator::Triangulate(points_, triangles_);
  }
  const bool outlined = outline.width > 0 && outline.color.a > 0;
  const bool fringe = soft && (edges_ == Edges::soft || (edges_ == Edges::outlines && outlined));
  if (outlined) {
    // The outline is the contour grown by its width and filled, under the shape.
    const int grown = static_cast<int>(base_.size());
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<std::size_t>(i);
      Push(points_[k] + normals_[k] * outline.width, {}, outline.color);
    }
    // The grown copy has the same vertex count and order, so the triangles apply with just an
    // index offset. They go in before the fill's, which puts the outline underneath.
    for (int k : triangles_) indices_.push_back(grown + k);
    if (fringe) {
      const int outer = static_cast<int>(base_.size());
      for (int i = 0; i < n; ++i) {
        auto k = static_cast<std::size_t>(i);
        // Sits exactly on the outline's edge in mesh units; only the pixel offset pushes it
        // outwards.
        Push(points_[k] + normals_[k] * outline.width, normals_[k] * kFringe, outline.color.WithAlpha(0));
      }
      Strip(grown, outer, n, true);
    }
  }
  const int fill = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) Push(points_[static_cast<std::size_t>(i)], {}, colourAt(points_[static_cast<std::size_t>(i)]));
  for (int k : triangles_) indices_.push_back(fill + k);
  if (!outlined && fringe) {
    const int outer = static_cast<int>(base_.size());
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<std::size_t>(i);
      Push(points_[k], normals_[k] * kFringe, base_[static_cast<std::size_t>(fill + i)].color.WithAlpha(0));
    }
    Strip(fill, outer, n, true);
  }
}

void ShapeMesh::AddPolygon(std::span<const Vector2> points, const Paint& paint, const Outline& outline, bool soft) {
  AddContour(points, paint, outline, soft, false);
}

void ShapeMesh::AddConvex(std::span<const Vector2> points, const Paint& paint, const Outline& outline, bool soft) {
  AddContour(points, paint, outline, soft, true);
}

// Leaves the points in shape_, counter-clockwise from angle 0 and without repeating the first. A
// segment count of 0 or less is derived from the larger radius.
void ShapeMesh::CircleInto(Vector2 centre, Vector2 radii, int segments) {
  const int n = segments > 0 ? std::max(3, segments) : SegmentsFor(std::max(radii.x, radii.y));
  shape_.clear();
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    shape_.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
  }
}

void ShapeMesh::AddCircle(Vector2 centre, float radius, const Paint& paint, const Outline& outline, int segments) {
  if (radius <= 0) return;
  CircleInto(centre, {radius, radius}, segments);
  AddContour(shape_, paint, outline, true, true);
}

void ShapeMesh::AddEllipse(Vector2 centre, Vector2 radii, const Paint& paint, const Outline& outline, int segments) {
  if (radii.x <= 0 || radii.y <= 0) return;
  CircleInto(centre, radii, segments);
  AddContour(shape_, paint, outline, true, true);
}

void ShapeMesh::AddCapsule(Vector2 a, Vector2 b, float ra, float rb, const Paint& paint, const Outline& outline) {
  Vector2 d = b - a;
  const float length = d.magnitude();
  // Here one disc lies inside the other, or so nearly that no band remains between them, so the
  // larger is drawn alone. This also covers equal end points, which would divide by zero below.
  if (length <= std::fabs(ra - rb) + 1e-5f) {
    if (ra >= rb)
      AddCircle(a, ra, paint, outline);
    else
      AddCircle(b, rb, paint, outline);
    return;
  }
  const float theta = std::atan2(d.y, d.x);
  const float phi = std::asin(std::clamp((ra - rb) / length, -1.0f, 1.0f));
  const float half = engine::kPi * 0.5f + phi;  // tangent point angle from the axis
  const int perB = std::max(3, static_cast<int>(static_cast<float>(SegmentsFor(rb)) * half / engine::kPi));
  const int perA = std::max(3, SegmentsFor(ra) / 2);
  shape_.clear();
  for (int i = 0; i <= perB; ++i) {
    float t = theta - half + 2.0f * half * static_cast<float>(i) / static_cast<float>(perB);
    shape_.push_back({b.x + std::cos(t) * rb, b.y + std::sin(t) * rb});
  }
  const float arcA = 2.0f * engine::kPi - 2.0f * half;
  for (int i = 0; i <= perA; ++i) {
    float t = theta + half + arcA * static_cast<float>(i) / static_cast<float>(perA);
    shape_.push_back({a.x + std::cos(t) * ra, a.y + std::sin(t) * ra});
  }
  AddContour(shape_, paint, outline, true, true);
}

void ShapeMesh::AddRoundedRect(engine::Rect r, float radius, const Paint& paint, const Outline& outline) {
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
  if (r.width <= 0 || r.height <= 0) return;
  shape_.clear();
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                              {r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius}};
  // Radius 0 gives each corner a single point. Radius 0.5 gives 20 / 4 = 5 steps, so 6 points a
  // corner and 24 in all.
  const int per = radius > 0 ? std::max(2, SegmentsFor(radius) / 4) : 0;
  for (int k = 0; k < 4; ++k) {
    const float start = -0.5f * engine::kPi + 0.5f * engine::kPi * static_cast<float>(k);
    if (per == 0) {
      shape_.push_back(centres[k]);
      continue;
    }
    for (int i = 0; i <= per; ++i) {
      float a = start + 0.5f * engine::kPi * static_cast<float>(i) / static_cast<float>(per);
      shape_.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
    }
  }
  AddContour(shape_, paint, outline, true, true);
}

void ShapeMesh::AddRing(Vector2 centre, float innerRadius, float outerRadius, Color color, int segments) {
  if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
  if (outerRadius <= 0) return;
  if (innerRadius <= 0) return AddCircle(centre, outerRadius, color, {}, segments);
  const int n = segments > 0 ? std::max(3, segments) : SegmentsFor(outerRadius);
  // Relies on a uniform scale, as one transformed axis stands for both. Dividing by it keeps the
  // fringe direction at unit length, so the placement does not widen the fringe.
  const float scale = std::hypot(xf_.a, xf_.b);
  const int outerFringe = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    Vector2 d{std::cos(a), std::sin(a)};
    Vector2 w = xf_.ApplyVector(d) / std::max(scale, 1e-9f);
    Push(xf_.Apply(centre + d * outerRadius), w * kFringe, color.WithAlpha(0));
  }
  const int outer = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    Push(xf_.Apply(centre + Vector2{std::cos(a), std::sin(a)} * outerRadius), {}, color);
  }
  const int inner = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    Push(xf_.Apply(centre + Vector2{std::cos(a), std::sin(a)} * innerRadius), {}, color);
  }
  const int innerFringe = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    Vector2 d{std::cos(a), std::sin(a)};
    Vector2 w = xf_.ApplyVector(d) / std::max(scale, 1e-9f);
    // Negative, because the inner fringe reaches towards the centre, into the hole.
    Push(xf_.Apply(centre + d * innerRadius), w * -kFringe, color.WithAlpha(0));
  }
  if (edges_ == Edges::soft) Strip(outerFringe, outer, n, true);
  Strip(outer, inner, n, true);
  if (edges_ == Edges::soft) Strip(inner, innerFringe, n, true);
}

void ShapeMesh::AddStroke(std::span<const Vector2> input, float width, Color color, bool closed) {
  points_.clear();
  for (const Vector2& q : input) {
    Vector2 p = xf_.Apply(q);
    if (!points_.empty() && (p - points_.back()).sqrMagnitude() < 1e-12f) continue;
    points_.push_back(p);
  }
  if (closed && points_.size() > 2 && (points_.front() - points_.back()).sqrMagnitude() < 1e-12f) points_.pop_back();
  const int n = static_cast<int>(points_.size());
  if (n < 2 || width <= 0) return;
  // The width scales with the placement here, while an outline's width is added to points already
  // placed and does not.
  const float half = 0.5f * width * std::hypot(xf_.a, xf_.b);
  PolylineNormals(points_, closed && n > 2, normals_);
  // With two points left, closed is ignored: a loop would run back over itself.
  const bool loop = closed && n > 2;
  if (edges_ != Edges::soft) {
    const int left = static_cast<int>(base_.size());
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<std::size_t>(i);
      Push(points_[k] + normals_[k] * half, {}, color);
    }
    const int right = static_cast<int>(base_.size());
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<std::size_t>(i);
      Push(points_[k] - normals_[k] * half, {}, color);
    }
    Strip(left, right, n, loop);
    return;
  }
  // Four rows side by side, from the positive normal side to the negative: transparent, solid,
  // solid, transparent. Three open points give 6 quads, 12 triangles.
  const int leftFringe = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    Push(points_[k] + normals_[k] * half, normals_[k] * kFringe, color.WithAlpha(0));
  }
  const int left = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    Push(points_[k] + normals_[k] * half, {}, color);
  }
  const int right = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    Push(points_[k] - normals_[k] * half, {}, color);
  }
  const int rightFringe = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    Push(points_[k] - normals_[k] * half, normals_[k] * -kFringe, color.WithAlpha(0));
  }
  Strip(leftFringe, left, n, loop);
  Strip(left, right, n, loop);
  Strip(right, rightFringe, n, loop);
}

void ShapeMesh::AddLine(Vector2 a, Vector2 b, float width, Color color) {
  const Vector2 pts[2] = {a, b};
  AddStroke(pts, width, color, false);
}

void ShapeMesh::AddColumns(std::span<const Vector2> top, float bottom, Color topColor, Color bottomColor, bool softTop,
                           float fade) {
  const int n = static_cast<int>(top.size());
  if (n < 2) return;
  float high = top[0].y;
  for (const Vector2& p : top) high = std::max(high, p.y);
  // With no fade given the gradient spans the whole height, and the floor below keeps a level line
  // from dividing by zero. With bottom 0 and fade 4, a point at height 1 is a quarter of the way
  // to topColor.
  if (fade <= 0) fade = high - bottom;
  fade = std::max(1e-4f, fade);
  // Colour by height alone, so neighbouring columns always agree (no vertical banding at sharp dips).
  auto at = [&](float y) { return Color::Lerp(bottomColor, topColor, std::clamp((y - bottom) / fade, 0.0f, 1.0f)); };
  const int lower = static_cast<int>(base_.size());
  for (const Vector2& p : top) Push(xf_.Apply({p.x, bottom}), {}, bottomColor);
  const int upper = static_cast<int>(base_.size());
  for (const Vector2& p : top) Push(xf_.Apply(p), {}, at(p.y));
  // Columns of no height would give zero-area triangles, which the software rasteriser mishandles; leave
  // them out.
  for (int i = 0; i + 1 < n; ++i) {
    // Each triangle depends on one side: the first has column i as an edge, the second column i +
    // 1. A ramp rising from `bottom` therefore keeps only its second triangle.
    const bool tallA = top[static_cast<std::size_t>(i)].y - bottom > 1e-5f;
    const bool tallB = top[static_cast<std::size_t>(i + 1)].y - bottom > 1e-5f;
    if (tallA) indices_.insert(indices_.end(), {upper + i, lower + i, lower + i + 1});
    if (tallB) indices_.insert(indices_.end(), {upper + i, lower + i + 1, upper + i + 1});
  }
  // Here `outlines` still gets the fringe, unlike in AddStroke; only `hard` leaves it out.
  if (!softTop || edges_ == Edges::hard) return;
  // Coincident points are kept, because fringe vertex k has to match vertex k of the upper row.
  points_.assign(top.begin(), top.end());
  for (auto& p : points_) p = xf_.Apply(p);
  PolylineNormals(points_, false, normals_);
  const int fringe = static_cast<int>(base_.size());
  for (int i = 0; i < n; ++i) {
    auto k = static_cast<std::size_t>(i);
    // Left-to-right lines have their left normal up; PolylineNormals gives the right one.
    Push(points_[k], normals_[k] * -kFringe, base_[static_cast<std::size_t>(upper + i)].color.WithAlpha(0));
  }
  Strip(upper, fringe, n, false);
}

void ShapeMesh::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  int i = Push(xf_.Apply(a), {}, color);
  Push(xf_.Apply(b), {}, color);
  Push(xf_.Apply(c), {}, color);
  indices_.insert(indices_.end(), {i, i + 1, i + 2});
}

// `other` must be a different mesh, since the loops read its vectors while growing this one's. Its
// fringes come along as built, whatever edge mode is set here.
void ShapeMesh::Append(const ShapeMesh& other) {
  const int offset = static_cast<int>(base_.size());
  const float scale = std::hypot(xf_.a, xf_.b);
  for (std::size_t i = 0; i < other.base_.size(); ++i) {
    Vector2 dir = other.pixelDir_[i];
    if (dir.sqrMagnitude() > 0) dir = xf_.ApplyVector(dir) / std::max(scale, 1e-9f);
    Push(xf_.Apply(other.base_[i].position), dir, other.base_[i].color);
  }
  for (int k : other.indices_) indices_.push_back(offset + k);
}

// Only positions move; colours stay as built. At 80 pixels per unit `pixel` is 0.0125, so an
// unmitred fringe vertex moves 0.85 * 0.0125 = 0.0106 units. A pixel of 0 folds the fringes flat
// onto their edges.
void ShapeMesh::Resolve(float pixel, std::vector<engine::Vertex>& out) const {
  out.resize(base_.size());
  for (std::size_t i = 0; i < base_.size(); ++i) {
    out[i] = base_[i];
    out[i].position = base_[i].position + pixelDir_[i] * pixel;
  }
}

void ShapeMesh::Draw(engine::RenderContext& context) const {
  if (indices_.empty()) return;
  const float scale = context.pixelScale();
  const float pixel = scale > 1e-6f ? 1.0f / scale : 0.0f;
  // Resolved positions serve until the mesh changes or the pixel size drifts by more than 2
  // percent: made at 0.0125, they last from 0.01225 to 0.01275. This const method writes the
  // cache, so one mesh must not be drawn from two threads at once.
  if (dirty_ || drawn_.size() != base_.size() || std::fabs(pixel - drawnPixel_) > 0.02f * drawnPixel_) {
    Resolve(pixel, drawn_);
    drawnPixel_ = pixel;
    dirty_ = false;
  }
  context.FillTriangles(drawn_, indices_);
}

}  // namespace game
