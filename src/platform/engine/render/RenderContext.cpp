/*
 * Turns rectangles, polygons, circles, lines, sprites and text given in local units into triangles
 * in target pixels, and hands them in batches to a RenderBackend. Work is done between BeginPass
 * and EndPass, under stacks of transforms, clips and opacities whose top entries apply to what is
 * drawn next. The shape methods build vertices in shared scratch buffers and pass them to Emit,
 * which applies transform and opacity at once and gathers triangles of one texture and one kind
 * (opaque or translucent). Queued triangles must reach the backend before anything that is drawn
 * directly or changes the clip, so such steps flush first. Upright quads and text lines may bypass
 * the triangles when the backend accepts them as rectangles.
 */
#include "platform/engine/render/RenderContext.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderMath.hpp"
#include "platform/engine/render/Triangulator.hpp"

namespace engine {
namespace {

// Emit checks this before adding a draw and flushes first when the sum would pass it. One draw
// that is larger by itself still goes out whole, in a batch of its own.
constexpr std::size_t kMaxBatchVertices = 1u << 16;
// The empty handle for untextured draws. It equals the batch texture that Flush leaves behind, so
// untextured draws in a row share a batch.
const TextureHandle kNoTexture;

// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut
// to 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Rectangles that miss each other give zero width or height, not a negative one: x 0 to 10 against
// 20 to 25 gives x0 = 20, x1 = 10 and so w = 0. Callers test w and h for emptiness; x and y mean
// nothing then.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The largest size the font library rasterises at.
constexpr float kMaxTextPixels = 512.0f;

// Touching counts as overlapping, so a shape that just meets the edge of the view is still drawn.
bool Overlaps(const Rect& a, float x0, float y0, float x1, float y1) {
  return x1 >= a.x && x0 <= a.x + a.width && y1 >= a.y && y0 <= a.y + a.height;
}

// A quarter turn that takes (1, 0) to (0, 1): for a line running left to right in local units,
// where y goes up, the result points up.
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

// Sutherland-Hodgman against one axis-aligned boundary; keeps the side where sign*(p[axis]-bound) <= 0.
void ClipAxis(std::vector<Vector2>& in, std::vector<Vector2>& out, int axis, float bound, float sign) {
  // `in` and `out` must be two different vectors, or this would wipe the input. An empty input
  // skips the loop, so the modulo by n is not reached with n = 0.
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 a = in[i], b = in[(i + 1) % n];
    // Signed distances from the boundary: negative inside, positive outside, zero on it.
    float da = sign * ((axis == 0 ? a.x : a.y) - bound), db = sign * ((axis == 0 ? b.x : b.y) - bound);
    // Corners exactly on the boundary are kept here, and the crossing test below is strict on both
    // ends, so such a corner is not put out a second time as a crossing.
    if (da <= 0) out.push_back(a);
    // The crossing lies at da / (da - db) of the way from a to b. With bound 4, sign 1, a.x = 1
    // and b.x = 5, da = -3 and db = 1, so the factor is 0.75 and the new point has x = 4.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

}  // namespace

// Sizes below one are raised to one, so the target rectangle is not empty. The transform and
// opacity stacks get one bottom entry here which the pop methods refuse to remove; the code reads
// their back() without checking.
RenderContext::RenderContext(RenderBackend& backend, int targetWidth, int targetHeight)
    : backend_(&backend), width_(std::max(1, targetWidth)), height_(std::max(1, targetHeight)) {
  // Only spare room, to avoid regrowing in the first draws; none of these numbers is a limit.
  transforms_.reserve(32);
  clips_.reserve(8);
  opacity_.reserve(8);
  batchVertices_.reserve(4096);
  batchIndices_.reserve(8192);
  transforms_.push_back({});
  opacity_.push_back(1.0f);
}

// Does not flush: triangles still queued here are lost unless EndPass or another flush ran before.
RenderContext::~RenderContext() = default;

// Resets the stacks whatever the last pass left on them, so unbalanced pushes do not leak from one
// pass into the next. The flush comes first because queued triangles belong under the clip the
// backend still has.
void RenderContext::BeginPass(const Affine2& root, const PixelRect* viewport) {
  Flush();
  root_ = root;
  transforms_.assign(1, root);
  opacity_.assign(1, 1.0f);
  clips_.clear();
  hasViewport_ = viewport != nullptr;
  // Cut to the target, so VisiblePixels, and every clip later intersected with it, stays within
  // the picture.
  if (viewport) viewport_ = Intersect(*viewport, {0, 0, width_, height_});
  ApplyClip();
}

// The flush must precede clearing the backend's clip, or the last batch would be drawn unclipped.
// Transforms and opacity are left as they are until the next BeginPass.
void RenderContext::EndPass() {
  Flush();
  clips_.clear();
  hasViewport_ = false;
  backend_->SetClip(nullptr);
}

// Cuts the stacks back to sizes noted earlier, for a caller whose drawing may have left pushes
// open. It only shrinks: entries popped below the noted depth do not come back. At least one
// transform and one opacity remain.
void RenderContext::RestoreState(const StackState& state) {
  if (transforms_.size() > state.transforms) transforms_.resize(std::max<std::size_t>(1, state.transforms));
  if (opacity_.size() > state.opacity) opacity_.resize(std::max<std::size_t>(1, state.opacity));
  if (clips_.size() > state.clips) {
    clips_.resize(state.clips);
    // Only when a clip was really dropped, since ApplyClip flushes and would split the batch for
    // nothing.
    ApplyClip();
  }
}

// Multiplied onto the current top, so nested pushes add up. Vertices already queued are in pixels
// and do not move.
void RenderContext::PushTransform(const Affine2& m) { transforms_.push_back(transforms_.back() * m); }
// Puts the pass's own root on top, setting aside the enclosing transforms until the matching
// PopTransform.
void RenderContext::PushSpaceRoot() { transforms_.push_back(root_); }
void RenderContext::PopTransform() {
  // The bottom entry stays, so one pop too many does not empty the stack that transform() reads.
  if (transforms_.size() > 1) transforms_.pop_back();
}

// The innermost clip alone is enough: PushClipRect has already cut it to the clips around it and
// to the viewport.
PixelRect RenderContext::VisiblePixels() const {
  return !clips_.empty() ? clips_.back() : hasViewport_ ? viewport_ : PixelRect{0, 0, width_, height_};
}

// Takes a box in target pixels. A box that only touches the border counts as in sight, so false
// does not promise that a pixel is covered.
bool RenderContext::OutOfSight(Rect box) const {
  const PixelRect v = VisiblePixels();
  return box.x > static_cast<float>(v.x + v.w) || box.x + box.width < static_cast<float>(v.x) ||
         box.y > static_cast<float>(v.y + v.h) || box.y + box.height < static_cast<float>(v.y);
}

// The mean length of (a, b) and (c, d), which turning leaves alone. A stretch of 2 one way and 4
// the other gives 3, so widths derived from it, such as the one-pixel fringes, are exact only
// under even scaling.
float RenderContext::pixelScale() const {
  const Affine2& m = transform();
  return 0.5f * (std::hypot(m.a, m.b) + std::hypot(m.c, m.d));
}

// The visible pixels mapped back through the pass's root, regardless of pushed transforms. Under a
// turned root this is the upright box around the view and so larger than what is seen.
Rect RenderContext::visibleBounds() const {
  const PixelRect c = VisiblePixels();
  return BoxAround(root_.Inverse(), {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                                     static_cast<float>(c.h)});
}

// As visibleBounds, but in the units of the current transform. The mesh, polyline and strip
// methods compare their points with it to skip what is out of view.
Rect RenderContext::visibleLocalBounds() const {
  const PixelRect c = VisiblePixels();
  return BoxAround(transform().Inverse(), {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                                           static_cast<float>(c.h)});
}

// Clips are upright pixel rectangles, so a turned rectangle clips to the box around it. An entry
// is pushed even when it is empty, so each push still pairs with one PopClipRect.
void RenderContext::PushClipRect(Rect local) {
  Rect px = BoxAround(transform(), local);
  // The edges are rounded, not the size, so two rectangles sharing an edge meet without a gap.
  // From 10.4 with a width of 5.4 the edges 10.4 and 15.8 become 10 and 16, six pixels.
  int x0 = static_cast<int>(std::lround(px.x)), y0 = static_cast<int>(std::lround(px.y));
  int x1 = static_cast<int>(std::lround(px.x + px.width)), y1 = static_cast<int>(std::lround(px.y + px.height));
  PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  const PixelRect current = VisiblePixels();
  // Cut to what was visible before, so a nested clip can narrow the view but not widen it.
  clips_.push_back(Intersect(r, current));
  ApplyClip();
}

void RenderContext::PopClipRect() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

// Callers change the clip stack first and then call this. The backend still holds the old clip at
// that moment, so the flush draws the queued triangles under the clip they were made for.
void RenderContext::ApplyClip() {
  Flush();
  if (!clips_.empty())
    backend_->SetClip(&clips_.back());
  else if (hasViewport_)
    backend_->SetClip(&viewport_);
  else
    backend_->SetClip(nullptr);
}

// Stored as the product with the entry below, so the top is the whole fade: 0.5 within 0.5 is
// 0.25. The clamp keeps an inner level from being more opaque than its parent.
void RenderContext::PushOpacity(float alpha) { opacity_.push_back(opacity_.back() * std::clamp(alpha, 0.0f, 1.0f)); }
void RenderContext::PopOpacity() {
  if (opacity_.size() > 1) opacity_.pop_back();
}

// Transform and opacity are worked in here, when the vertex is queued, which is why their stacks
// can change without a flush while a clip change needs one.
RenderVertex RenderContext::ToPixel(const Vertex& v) const {
  Vector2 p = transform().Apply(v.position);
  // SDL refuses a whole batch when one coordinate strays past 0..1 by a rounding error.
  return {p.x,
          p.y,
          Byte(v.color.r),
          Byte(v.color.g),
          Byte(v.color.b),
          Byte(v.color.a * opacity_.back()),
          std::clamp(v.uv.x, 0.0f, 1.0f),
          std::clamp(v.uv.y, 0.0f, 1.0f)};
}

// Clears the indices but keeps vertices and texture, so Emit can submit one run of a draw and go
// on indexing the same vertices for the next. Use Flush where the vertices must go too.
void RenderContext::SubmitBatch() {
  if (batchIndices_.empty()) return;
  backend_->Submit(batchTexture_.get(), batchVertices_, batchIndices_);
  ++stats_.batches;
  stats_.triangles += static_cast<int>(batchIndices_.size() / 3);
  batchIndices_.clear();
}

// Ends the batch fully, so the next vertex queued gets index 0. With nothing queued it submits
// nothing and can be called freely.
void RenderContext::Flush() {
  SubmitBatch();
  batchVertices_.clear();
  batchTexture_.reset();  // let textures nobody else holds go
}

// Where all triangles of this class pass through. A plain quad may go to TryRect and a translucent
// shape to DrawShape; the rest is sorted into opaque and translucent runs and added to the batch,
// which is submitted first when texture, kind or size do not fit.
void RenderContext::Emit(const TextureHandle& texture, std::span<const Vertex> vertices, std::span<const int> indices,
                         bool snap) {
  if (vertices.empty() || indices.size() < 3 || opacity_.back() <= 0) return;
  // Nothing shows through an empty clip, so the vertices need not be transformed. Only the top
  // entry matters, as it already contains the outer ones.
  if (!clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0)) return;
  // Only four vertices with six indices can be a rectangle. TryRect returning true means the quad
  // is dealt with, even when that meant drawing nothing.
  if (indices.size() == 6 && vertices.size() == 4 && !recording_ && backend_->AcceptsRects() &&
      TryRect(texture, vertices, indices))
    return;
  // Opaque and translucent triangles go in separate batches, so the backend can skip blending for the first:
  // SDL's software renderer blends each triangle through a scratch picture of its bounding box. A draw that
  // mixes both (a shape with a soft edge) is split into runs in its own order; short opaque runs stay with
  // their translucent neighbours, as every run costs a submission.
  constexpr int kMinOpaqueRun = 8;
  const int count = static_cast<int>(vertices.size());
  const bool faded = opacity_.back() < 1.0f;
  // A triangle with an index outside the vertices is left out. The counting loop and the queueing
  // loop must both use this test, as triangleOpaque_ holds entries for valid triangles only.
  auto valid = [&](std::size_t i) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    return a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
  };
  triangleOpaque_.clear();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!valid(i)) continue;
    // Opaque only if all three corners are: with one translucent corner the alpha varies across
    // the triangle. Any fade makes the whole draw translucent.
    triangleOpaque_.push_back(!faded && vertices[static_cast<std::size_t>(indices[i])].color.a >= 1.0f &&
                              vertices[static_cast<std::size_t>(indices[i + 1])].color.a >= 1.0f &&
                              vertices[static_cast<std::size_t>(indices[i + 2])].color.a >= 1.0f);
  }
  if (triangleOpaque_.empty()) return;
  const std::size_t n = triangleOpaque_.size();
  for (std::size_t i = 0; i < n;) {
    // Finds the run from i to j of one kind. With 10 opaque, 4 translucent and 3 opaque triangles,
    // the first run stays opaque and the last, shorter than 8, is marked translucent, so the draw
    // takes two submissions and not three. Drawing opaque triangles with blending gives the same
    // picture, only slower.
    std::size_t j = i;
    while (j < n && triangleOpaque_[j] == triangleOpaque_[i]) ++j;
    // A whole draw of one kind keeps it, however short.
    if (triangleOpaque_[i] && j - i < static_cast<std::size_t>(kMinOpaqueRun) && j - i < n)
      std::fill(triangleOpaque_.begin() + static_cast<std::ptrdiff_t>(i),
                triangleOpaque_.begin() + static_cast<std::ptrdiff_t>(j), 0);
    i = j;
  }
  const bool first = triangleOpaque_[0] != 0;
  // The backend is offered an untextured shape only if some triangle is translucent; fully opaque
  // ones gain nothing from a kept picture and join the batch.
  if (shapeDraw_ && !texture && std::find(triangleOpaque_.begin(), triangleOpaque_.end(), 0) != triangleOpaque_.end()) {
    shapeVertices_.clear();
    for (const Vertex& v : vertices) shapeVertices_.push_back(ToPixel(v));
    // DrawShape draws at once, so what was queued before must go first to stay underneath. The
    // batch's vertices are kept, so when the backend refuses, the code below can still add to
    // them.
    SubmitBatch();
    if (backend_->DrawShape(shapeVertices_, indices)) {
      ++stats_.batches;
      stats_.triangles += static_cast<int>(indices.size() / 3);
      return;
    }
  }
  // A batch has one texture and one kind. The kind compared is that of the first triangle; later
  // changes within the draw are handled in the queueing loop.
  if (texture != batchTexture_ || first != batchOpaque_ ||
      batchVertices_.size() + vertices.size() > kMaxBatchVertices) {
    Flush();
    batchTexture_ = texture;  // held until flushed: a cached text texture may be evicted meanwhile
    batchOpaque_ = first;
  }
  // The draw's own indices count from zero, so they are shifted by the vertices already in the
  // batch. This must be read after the flush above, which may have emptied it.
  const int base = static_cast<int>(batchVertices_.size());
  for (const Vertex& v : vertices) {
    RenderVertex rv = ToPixel(v);
    // Corners go to whole pixels after the transform, so quads that share an edge round it alike
    // and meet.
    if (snap) {
      rv.x = std::round(rv.x);
      rv.y = std::round(rv.y);
    }
    batchVertices_.push_back(rv);
  }
  // Counts valid triangles only, in step with how triangleOpaque_ was filled; advancing it for a
  // skipped one would shift the kinds of all that follow.
  std::size_t t = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!valid(i)) continue;
    const bool opaque = triangleOpaque_[t++] != 0;
    if (opaque != batchOpaque_) {
      // SubmitBatch and not Flush: the remaining indices still point at the vertices queued above.
      SubmitBatch();
      batchOpaque_ = opaque;
    }
    batchIndices_.push_back(base + indices[i]);
    batchIndices_.push_back(base + indices[i + 1]);
    batchIndices_.push_back(base + indices[i + 2]);
  }
}

