#pragma once
// A scrolling list: content (a child of viewport, usually taller or wider than it) moves with a drag and
// keeps gliding after it (inertia), held within the viewport (Clamped) or pulled back softly (Elastic).
// normalizedPosition is 0 at the left/bottom end and 1 at the right/top end. The viewport needs a
// RectMask2D to hide what scrolls out (the scene kit adds one).
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/ui/DragHandler.hpp"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour, public DragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object
  bool horizontal = false;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after a second
  float scrollSensitivity = 60.0f;  // canvas units per wheel step

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(float deltaX, float deltaY) override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  mutable Ref<RectTransform> ownRect_;  // looked up once
  // The content's box in the viewport's space at that anchoredPosition, grown to the view's size when
  // smaller (about its pivot).
  Rect ContentBounds(Vector2 anchoredPosition) const;
  // How far the content at that anchoredPosition must move to sit inside the view (0 when it does).
  Vector2 Offset(Vector2 anchoredPosition) const;
  Vector2 ScreenToViewDelta(Vector2 screenDelta) const;
  bool dragging_ = false;
  Vector2 velocity_;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevContentPosition_;
};

}  // namespace engine
