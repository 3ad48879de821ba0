#pragma once
// The box of an interface object, laid out in its parent's box like the usual engine's rect transform:
// the anchors are fractions of the parent's box, the pivot a fraction of this box; anchoredPosition moves
// the pivot away from the anchor point, sizeDelta is the size beyond the anchors' span. The object's
// Transform keeps rotation and scale (pops and pulses tween the Transform's scale, turning about the pivot);
// its x/y position is driven by the layout. Where someone else puts the Transform (a move tween, a reparent
// that keeps the world position) is carried over into anchoredPosition at the next layout pass, so both
// ways of moving work.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  // Edges relative to the anchors: lower-left and upper-right corner offsets.
  Vector2 offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vector2 offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Anchors at both corners of the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // One anchor point (min = max) and a fixed size.
  void Anchor(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotPoint = {0.5f, 0.5f});

  // The box in this object's local space: the pivot is at the origin.
  Rect rect() const;
  Vector2 size() const;
  // The parent's box in the parent's local space (the canvas's box for a canvas child).
  Rect parentRect() const;
  // Where the pivot sits in the parent's local space.
  Vector2 LocalPivotPosition() const;

  // Writes the layout into the Transform (x, y of localPosition).
  void ApplyLayout();
  // The same with the parent's box already known (the layout pass hands it down the tree), returning this
  // object's own box for its children.
  Rect ApplyLayoutWithin(Rect parentRect);
  // Where ApplyLayout would put the pivot, and the Transform's local matrix with that position.
  Vector2 LayoutPosition() const;
  Affine2 LayoutLocalMatrix() const;

  Canvas* rootCanvas() const;
  // Local space to screen pixels (bottom-left), through the root canvas; identity without one.
  Affine2 LocalToScreenMatrix() const;
  Vector2 ScreenCenter() const;
  // Corners on the screen: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vector2 (&corners)[4]) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // A screen point in this object's local space.
  Vector2 ScreenToLocal(Vector2 screen) const;

 private:
  Vector2 SizeWithin(Rect parentRect) const;
  Vector2 PivotPositionWithin(Rect parentRect) const;
  Vector2 written_;
  bool hasWritten_ = false;
};

}  // namespace engine