// Draws a quad as a pixel rectangle if that looks the same as its two triangles. True means done,
// false that nothing was drawn and Emit must go on with the triangles, so each property is checked
// before the backend is called.
bool RenderContext::TryRect(const TextureHandle& texture, std::span<const Vertex> v, std::span<const int> idx) {
  const Affine2& m = transform();
  // Any turn or skew rules the shortcut out. Scaling and mirroring along the axes are fine, as the
  // corners are sorted by position below.
  if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;
  for (int i : idx)
    if (i < 0 || i > 3) return false;
  // Two triangles that cover the rectangle leave out opposite corners.
  auto left = [&](int t) {
    // The corner numbers 0 to 3 add up to 6, so 6 minus a triangle's three gives the one it leaves
    // out: 0, 2, 3 leaves 1. A repeated corner gives -1, which rejects the quad.
    const int a = idx[static_cast<std::size_t>(t)], b = idx[static_cast<std::size_t>(t) + 1],
              c = idx[static_cast<std::size_t>(t) + 2];
    return a == b || b == c || a == c ? -1 : 6 - a - b - c;
  };
  const int out0 = left(0), out1 = left(3);
  if (out0 < 0 || out1 < 0) return false;
  // The rectangle calls take a single colour, so one differing corner sends a gradient back to the
  // triangles.
  const Color& c = v[0].color;
  for (const Vertex& q : v)
    if (!(q.color == c)) return false;
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = m.Apply(v[static_cast<std::size_t>(k)].position);
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vector2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  constexpr float kEps = 1e-3f;
  // A quad with hardly any width or height would match left and right at once in the corner test,
  // so it is left to the triangles.
  if (x1 - x0 < kEps || y1 - y0 < kEps) return false;
  // Corner codes: bit 0 right, bit 1 bottom (target y runs down). All four must be there once.
  int code[4], seen = 0;
  for (int k = 0; k < 4; ++k) {
    const bool l = std::fabs(p[k].x - x0) < kEps, r = std::fabs(p[k].x - x1) < kEps;
    const bool t = std::fabs(p[k].y - y0) < kEps, b = std::fabs(p[k].y - y1) < kEps;
    if (!(l || r) || !(t || b)) return false;
    // On the target, top-left is 0, top-right 1, bottom-left 2 and bottom-right 3. A vertex that
    // sits on no corner of the box has already returned false.
    code[k] = (l ? 0 : 1) | (t ? 0 : 2);
    seen |= 1 << code[k];
  }
  // 15 means all four corners were seen. The two left-out corners must be diagonal, whose codes
  // differ in both bits (0 ^ 3 and 1 ^ 2 are both 3); left-out neighbours, such as 0 ^ 1 = 1, mean
  // triangles that overlap and leave part of the box bare.
  if (seen != 15 || (code[out0] ^ code[out1]) != 3) return false;
  // Whole pixels, as the triangle filler would cover pixel centres between the edges.
  const int px0 = static_cast<int>(std::lround(x0)), px1 = static_cast<int>(std::lround(x1));
  // An edge at 2.4 rounds to 2 and takes in pixel 2, whose centre is at 2.5; an edge at 2.6 rounds
  // to 3 and leaves it out.
  const int py0 = static_cast<int>(std::lround(y0)), py1 = static_cast<int>(std::lround(y1));
  const RenderVertex look = ToPixel(v[0]);
  // True although nothing is drawn: the quad is invisible or covers no pixel centre, and falling
  // back to triangles would be wasted work.
  if (look.a == 0 || px1 <= px0 || py1 <= py0) return true;
  const PixelRect rect{px0, py0, px1 - px0, py1 - py0};
  if (!texture) {
    // The backend fills at once, so triangles queued earlier must be drawn first or they would
    // land on top.
    Flush();
    backend_->FillRect(rect, look.r, look.g, look.b, look.a);
    ++stats_.rects;
    return true;
  }
  // The picture must sit upright too: u follows x alone and v follows y alone.
  float u[2] = {}, w[2] = {};
  bool hasU[2] = {}, hasV[2] = {};
  for (int k = 0; k < 4; ++k) {
    const Vector2 uv{std::clamp(v[static_cast<std::size_t>(k)].uv.x, 0.0f, 1.0f),
                     std::clamp(v[static_cast<std::size_t>(k)].uv.y, 0.0f, 1.0f)};
    // Splits the code into column (0 left, 1 right) and row (0 top, 1 bottom). Both corners of a
    // column must agree on u and both of a row on v; a picture turned within its quad fails here
    // and is drawn as triangles.
    const int cx = code[k] & 1, cy = code[k] >> 1;
    if (hasU[cx] && std::fabs(u[cx] - uv.x) > 1e-5f) return false;
    if (hasV[cy] && std::fabs(w[cy] - uv.y) > 1e-5f) return false;
    u[cx] = uv.x;
    w[cy] = uv.y;
    hasU[cx] = hasV[cy] = true;
  }
  Flush();
  // u[0] belongs to the left edge and u[1] to the right, so a mirrored picture arrives as u[1] <
  // u[0]. If the backend refuses, the flush has cost a batch but the order of drawing still holds.
  if (!backend_->CopyRect(*texture, u[0], w[0], u[1], w[1], rect, look.r, look.g, look.b, look.a)) return false;
  ++stats_.rects;
  return true;
}

