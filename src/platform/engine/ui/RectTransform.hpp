#pragma once
// The box of an interface object, laid out in its parent's box like the usual engine's rect transform:
// the anchors are fractions of the parent's box, the pivot a fraction of this box; anchoredPosition moves
// the pivot away from the anchor point, sizeDelta is the size beyond the anchors' span. The object's
// Transform keeps rotation and scale (pops and pulses tween the Transform's scale, turning about the pivot);
// its x/y position is driven by the layout. Where someone else puts the Transform (a move tween, a reparent
// that keeps the world position) is carried over into anchoredPosition at the next layout pass, so both
// ways of moving work.
//
// The layout fields stay plain fields (builders and widgets write them everywhere). Each object keeps what
// its last layout was worked out from (its fields and its parent's box) next to the result, so an object
// whose inputs are unchanged costs a compare: the pass skips its math, and rect()/size() and the canvas's
// drawing and hit tests read the stored box. A change anywhere shows up as changed inputs of that object,
// and, where its box changed, of its children, so only the affected branch is worked out again.
#include <cstdint>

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
  // object's own box for its children. Does no work when nothing it depends on changed since last time.
  Rect ApplyLayoutWithin(Rect parentRect);
  // The same for an object known to sit below a root canvas (the canvas's pass): no canvas check.
  Rect ApplyLayoutBelowCanvas(Rect parentRect);
  // Where ApplyLayout would put the pivot, and the Transform's local matrix with that position.
  Vector2 LayoutPosition() const;
  Affine2 LayoutLocalMatrix() const;
  // The box and local matrix for a parent box handed down a walk of the tree (no walk up the parents).
  Rect RectWithin(Rect parentRect) const;
  Affine2 LayoutLocalMatrixWithin(Rect parentRect) const;

  Canvas* rootCanvas() const;
  // Local space to screen pixels (bottom-left), through the root canvas; identity without one.
  Affine2 LocalToScreenMatrix() const;
  Vector2 ScreenCenter() const;
  // Corners on the screen: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vector2 (&corners)[4]) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // A screen point in this object's local space.
  Vector2 ScreenToLocal(Vector2 screen) const;

  // Boxes worked out by layout passes so far (an unchanged object adds nothing); for tests and benchmarks.
  static std::uint64_t LayoutCount();

 private:
  struct Inputs {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect parentRect;
    bool operator==(const Inputs&) const = default;
  };
  Inputs InputsWithin(Rect parentRect) const {
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parentRect};
  }
  bool LaidOutWithin(Rect parentRect) const { return laidOut_ && laid_ == InputsWithin(parentRect); }
  bool MovedByOthers() const;
  Vector2 SizeWithin(Rect parentRect) const;
  Vector2 PivotPositionWithin(Rect parentRect) const;
  Rect ComputeRectWithin(Rect parentRect) const;

  Inputs laid_{};
  Rect rect_{};
  bool laidOut_ = false;
  Vector2 written_;
  bool hasWritten_ = false;
};

}  // namespace engine
