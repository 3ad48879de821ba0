/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a rect and a position within the
 * parent's rect. The query methods compute this without writing, while ApplyLayoutBelowCanvas
 * stores the position in the Transform and remembers the inputs and the rect, so unchanged objects
 * are skipped. A Transform position differing from the last one written counts as placed by
 * someone else and is folded back into anchoredPosition. An object with a root canvas takes its
 * rect from that canvas and is not laid out.
 */
#include "platform/engine/ui/RectTransform.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Canvas.hpp"

namespace engine {
namespace {

std::uint64_t gLayoutCount = 0;

// A canvas that is not the root gives null, so its object is laid out like any other.
Canvas* RootCanvasOn(const GameObject* object) {
  if (!object) return nullptr;
  Canvas* c = object->GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// Moves the lower-left edges and leaves the opposite ones in place. With pivot 0.5 and a shift of
// 10, the width drops by 10 and the pivot moves by 5, so the left edge moves by 10 and the right
// edge by 0.
void RectTransform::SetOffsetMin(Vector2 value) {
  Vector2 shift = value - offsetMin();
  sizeDelta -= shift;
  anchoredPosition += Vector2{shift.x * (1 - pivot.x), shift.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 shift = value - offsetMax();
  sizeDelta += shift;
  anchoredPosition += Vector2{shift.x * pivot.x, shift.y * pivot.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin({left, bottom});
  // Right and top are insets, so they are negated: 20 from the right is an offset of -20.
  SetOffsetMax({-right, -top});
}

void RectTransform::Anchor(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  sizeDelta = size;
  anchoredPosition = position;
}

// Asking the parent for its rect climbs the hierarchy until a root canvas, a remembered layout or
// an object without a usable parent ends it. Callers that already have the parent's rect use the
// Within variants to avoid the climb.
Rect RectTransform::parentRect() const {
  const GameObject* parent = gameObject() ? gameObject()->parentObject() : nullptr;
  if (!parent) return {};
  if (Canvas* c = RootCanvasOn(parent)) return c->localRect();
  if (auto* rt = parent->GetComponent<RectTransform>()) return rt->rect();
  return {};
}

Vector2 RectTransform::SizeWithin(Rect pr) const {
  // Anchors from 0.25 to 0.75 in a parent 400 wide span 200; a sizeDelta of -20 makes the width
  // 180.
  return {(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
}

Rect RectTransform::ComputeRectWithin(Rect pr) const {
  const Vector2 s = SizeWithin(pr);
  // The pivot is the local origin, so a width of 180 with pivot 0.5 starts at -90.
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::RectWithin(Rect pr) const { return LaidOutWithin(pr) ? rect_ : ComputeRectWithin(pr); }

Vector2 RectTransform::size() const {
  if (Canvas* c = RootCanvasOn(gameObject())) return c->size();
  const Rect r = RectWithin(parentRect());
  return {r.width, r.height};
}

Rect RectTransform::rect() const {
  if (Canvas* c = RootCanvasOn(gameObject())) return c->localRect();
  return RectWithin(parentRect());
}

Vector2 RectTransform::LocalPivotPosition() const { return PivotPositionWithin(parentRect()); }

Vector2 RectTransform::PivotPositionWithin(Rect pr) const {
  // The pivot also picks the point between the anchors: anchors 0 and 1 with pivot 0.25 in a
  // parent from -200 to 200 give -100, before anchoredPosition is added.
  float ax = Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x);
  float ay = Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y);
  return Vector2{pr.x + pr.width * ax, pr.y + pr.height * ay} + anchoredPosition;
}

bool RectTransform::MovedByOthers() const {
  const Vector3& lp = transform().localPosition;
  // Exact comparison works because written_ holds the same values that were stored in the
  // Transform. Before the first layout nothing counts as moved, and z is ignored.
  return hasWritten_ && (lp.x != written_.x || lp.y != written_.y);
}

Vector2 RectTransform::LayoutPosition() const {
  if (MovedByOthers()) {
    const Vector3& lp = transform().localPosition;
    return {lp.x, lp.y};
  }
  return LocalPivotPosition();
}

Affine2 RectTransform::LayoutLocalMatrix() const {
  Affine2 m = transform().LocalMatrix();
  // A root canvas keeps the position its Transform has.
  if (RootCanvasOn(gameObject())) return m;
  Vector2 p = LayoutPosition();
  m.tx = p.x;
  m.ty = p.y;
  return m;
}

Affine2 RectTransform::LayoutLocalMatrixWithin(Rect pr) const {
  Affine2 m = transform().LocalMatrix();
  // Laid out and left alone: the Transform already holds the layout's position.
  if (MovedByOthers() || LaidOutWithin(pr)) return m;
  const Vector2 p = PivotPositionWithin(pr);
  m.tx = p.x;
  m.ty = p.y;
  return m;
}

void RectTransform::ApplyLayout() {
  if (!gameObject() || RootCanvasOn(gameObject())) return;
  ApplyLayoutWithin(parentRect());
}

Rect RectTransform::ApplyLayoutWithin(Rect pr) {
  if (!gameObject()) return {};
  if (Canvas* c = RootCanvasOn(gameObject())) return c->localRect();
  return ApplyLayoutBelowCanvas(pr);
}

// Does not look for a root canvas itself, so the caller must know the object has none.
// ApplyLayoutWithin makes that check first.
Rect RectTransform::ApplyLayoutBelowCanvas(Rect pr) {
  const bool moved = MovedByOthers();
  // The move test is needed beside the input test, since an outside move changes the Transform but
  // not the layout inputs.
  if (!moved && LaidOutWithin(pr)) return rect_;
  ++gLayoutCount;
  Vector3& lp = transform().localPosition;
  // Someone placed the Transform (a move tween, a reparent keeping the world position): keep that place.
  if (moved) anchoredPosition += Vector2{lp.x, lp.y} - PivotPositionWithin(pr);
  Vector2 p = PivotPositionWithin(pr);
  lp.x = p.x;
  lp.y = p.y;
  written_ = p;
  hasWritten_ = true;
  // Recorded after anchoredPosition may have changed, so the remembered inputs match the stored
  // rect.
  laid_ = InputsWithin(pr);
  rect_ = ComputeRectWithin(pr);
  laidOut_ = true;
  return rect_;
}

// Counts layouts actually carried out; calls that return the remembered rect are not included.
std::uint64_t RectTransform::LayoutCount() { return gLayoutCount; }

Canvas* RectTransform::rootCanvas() const { return gameObject() ? Canvas::RootOf(*gameObject()) : nullptr; }

Affine2 RectTransform::LocalToScreenMatrix() const {
  Canvas* c = rootCanvas();
  if (!c) return {};
  return c->LocalToScreenMatrix() * Canvas::ToCanvasLocal(*gameObject(), *c);
}

Vector2 RectTransform::ScreenCenter() const {
  Rect r = rect();
  return LocalToScreenMatrix().Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const {
  Rect r = rect();
  Affine2 m = LocalToScreenMatrix();
  // Order is bottom-left, top-left, top-right, bottom-right in local space, so a rotated object's
  // first corner need not be lowest on screen.
  corners[0] = m.Apply({r.x, r.y});
  corners[1] = m.Apply({r.x, r.y + r.height});
  corners[2] = m.Apply({r.x + r.width, r.y + r.height});
  corners[3] = m.Apply({r.x + r.width, r.y});
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const { return LocalToScreenMatrix().Inverse().Apply(screen); }

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Affine2 m = LocalToScreenMatrix();
  // A determinant near zero means the matrix has no usable inverse, so an object shrunk flat
  // contains no point.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-10f) return false;  // scaled to nothing
  return rect().Contains(m.Inverse().Apply(screen));
}

}  // namespace engine