// The corners must run around the quad in order, either way, because it is split along the
// diagonal from 0 to 2. Three cases follow: upright with an even tint, a quarter turn, and all the
// rest.
void RenderContext::EmitQuad(const TextureHandle& texture, const Vector2 (&p)[4], const Color (&c)[4],
                             const Vector2 (&uv)[4]) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  Vertex v[4];
  const Affine2& m = transform();
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  // SDL's software renderer blits a textured, evenly tinted quad that is an upright rectangle when its
  // corners come top-left, top-right, bottom-right, bottom-left on the target, several times faster than
  // filling triangles. It truncates such rectangles to whole pixels, so upright quads are put on whole
  // pixels here: neighbours then meet without a gap.
  if (upright && texture && c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) {
    Vector2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = m.Apply(p[i]);
    // Corners in order around the rectangle either way; find the top-left one and walk clockwise on screen.
    int tl = 0;
    // On an upright rectangle the top-left corner has the smallest x + y, since y runs down on the
    // target.
    for (int i = 1; i < 4; ++i)
      if (q[i].x + q[i].y < q[tl].x + q[tl].y) tl = i;
    const bool clockwise = q[(tl + 1) % 4].y == q[tl].y;  // the next corner is top-right
    for (int i = 0; i < 4; ++i) {
      // Walks forwards or backwards from the top-left corner, so the vertices come out clockwise
      // on screen. If corner 1 is top-left and corner 2 shares its y, the order is 1, 2, 3, 0; if
      // corner 0 is top-left and corner 1 lies below it, the order is 0, 3, 2, 1.
      int k = clockwise ? (tl + i) % 4 : (tl - i + 4) % 4;
      v[i] = {p[k], c[k], uv[k]};
    }
    Emit(texture, v, kQuad, true);
    return;
  }
  // Turned by a quarter turn, the quad lands as an upright rectangle with the picture's axes swapped, which
  // SDL's software renderer copies as a rectangle, mirrored across its diagonal. Fanned from its centre it
  // is no rectangle to it.
  const float turned = std::max(std::fabs(m.b), std::fabs(m.c));
  if (texture && std::fabs(m.a) <= 1e-4f * turned && std::fabs(m.d) <= 1e-4f * turned) {
    static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    Vertex fan[5];
    Vector2 centre, centreUv;
    Color centreColor{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      fan[i] = {p[i], c[i], uv[i]};
      // The fifth vertex is the average of the corners in position, picture coordinate and colour,
      // so the four triangles show the same picture as two would. Five vertices also keep Emit
      // from trying TryRect.
      centre = centre + p[i] * 0.25f;
      centreUv = centreUv + uv[i] * 0.25f;
      centreColor = {centreColor.r + c[i].r * 0.25f, centreColor.g + c[i].g * 0.25f, centreColor.b + c[i].b * 0.25f,
                     centreColor.a + c[i].a * 0.25f};
    }
    fan[4] = {centre, centreColor, centreUv};
    Emit(texture, fan, kFan);
    return;
  }
  for (int i = 0; i < 4; ++i) v[i] = {p[i], c[i], uv[i]};
  // Untextured or unevenly coloured quads end up here too; they are still put on whole pixels when
  // upright, which lets gradient bands meet without seams.
  Emit(texture, v, kQuad, upright);
}

