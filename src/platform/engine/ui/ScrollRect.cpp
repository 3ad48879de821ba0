/*
 * Moves the content's anchoredPosition from drags, wheel steps and the glide or spring-back run in
 * LateUpdate. ContentBounds places the content's box in the view's space, and Offset turns that
 * box into the correction that brings it back over the view; dragging, scrolling and gliding share
 * this pair. OnBeginDrag has to come before OnDrag, because it records the start points and sets
 * dragging_, which also keeps LateUpdate from moving the content. LateUpdate measures velocity_
 * during a drag and spends it once OnEndDrag has cleared the flag.
 */
#include "platform/engine/ui/ScrollRect.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/PointerEventData.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {
namespace {

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

// The pull a drag past the edge still gets: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // Also keeps the division below from dividing by zero. With a 500 unit view, an overshoot of 100
  // gives (1 - 1 / 1.11) * 500, about 49.5; the result never reaches the view's size.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  if (!ownRect_ && gameObject()) ownRect_ = gameObject()->GetComponent<RectTransform>();
  return ownRect_.get();
}

Rect ScrollRect::ContentBounds(Vector2 position) const {
  RectTransform* c = content.get();
  RectTransform* v = ViewRect();
  if (!c || !v) return {};
  Rect r = c->rect();
  // `position` is an anchoredPosition; the box sits at the anchor point plus it.
  Vector2 pivot = c->LocalPivotPosition() - c->anchoredPosition + position;
  Rect b{pivot.x + r.x, pivot.y + r.y, r.width, r.height};
  Rect view = v->rect();
  // A content smaller than the view behaves as if view-sized, anchored at its pivot.
  if (b.width < view.width) {
    // The growth is split by the pivot: content 200 wide in a view 300 wide with pivot.x 0.5
    // starts 50 further left, and with pivot.x 0 it keeps its left edge.
    float excess = view.width - b.width;
    b.x -= excess * c->pivot.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    float excess = view.height - b.height;
    b.y -= excess * c->pivot.y;
    b.height = view.height;
  }
  return b;
}

Vector2 ScrollRect::Offset(Vector2 position) const {
  RectTransform* v = ViewRect();
  if (!content || !v) return {};
  Rect view = v->rect();
  Rect b = ContentBounds(position);
  Vector2 offset;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float viewMin = a == 0 ? view.x : view.y, viewMax = viewMin + (a == 0 ? view.width : view.height);
    float bMin = a == 0 ? b.x : b.y, bMax = bMin + (a == 0 ? b.width : b.height);
    float minOffset = viewMin - bMin, maxOffset = viewMax - bMax;
    // ContentBounds is at least view-sized, so at most one end can leave a gap. View 0..500 with
    // content 20..1020 gives -20; content -520..480 gives +20. The 0.001 tolerance keeps rounding
    // noise from counting as an overshoot.
    if (minOffset < -0.001f)
      SetAxis(offset, a, minOffset);
    else if (maxOffset > 0.001f)
      SetAxis(offset, a, maxOffset);
  }
  return offset;
}

Vector2 ScrollRect::ScreenToViewDelta(Vector2 screenDelta) const {
  RectTransform* v = ViewRect();
  if (!v) return screenDelta;
  Affine2 m = v->LocalToScreenMatrix();
  // A view scaled to nearly nothing has no usable inverse, so the drag then moves nothing.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-10f) return {};
  return m.Inverse().ApplyVector(screenDelta);
}

