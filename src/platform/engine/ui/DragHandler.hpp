#pragma once
// A component that follows a pointer dragged across it (scroll lists). A drag starts once the pointer has
// moved EventSystem::dragThreshold pixels from where it came down; the press it started as gets its
// pointer-up then and no click.
namespace engine {

struct PointerEventData;

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
  // Mouse wheel over the handler; delta in wheel steps, y up.
  virtual void OnScroll(float /*deltaX*/, float /*deltaY*/) {}
};

}  // namespace engine