// Marks this one Emit as a shape the backend may keep a picture of. StrokePolyline calls Emit
// directly instead, as its joint wedges can overlap its segments, which DrawShape does not allow.
void RenderContext::EmitShape(std::span<const Vertex> vertices, std::span<const int> indices) {
  shapeDraw_ = true;
  Emit(kNoTexture, vertices, indices);
  shapeDraw_ = false;
}

// Three vertices in a row make a triangle; one or two left over at the end are ignored.
void RenderContext::FillTriangles(std::span<const Vertex> vertices, const TextureHandle& texture) {
  scratchIndices_.clear();
  for (int i = 0; i + 2 < static_cast<int>(vertices.size()); i += 3) {
    scratchIndices_.push_back(i);
    scratchIndices_.push_back(i + 1);
    scratchIndices_.push_back(i + 2);
  }
  Emit(texture, vertices, scratchIndices_);
}

// Indices outside the vertices are tolerated: Emit leaves out the triangles that use them.
void RenderContext::FillTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                  const TextureHandle& texture) {
  Emit(texture, vertices, indices);
}

void RenderContext::FillPolygon(std::span<const Vector2> points, Color color) {
  FillPolygonGradient(points, color, color);
}

void RenderContext::FillPolygonGradient(std::span<const Vector2> points, Color top, Color bottom) {
  if (points.size() < 3) return;
  scratchIndices_.clear();
  Triangulator::Triangulate(points, scratchIndices_);
  float y0 = points[0].y, y1 = points[0].y;
  for (auto& p : points) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const float h = y1 - y0;
  scratch_.clear();
  // Local y goes up, so the highest point gets `top`. Between y 2 and 6, a point at 5 is 0.75 of
  // the way from `bottom` to `top`. A polygon without height would divide by zero and takes `top`
  // throughout.
  for (auto& p : points) scratch_.push_back({p, h > 0 ? Color::Lerp(bottom, top, (p.y - y0) / h) : top, {}});
  EmitShape(scratch_, scratchIndices_);
}

void RenderContext::FillPolygonTextured(std::span<const Vector2> points, const TextureHandle& texture, Vector2 tileSize,
                                        Color tint, Vector2 origin) {
  if (points.size() < 3) return;
  polygonIndices_.clear();  // kept apart from scratchIndices_, which FillMeshTextured uses
  Triangulator::Triangulate(points, polygonIndices_);
  FillMeshTextured(points, polygonIndices_, texture, tileSize, tint, origin);
}

// Cuts each triangle into the pieces that fall in each tile and draws every piece with coordinates
// within 0..1. The spans passed in must not refer to scratch_, scratchIndices_, scratchPoints_ or
// clipScratch_, which are overwritten on the way.
void RenderContext::FillMeshTextured(std::span<const Vector2> points, std::span<const int> indices,
                                     const TextureHandle& texture, Vector2 tileSize, Color tint, Vector2 origin) {
  // The tile size is a divisor below, so zero or negative sizes draw nothing.
  if (!texture || tileSize.x <= 0 || tileSize.y <= 0) return;
  const Rect view = visibleLocalBounds();
  // The backend cannot wrap texture coordinates, so every triangle is cut along the tile grid.
  std::vector<Vector2>& poly = scratchPoints_;
  std::vector<Vector2>& tmp = clipScratch_;
  const int count = static_cast<int>(points.size());
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    Vector2 a = points[static_cast<std::size_t>(ia)], b = points[static_cast<std::size_t>(ib)],
            c = points[static_cast<std::size_t>(ic)];
    // The triangle's box is cut to the view before the tiles are counted, so a huge triangle costs
    // only as many tiles as can be seen.
    float x0 = std::max(std::min({a.x, b.x, c.x}), view.x),
          x1 = std::min(std::max({a.x, b.x, c.x}), view.x + view.width);
    float y0 = std::max(std::min({a.y, b.y, c.y}), view.y),
          y1 = std::min(std::max({a.y, b.y, c.y}), view.y + view.height);
    if (x0 > x1 || y0 > y1) continue;
    // Floored, not truncated, so tiles before the origin get their own numbers: with tiles of 4, x
    // = -0.5 is in tile -1, where truncation would give 0. A box from 3 to 9 touches tiles 0 to 2.
    int cx0 = static_cast<int>(std::floor((x0 - origin.x) / tileSize.x));
    int cx1 = static_cast<int>(std::floor((x1 - origin.x) / tileSize.x));
    int cy0 = static_cast<int>(std::floor((y0 - origin.y) / tileSize.y));
    int cy1 = static_cast<int>(std::floor((y1 - origin.y) / tileSize.y));
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx) {
        float left = origin.x + static_cast<float>(cx) * tileSize.x,
              bottom = origin.y + static_cast<float>(cy) * tileSize.y;
        // Each tile starts again from the whole triangle. The four cuts pass the points back and
        // forth between the two buffers, and the even number of them leaves the result in `poly`.
        poly.assign({a, b, c});
        ClipAxis(poly, tmp, 0, left, -1.0f);
        ClipAxis(tmp, poly, 0, left + tileSize.x, 1.0f);
        ClipAxis(poly, tmp, 1, bottom, -1.0f);
        ClipAxis(tmp, poly, 1, bottom + tileSize.y, 1.0f);
        // The triangle's box covers tiles that the triangle itself misses; those are cut down to
        // fewer than three points.
        if (poly.size() < 3) continue;
        scratch_.clear();
        scratchIndices_.clear();
        for (auto& p : poly) {
          float u = std::clamp((p.x - left) / tileSize.x, 0.0f, 1.0f);
          // Local y goes up while v runs down the picture, so the tile's top edge gets v = 0 and
          // its bottom edge v = 1.
          float v = std::clamp(1.0f - (p.y - bottom) / tileSize.y, 0.0f, 1.0f);
          scratch_.push_back({p, tint, {u, v}});
        }
        // A triangle cut by straight lines stays convex, so a fan from its first point covers it.
        for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
          scratchIndices_.push_back(0);
          scratchIndices_.push_back(k);
          scratchIndices_.push_back(k + 1);
        }
        // Submits nothing by itself: pieces share the texture, so Emit gathers them in one batch
        // unless their kind changes or it fills up.
        Emit(texture, scratch_, scratchIndices_);
      }
    }
  }
}