Vector2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = ViewRect();
  if (!c || !v) return {};
  Rect view = v->rect();
  Rect b = ContentBounds(c->anchoredPosition);
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float viewMin = a == 0 ? view.x : view.y, viewSize = a == 0 ? view.width : view.height;
    float bMin = a == 0 ? b.x : b.y, bSize = a == 0 ? b.width : b.height;
    float range = bSize - viewSize;
    // View 0..500 over content -250..750 has a range of 500 and reads 250 / 500 = 0.5. Without a
    // range to scroll there is nothing to divide by, so the answer is just 0 or 1.
    SetAxis(out, a, range > 0.001f ? (viewMin - bMin) / range : (viewMin > bMin ? 1.0f : 0.0f));
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  RectTransform* c = content.get();
  RectTransform* v = ViewRect();
  if (!c || !v) return;
  Rect view = v->rect();
  Rect b = ContentBounds(c->anchoredPosition);
  for (int a = 0; a < 2; ++a) {
    float viewMin = a == 0 ? view.x : view.y, viewSize = a == 0 ? view.width : view.height;
    float bMin = a == 0 ? b.x : b.y, bSize = a == 0 ? b.width : b.height;
    float range = bSize - viewSize;
    // The inverse of normalizedPosition: in a view 0..500 with 1000 units of content, a value of 1
    // wants the content's low edge at -500. The value is not clamped, so one outside 0..1 places
    // the content past its end.
    float wantMin = viewMin - Axis(value, a) * range;
    SetAxis(c->anchoredPosition, a, Axis(c->anchoredPosition, a) + wantMin - bMin);
  }
  // Stops any glide, and moves the reference point along so that this jump is not measured as drag
  // speed.
  velocity_ = {};
  prevContentPosition_ = c->anchoredPosition;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // From where the finger came down, so the content stays under it (the drag threshold is not lost).
  pointerStart_ = event.pressPosition;
  contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  // Worked out from the start of the drag and not from the last event, so the rubber-band
  // reduction does not pile up from one event to the next.
  Vector2 delta = ScreenToViewDelta(event.position - pointerStart_);
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 position = contentStart_ + delta;
  Vector2 offset = Offset(position);
  // Puts the content exactly at the edge, which is the final answer for Clamped. Elastic then
  // gives back part of the overshoot, and Unrestricted all of it.
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    Rect view = ViewRect()->rect();
    position.x -= RubberDelta(offset.x, view.width);
    position.y -= RubberDelta(offset.y, view.height);
  } else if (movementType == ScrollMovementType::Unrestricted) {
    position -= offset;
  }
  c->anchoredPosition = position;
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(float deltaX, float deltaY) {
  RectTransform* c = content.get();
  if (!c) return;
  // Wheel up shows what lies above: the content moves down.
  Vector2 delta{deltaX, -deltaY};
  // With a single axis on, the stronger wheel direction drives it: a delta of (3, -1) scrolls a
  // vertical list by 3.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = c->anchoredPosition + delta * scrollSensitivity;
  if (movementType == ScrollMovementType::Clamped) position += Offset(position);
  c->anchoredPosition = position;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c || !ViewRect()) return;
  // Unscaled time, so the list keeps gliding while the game's time scale is 0.
  float dt = Time::unscaledDeltaTime;
  Vector2 offset = Offset(c->anchoredPosition);
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      float v = Axis(velocity_, a);
      // An axis past its edge springs back over about elasticity seconds, even with inertia off;
      // the other axis can still glide in the same frame.
      if (movementType == ScrollMovementType::Elastic && Axis(offset, a) != 0) {
        float p = Axis(position, a);
        p = Mathf::SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        SetAxis(position, a, p);
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at 0.135, two steps of half a
        // second keep about 0.37 each, 0.135 together. Speeds under 1 unit per second are cut to 0
        // so that the glide ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        SetAxis(position, a, Axis(position, a) + v * dt);
      } else {
        v = 0;
      }
      SetAxis(velocity_, a, v);
    }
    if (movementType == ScrollMovementType::Clamped) {
      Vector2 fix = Offset(position);
      position += fix;
      // Hitting an edge ends the glide on that axis only.
      if (fix.x != 0) velocity_.x = 0;
      if (fix.y != 0) velocity_.y = 0;
    }
    c->anchoredPosition = position;
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 newVelocity = (c->anchoredPosition - prevContentPosition_) / dt;
    // Blends over several frames so one uneven frame does not decide the glide: at 60 frames per
    // second the new speed counts for a sixth.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  // Updated outside drags too, so the first frame of a drag measures only its own movement.
  prevContentPosition_ = c->anchoredPosition;
}

}  // namespace engine