void RenderContext::FillRect(Rect r, Color color) { FillGradientRect(r, color, color); }

void RenderContext::FillGradientRect(Rect r, Color top, Color bottom) {
  const Affine2& m = transform();
  if (!(top == bottom) && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && r.height > 0) {
    // Upright: bands of flat colour a few pixels tall, far cheaper for a software rasteriser than
    // interpolating colour per pixel, and no visible steps.
    const float px = std::fabs(m.d) * r.height;
    // One band for about three pixels: a rectangle 100 pixels tall gets ceil(33.3) = 34. Above
    // 1536 pixels the cap of 512 holds and the bands grow taller.
    const int bands = std::clamp(static_cast<int>(std::ceil(px / 3.0f)), 1, 512);
    const float h = r.height / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
      // Each band takes the colour at its middle, so with two bands the mix is 0.25 and 0.75.
      const Color c = Color::Lerp(bottom, top, (static_cast<float>(i) + 0.5f) / static_cast<float>(bands));
      // The last band takes whatever height is left, so rounding in h does not move the top edge
      // of the rectangle.
      FillGradientRectDirect({r.x, r.y + h * static_cast<float>(i), r.width,
                              i == bands - 1 ? r.y + r.height - (r.y + h * static_cast<float>(i)) : h},
                             c, c);
    }
    return;
  }
  FillGradientRectDirect(r, top, bottom);
}

// Corners run bottom-left, top-left, top-right, bottom-right in local units, where y goes up; the
// colours follow that order.
void RenderContext::FillGradientRectDirect(Rect r, Color top, Color bottom) {
  const Vector2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  const Color c[4] = {bottom, top, top, bottom};
  const Vector2 uv[4] = {};
  EmitQuad(kNoTexture, p, c, uv);
}

// The same banding as FillGradientRect, in columns from left to right. Turned rectangles fall
// through to one quad with a colour at each corner.
void RenderContext::FillHorizontalGradientRect(Rect r, Color left, Color right) {
  const Affine2& m = transform();
  if (!(left == right) && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && r.width > 0) {
    const float px = std::fabs(m.a) * r.width;
    const int bands = std::clamp(static_cast<int>(std::ceil(px / 3.0f)), 1, 512);
    const float w = r.width / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
      const Color c = Color::Lerp(left, right, (static_cast<float>(i) + 0.5f) / static_cast<float>(bands));
      const float x = r.x + w * static_cast<float>(i);
      FillGradientRectDirect({x, r.y, i == bands - 1 ? r.x + r.width - x : w, r.height}, c, c);
    }
    return;
  }
  const Vector2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  const Color c[4] = {left, left, right, right};
  const Vector2 uv[4] = {};
  EmitQuad(kNoTexture, p, c, uv);
}

// More segments for larger circles on the target, from 8 to 256, so the count follows the zoom and
// not just the local radius.
int RenderContext::CircleSegments(float radius) const {
  float rpx = std::fabs(radius) * pixelScale();
  if (rpx <= 1.0f) return 8;
  // Keep the chord within a third of a pixel of the true circle.
  float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.33f / rpx));
  // A chord spanning `step` strays from the arc by r * (1 - cos(step / 2)), which the line above
  // solves for 0.33 pixels. With r = 33 pixels, acos(0.99) is about 0.1415, the step 0.283, and 2
  // pi / step about 22.2, so 23 segments.
  return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), 8, 256);
}

namespace {

// Points around a rounded box, counter-clockwise from the bottom-right corner, with outward normals (unit on
// arcs; at sharp corners (1,1)-like so a fringe grows a pixel along both sides).
void RoundedOutline(Rect r, float radius, int perCorner, std::vector<Vector2>& pts, std::vector<Vector2>& normals) {
  pts.clear();
  normals.clear();
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                              {r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k) {
    const float start = -90.0f + 90.0f * static_cast<float>(k);
    // A sharp box gives one point at each corner, four in all, against 4 * (perCorner + 1) for a
    // rounded one. StrokeRoundedRect has to make up for that difference. The first corner's normal
    // is at -45 degrees, times the root of two: (1, -1).
    if (radius <= 0) {
      float a = (start + 45.0f) * kDeg2Rad;
      pts.push_back(centres[k]);
      normals.push_back({std::cos(a) * std::sqrt(2.0f), std::sin(a) * std::sqrt(2.0f)});
      continue;
    }
    // Both ends of the arc are included, so the straight sides of the box run between the last
    // point of one corner and the first of the next.
    for (int i = 0; i <= perCorner; ++i) {
      float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(perCorner)) * kDeg2Rad;
      Vector2 n{std::cos(a), std::sin(a)};
      pts.push_back(centres[k] + n * radius);
      normals.push_back(n);
    }
  }
}

// One row of a soft-edged shape: each point moved along its normal by `offset` (half a pixel out for the
// transparent fringe, half a pixel in for the solid edge).
void PushOffsetRow(std::vector<Vertex>& out, std::span<const Vector2> points, std::span<const Vector2> normals,
                   float offset, Color color) {
  // Adds one vertex for each point and does not clear `out`, so callers can stack rows and find a
  // vertex by row and position.
  for (std::size_t i = 0; i < points.size(); ++i) out.push_back({points[i] + normals[i] * offset, color, {}});
}

}  // namespace

// Vertex 0 is the centre, 1 to n the solid edge, n + 1 to 2n the fringe. Alpha falls to zero
// across one pixel centred on the true outline, which smooths the edge. The fan needs an outline
// that is fully visible from the centre, as ellipses and rounded boxes are.
void RenderContext::EmitOutlineFill(Vector2 centre, std::span<const Vector2> pts, std::span<const Vector2> normals,
                                    Color color) {
  const int n = static_cast<int>(pts.size());
  if (n < 3) return;
  // One target pixel in local units; the floor on the scale avoids a division by zero under a
  // collapsed transform.
  const float px = 1.0f / std::max(1e-6f, pixelScale());
  const Color edge = color.WithAlpha(0.0f);
  scratch_.clear();
  scratchIndices_.clear();
  scratch_.push_back({centre, color, {}});
  PushOffsetRow(scratch_, pts, normals, -0.5f * px, color);
  PushOffsetRow(scratch_, pts, normals, 0.5f * px, edge);
  for (int i = 0; i < n; ++i) {
    // Wraps the last point to the first to close the shape: with n = 8 and i = 7, j is 0 and the
    // fan triangle is 0, 8, 1.
    int j = (i + 1) % n;
    scratchIndices_.insert(scratchIndices_.end(), {0, 1 + i, 1 + j});
    scratchIndices_.insert(scratchIndices_.end(), {1 + i, 1 + n + i, 1 + n + j, 1 + i, 1 + n + j, 1 + j});
  }
  EmitShape(scratch_, scratchIndices_);
}

void RenderContext::EmitBand(std::span<const Vector2> outer, std::span<const Vector2> outerNormals,
                             std::span<const Vector2> inner, std::span<const Vector2> innerNormals, Color color) {
  const int n = static_cast<int>(outer.size());
  // Points of the two outlines are joined by number, so both must have the same count; otherwise
  // nothing is drawn.
  if (n < 2 || inner.size() != outer.size()) return;
  const float px = 1.0f / std::max(1e-6f, pixelScale());
  const Color edge = color.WithAlpha(0.0f);
  scratch_.clear();
  scratchIndices_.clear();
  // Rows: outer fringe, outer solid, inner solid, inner fringe.
  PushOffsetRow(scratch_, outer, outerNormals, 0.5f * px, edge);
  PushOffsetRow(scratch_, outer, outerNormals, -0.5f * px, color);
  PushOffsetRow(scratch_, inner, innerNormals, 0.5f * px, color);
  PushOffsetRow(scratch_, inner, innerNormals, -0.5f * px, edge);
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      // Each row holds n vertices, so row * n + i is point i of a row. The quad joins points i and
      // j of one row to the same points of the next, and j wraps to close the loop.
      int a = row * n + i, b = row * n + j, c = (row + 1) * n + j, d = (row + 1) * n + i;
      scratchIndices_.insert(scratchIndices_.end(), {a, b, c, a, c, d});
    }
  }
  EmitShape(scratch_, scratchIndices_);
}

void RenderContext::FillEllipse(Vector2 centre, Vector2 radii, Color color, int segments) {
  if (radii.x <= 0 || radii.y <= 0) return;
  // A segment count given by the caller is taken as it is, but at least three. Otherwise the
  // larger radius decides, so the flatter side gets more points than it needs.
  const int n = segments > 0 ? std::max(3, segments) : CircleSegments(std::max(radii.x, radii.y));
  outline_.clear();
  outlineNormals_.clear();
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    float cs = std::cos(a), sn = std::sin(a);
    outline_.push_back({centre.x + cs * radii.x, centre.y + sn * radii.y});
    // The normal of an ellipse is not the direction from its centre: each part is divided by its
    // radius. For radii 2 and 1 at 45 degrees it leans towards the short axis.
    outlineNormals_.push_back(Vector2{cs / radii.x, sn / radii.y}.normalized());
  }
  EmitOutlineFill(centre, outline_, outlineNormals_, color);
}

void RenderContext::FillCircle(Vector2 centre, float radius, Color color, int segments) {
  FillEllipse(centre, {radius, radius}, color, segments);
}

void RenderContext::FillRing(Vector2 centre, float innerRadius, float outerRadius, Color color, int segments) {
  if (outerRadius <= 0) return;
  // Without a hole the ring is a disc. Swapped radii are put in order below.
  if (innerRadius <= 0) return FillCircle(centre, outerRadius, color, segments);
  if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
  const int n = segments > 0 ? std::max(3, segments) : CircleSegments(outerRadius);
  outline_.clear();
  outlineNormals_.clear();
  innerOutline_.clear();
  innerNormals_.clear();
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    Vector2 d{std::cos(a), std::sin(a)};
    outline_.push_back(centre + d * outerRadius);
    outlineNormals_.push_back(d);
    innerOutline_.push_back(centre + d * innerRadius);
    innerNormals_.push_back(-d);
  }
  EmitBand(outline_, outlineNormals_, innerOutline_, innerNormals_, color);
}

void RenderContext::FillPie(Vector2 centre, float radius, float startDegrees, float sweepDegrees, Color color) {
  if (radius <= 0 || sweepDegrees == 0) return;
  sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
  if (std::fabs(sweepDegrees) >= 360.0f) return FillCircle(centre, radius, color);
  // The share of a full circle's segments that the sweep takes, at least two: a quarter of a
  // 23-segment circle gives ceil(5.75) = 6. A negative sweep runs the other way round.
  const int n = std::max(2, static_cast<int>(std::ceil(CircleSegments(radius) * std::fabs(sweepDegrees) / 360.0f)));
  scratch_.clear();
  scratchIndices_.clear();
  scratch_.push_back({centre, color, {}});
  for (int i = 0; i <= n; ++i) {
    float a = (startDegrees + sweepDegrees * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
    scratch_.push_back({centre + Vector2{std::cos(a), std::sin(a)} * radius, color, {}});
  }
  // The arc has n + 1 points, as its two ends do not meet; they are vertices 1 to n + 1, so i + 1
  // stays in range.
  for (int i = 1; i <= n; ++i) scratchIndices_.insert(scratchIndices_.end(), {0, i, i + 1});
  EmitShape(scratch_, scratchIndices_);
}

void RenderContext::FillRoundedRect(Rect r, float radius, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  // More than half the shorter side would make the corner arcs cross.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
  const int perCorner = std::max(2, CircleSegments(radius) / 4);
  RoundedOutline(r, radius, perCorner, outline_, outlineNormals_);
  EmitOutlineFill({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, outline_, outlineNormals_, color);
}

void RenderContext::StrokeRoundedRect(Rect r, float radius, float width, Color color) {
  if (r.width <= 0 || r.height <= 0 || width <= 0) return;
  // The stroke lies inside the rectangle. At half the shorter side it fills the box, and a greater
  // width would turn the inner rectangle inside out.
  width = std::min(width, 0.5f * std::min(r.width, r.height));
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
  const int perCorner = std::max(2, CircleSegments(radius) / 4);
  Rect inner{r.x + width, r.y + width, r.width - 2 * width, r.height - 2 * width};
  const float innerRadius = std::max(0.0f, radius - width);
  RoundedOutline(r, radius, perCorner, outline_, outlineNormals_);
  RoundedOutline(inner, innerRadius, perCorner, innerOutline_, innerNormals_);
  // Both outlines use the same perCorner, so the counts differ only when the inner radius is zero
  // and the outer is not, that is when the stroke is at least as wide as the radius.
  if (innerOutline_.size() != outline_.size()) {
    // A sharp inner corner against a round outer one: repeat the corner point to match the arc's count.
    innerOutline_.clear();
    innerNormals_.clear();
    for (std::size_t i = 0; i < outline_.size(); ++i) {
      Vector2 n = outlineNormals_[i];
      // The signs of the outer normal tell which corner its arc belongs to, and so which inner
      // corner to repeat.
      Vector2 corner{n.x >= 0 ? inner.x + inner.width : inner.x, n.y >= 0 ? inner.y + inner.height : inner.y};
      innerOutline_.push_back(corner);
      innerNormals_.push_back(n);
    }
  }
  for (auto& n : innerNormals_) n = -n;
  EmitBand(outline_, outlineNormals_, innerOutline_, innerNormals_, color);
}

void RenderContext::DrawLine(Vector2 from, Vector2 to, float width, Color color) {
  const Vector2 pts[2] = {from, to};
  StrokePolyline(pts, width, color, false);
}

// Draws each segment as a quad whose ends are shifted sideways, sharing the shifted points with
// its neighbour at gentle joints and adding wedges at sharp ones. Edges have no soft fringe.
void RenderContext::StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) {
  const int n = static_cast<int>(points.size());
  if (n < 2 || width <= 0) return;
  const float hw = width * 0.5f;
  const Rect view = visibleLocalBounds();
  const int segs = closed ? n : n - 1;
  // The index wraps both ways, so a closed line can ask for the point before the first. An open
  // line guards its ends in offsetAt.
  auto P = [&](int i) { return points[static_cast<std::size_t>(((i % n) + n) % n)]; };
  auto dirOf = [&](int s) { return (P(s + 1) - P(s)).normalized(); };
  // Offset at joint i for segment s: a shared mitre when the turn is gentle, the segment's own normal else.
  auto offsetAt = [&](int i, int s, bool& bevel) {
    bevel = false;
    Vector2 ns = Perp(dirOf(s));
    bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    // The free ends of an open line are cut square.
    if (!hasPrev || !hasNext) return ns * hw;
    Vector2 n0 = Perp(dirOf(i - 1)), n1 = Perp(dirOf(i));
    Vector2 m = (n0 + n1).normalized();
    float cosHalf = Vector2::Dot(m, n0);
    // Below 0.5 the turn is more than 120 degrees, and the mitre would reach further than twice
    // the half width. The length test catches a line that doubles back, where the two normals
    // cancel out.
    if (m.sqrMagnitude() < 0.5f || cosHalf < 0.5f) {
      bevel = true;
      return ns * hw;
    }
    // Lengthened so that the stroke keeps its width through the bend: at a right angle the cosine
    // is 0.707 and the offset 1.414 half widths.
    return m * (hw / cosHalf);
  };
  scratch_.clear();
  scratchIndices_.clear();
  for (int s = 0; s < segs; ++s) {
    Vector2 a = P(s), b = P(s + 1);
    if (a == b) continue;
    // Twice the half width is the furthest a mitre can reach, so a segment is skipped only when
    // none of it shows.
    float pad = hw * 2.0f;
    if (!Overlaps(view, std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                  std::max(a.y, b.y) + pad))
      continue;
    bool bevelA = false, bevelB = false;
    Vector2 oa = offsetAt(s, s, bevelA), ob = offsetAt(s + 1, s, bevelB);
    int base = static_cast<int>(scratch_.size());
    scratch_.push_back({a + oa, color, {}});
    scratch_.push_back({b + ob, color, {}});
    scratch_.push_back({b - ob, color, {}});
    scratch_.push_back({a - oa, color, {}});
    scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // Fills the gap between this segment's square end and the start of the next, if there is a
    // next. Wedges go on both sides of the joint, so it need not be worked out which side is the
    // outer one.
    if (bevelB && (closed || s + 1 < n - 1)) {
      Vector2 next = Perp(dirOf(s + 1)) * hw;
      int j = static_cast<int>(scratch_.size());
      scratch_.push_back({b, color, {}});
      scratch_.push_back({b + ob, color, {}});
      scratch_.push_back({b + next, color, {}});
      scratch_.push_back({b - ob, color, {}});
      scratch_.push_back({b - next, color, {}});
      scratchIndices_.insert(scratchIndices_.end(), {j, j + 1, j + 2, j, j + 3, j + 4});
    }
    // Sends long lines in portions and starts the scratch again; `base` and `j` come from the
    // scratch size, so they restart at zero with it.
    if (scratch_.size() > 8192) {
      Emit(kNoTexture, scratch_, scratchIndices_);
      scratch_.clear();
      scratchIndices_.clear();
    }
  }
  Emit(kNoTexture, scratch_, scratchIndices_);
}

void RenderContext::DrawSprite(const TextureHandle& texture, Rect d, Color tint, Rect uv) {
  if (!texture) return;
  const Vector2 p[4] = {{d.x, d.y}, {d.x, d.y + d.height}, {d.x + d.width, d.y + d.height}, {d.x + d.width, d.y}};
  const Color c[4] = {tint, tint, tint, tint};
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // The smaller v, the upper edge of the region, goes to the rectangle's upper corners, as v runs
  // down the picture and local y up.
  const Vector2 t[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
  EmitQuad(texture, p, c, t);
}

void RenderContext::DrawSprite(const Sprite& sprite, Color tint, bool flipX, bool flipY) {
  if (!sprite) return;
  Rect d = sprite.localBounds();
  Rect uv = sprite.uv();
  if (flipX) {
    // Mirrors the box about the local origin as well as the picture, so an off-centre sprite flips
    // around its pivot: a box from 1 to 4 becomes -4 to -1.
    d.x = -(d.x + d.width);
    // Starting at the far edge with a negative width swaps u0 and u1 in the call below.
    uv.x += uv.width;
    uv.width = -uv.width;
  }
  if (flipY) {
    d.y = -(d.y + d.height);
    uv.y += uv.height;
    uv.height = -uv.height;
  }
  DrawSprite(sprite.texture, d, tint, uv);
}

void RenderContext::DrawTexturedStrip(std::span<const Vector2> points, float width, const TextureHandle& texture,
                                      Color color, float textureLength, float align, float startDistance) {
  const int n = static_cast<int>(points.size());
  if (!texture || n < 2 || width <= 0) return;
  if (textureLength <= 0)
    textureLength = width * static_cast<float>(texture->width()) / static_cast<float>(std::max(1, texture->height()));
  const Rect view = visibleLocalBounds();
  // Splits the width across the line: at 0.3 with align 0.7, 0.09 lies on the side Perp points to
  // and 0.21 on the other. Align 0.5 centres it.
  const float above = width * (1.0f - align), below = width * align;
  auto P = [&](int i) { return points[static_cast<std::size_t>(i)]; };
  // Joint normals: mitred, with the mitre capped so sharp corners do not spike.
  auto normalAt = [&](int i) {
    Vector2 n0 = i > 0 ? Perp((P(i) - P(i - 1)).normalized()) : Vector2{};
    Vector2 n1 = i < n - 1 ? Perp((P(i + 1) - P(i)).normalized()) : Vector2{};
    // The ends have just one neighbouring segment and take its normal.
    if (i == 0) return n1;
    if (i == n - 1) return n0;
    Vector2 m = (n0 + n1).normalized();
    float c = Vector2::Dot(m, n0);
    if (m.sqrMagnitude() < 0.5f) return n0;
    // The lengthening is capped at twice, so a very sharp corner narrows the strip somewhat and
    // does not shoot out a spike.
    return m * (1.0f / std::max(c, 0.5f));
  };
  // Distances wrap at one repeat so float precision holds far along a long track.
  float s = std::fmod(std::max(0.0f, startDistance), textureLength);
  Vector2 prevNormal = normalAt(0);
  scratch_.clear();
  scratchIndices_.clear();
  for (int i = 0; i + 1 < n; ++i) {
    Vector2 a = P(i), b = P(i + 1);
    float len = (b - a).magnitude();
    Vector2 nextNormal = normalAt(i + 1);
    float s0 = s, s1 = s + len;
    // Distance and normal move on before the checks that skip a segment, so the texture does not
    // shift when parts of the line leave the view.
    s = s1;
    Vector2 na = prevNormal;
    prevNormal = nextNormal;
    if (len <= 0) continue;
    float pad = width * 2.0f;
    if (!Overlaps(view, std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                  std::max(a.y, b.y) + pad))
      continue;
    Vector2 topA = a + na * above, botA = a - na * below, topB = b + nextNormal * above, botB = b - nextNormal * below;
    // Cut where the texture repeats; coordinates outside 0..1 do not wrap on the backend.
    float t = 0;
    while (t < 1.0f) {
      // With a repeat of 2 and a segment from distance 1.5 to 4.5, the cuts fall at 2 and 4:
      // pieces with u from 0.75 to 1, 0 to 1 and 0 to 0.25.
      float sAt = s0 + (s1 - s0) * t;
      // The small nudge puts a distance that rounding left just short of a cut into the next
      // repeat, not the one just finished.
      float tile = std::floor(sAt / textureLength + 1e-5f);
      float sEnd = std::min(s1, (tile + 1.0f) * textureLength);
      float tEnd = std::min(1.0f, (sEnd - s0) / len);
      // If rounding leaves the piece without length, the rest of the segment is taken in one go;
      // otherwise the loop would never end.
      if (tEnd <= t) tEnd = 1.0f;
      float u0 = std::clamp(sAt / textureLength - tile, 0.0f, 1.0f);
      float u1 = std::clamp((s0 + (s1 - s0) * tEnd) / textureLength - tile, 0.0f, 1.0f);
      int base = static_cast<int>(scratch_.size());
      scratch_.push_back({Vector2::Lerp(topA, topB, t), color, {u0, 0}});
      scratch_.push_back({Vector2::Lerp(topA, topB, tEnd), color, {u1, 0}});
      scratch_.push_back({Vector2::Lerp(botA, botB, tEnd), color, {u1, 1}});
      scratch_.push_back({Vector2::Lerp(botA, botB, t), color, {u0, 1}});
      scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      t = tEnd;
    }
    if (scratch_.size() > 8192) {
      Emit(texture, scratch_, scratchIndices_);
      scratch_.clear();
      scratchIndices_.clear();
    }
  }
  Emit(texture, scratch_, scratchIndices_);
}

// Lays the text out in raster pixels through the FontLibrary, places the block in the box by its
// anchor, and draws line by line from the top, each with its shadow first.
void RenderContext::DrawText(const TextStyle& style, std::string_view utf8, Rect box, TextAnchor anchor, Color color) {
  if (utf8.empty() || style.size <= 0 || color.a <= 0 || opacity_.back() <= 0) return;
  const float targetScale = pixelScale();
  if (targetScale <= 1e-6f) return;
  float pixelSize = style.size * targetScale;
  if (pixelSize < 1.0f) return;
  // `scale` is the raster's pixels per local unit; it differs from the target's only for coarse sizes, whose
  // pictures are then stretched onto the target.
  float scale = targetScale;
  if (style.coarseSizes) {
    // An octave apart, rounded up: the picture is only ever shrunk onto the target (at most by half, which
    // bilinear filtering still shows clean), so a caption growing across the screen takes two or three.
    if (pixelSize <= kMaxTextPixels) pixelSize = std::min(LadderStepUp(pixelSize, 1), kMaxTextPixels);
    // For a size of 2 units rasterised at 64 pixels this is 32 pixels per unit. From here on
    // layout results return to local units through this scale, not the target's.
    scale = pixelSize / style.size;
  }
  // The layout works in raster pixels, so the box width is converted. Zero stands for no wrapping,
  // so a wrapped box of no width is passed as one pixel.
  const float wrapPx = style.wrap ? std::max(1.0f, box.width * scale) : 0.0f;
  const float outlinePx = std::max(0.0f, style.outlineWidth * scale);
  FontLibrary& fonts = FontLibrary::Get();
  const TextBlock* block = fonts.Layout(style.face, pixelSize, utf8, wrapPx, outlinePx, style.lineSpacing);
  if (!block || block->lines.empty()) return;
  ++stats_.textDraws;
  const float inv = 1.0f / scale;
  const float blockHeight = block->height * inv;
  // The anchors are numbered row by row, three to a row from the top left: 5 gives column 2 and
  // row 1, the middle of the right side.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // The y of the block's top edge. Centred in a box from 0 to 10, a block 4 high gets 0.5 * (10 +
  // 4) = 7 and so spans 3 to 7.
  float top = row == 0   ? box.y + box.height
              : row == 1 ? box.y + 0.5f * (box.height + blockHeight)
                         : box.y + blockHeight;
  const Affine2& m = transform();
  // Upright and unmirrored: a negative d is the normal case, as local y goes up and target y down.
  const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
  const float outlineLocal = block->outlinePx * inv;
  for (std::size_t i = 0; i < block->lines.size(); ++i) {
    const TextLine& line = block->lines[i];
    float lineTop = top - static_cast<float>(i) * block->lineHeight * inv;
    // Leaves out whole lines that would stick out below the box, with half a raster pixel of
    // tolerance for rounding. Later lines lie lower still, so the loop can stop.
    if (style.clipToBox && lineTop - block->lineHeight * inv < box.y - 0.5f * inv) break;
    // A line without a picture draws nothing but keeps its height, since lineTop is counted from
    // i.
    if (!line.fill) continue;
    float lineWidth = line.width * inv;
    float left = column == 0   ? box.x
                 : column == 1 ? box.x + 0.5f * (box.width - lineWidth)
                               : box.x + box.width - lineWidth;
    left += line.offsetX * inv;
    if (axisAligned) {
      // Land glyphs on whole target pixels so they stay sharp.
      Vector2 px = m.Apply({left, lineTop});
      Vector2 snapped{std::round(px.x), std::round(px.y)};
      // The rounded corner is taken back to local units because the drawing calls below apply the
      // transform again.
      Vector2 back = m.Inverse().Apply(snapped);
      left = back.x;
      lineTop = back.y;
    }
    // The shadow is the whole line's shape in one colour.
    const Texture& shape = line.outline ? *line.outline : *line.fill;
    const float w = static_cast<float>(shape.width()) * inv, h = static_cast<float>(shape.height()) * inv;
    const float pad = line.outline ? outlineLocal : 0.0f;
    // The outline's picture is larger than the fill by its border, so it starts that much further
    // left and higher; the letters stay where they would be without an outline.
    const Rect rect{left - pad, lineTop + pad - h, w, h};
    if (style.shadow) {
      const Color sc = style.shadowColor.WithAlpha(1.0f);
      DrawTextLine(line, {rect.x + style.shadowOffset.x, rect.y + style.shadowOffset.y, w, h}, sc, sc,
                   std::clamp(style.shadowColor.a, 0.0f, 1.0f) * color.a);
    }
    DrawTextLine(line, rect, color.WithAlpha(1.0f), style.outlineColor, color.a);
  }
}

void RenderContext::DrawTextLine(const TextLine& line, Rect rect, Color fill, Color outline, float alpha) {
  // Opacity is tested here as well because the direct path below does not go through Emit.
  if (alpha <= 0 || opacity_.back() <= 0) return;
  const Texture& shape = line.outline ? *line.outline : *line.fill;
  // Upright, a backend may copy the line composed in these colours: one untinted copy where tinting is slow,
  // and a fade that shows no outline through the fill. It lands on whole pixels, as a rectangle copy would (a
  // shadow's offset may not be whole).
  const Affine2& m = transform();
  if (!recording_ && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0) {
    // Also a check Emit would make; here the backend would be called directly.
    if (!clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0)) return;
    // Local y goes up, so the rectangle's upper left in local units is the top-left pixel on the
    // target.
    const Vector2 corner = m.Apply({rect.x, rect.y + rect.height});
    const Vector2 far = m.Apply({rect.x + rect.width, rect.y});
    const int x0 = static_cast<int>(std::lround(corner.x)), y0 = static_cast<int>(std::lround(corner.y));
    // At its own size it keeps it exactly, whatever the rounding of the far corner.
    const auto span = [](float length, int own) {
      return std::fabs(length - static_cast<float>(own)) < 0.01f ? own : static_cast<int>(std::lround(length));
    };
    const PixelRect at{x0, y0, span(far.x - corner.x, shape.width()), span(far.y - corner.y, shape.height())};
    if (at.w <= 0 || at.h <= 0) return;
    // The line is copied at once, so earlier triangles must go first. The masks drawn on refusal
    // simply start a new batch.
    Flush();
    if (backend_->CopyTextLine(*line.fill, line.outline.get(), PackRGBA(fill), PackRGBA(outline), at,
                               Byte(alpha * opacity_.back()))) {
      ++stats_.rects;
      return;
    }
  }
  // Masks tinted: the outline (which covers the fill) below, the fill on top.
  if (!line.outline) {
    // The alpha given replaces the fill's own, whereas an outline colour keeps its own and is
    // multiplied by it.
    DrawSprite(line.fill, rect, fill.WithAlpha(alpha));
    return;
  }
  DrawSprite(line.outline, rect, outline.WithAlpha(std::clamp(outline.a, 0.0f, 1.0f) * alpha));
  const float sx = rect.width / static_cast<float>(shape.width()),
              sy = rect.height / static_cast<float>(shape.height());
  // Half the difference in height is the border: an outline mask 40 high around a fill of 32 gives
  // 4 texels. The same inset is used sideways.
  const float inset = static_cast<float>(std::max(0, (line.outline->height() - line.fill->height()) / 2));
  const float fw = static_cast<float>(line.fill->width()) * sx, fh = static_cast<float>(line.fill->height()) * sy;
  // The inset is taken from the top edge and the fill's height from there down, since the
  // rectangle's y is its lower edge.
  DrawSprite(line.fill, {rect.x + inset * sx, rect.y + rect.height - inset * sy - fh, fw, fh}, fill.WithAlpha(alpha));
}

// Neither transform nor clip is passed on, so the measure does not depend on the zoom or on an
// open pass.
Vector2 RenderContext::MeasureText(const TextStyle& style, std::string_view utf8, float maxWidth) const {
  return FontLibrary::Get().MeasureText(style, utf8, maxWidth);
}

}  // namespace engine
