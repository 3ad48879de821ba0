#pragma once
// Routes the pointers to the interface, as in the usual engine: a scene needs one active EventSystem for
// taps to reach widgets (automation's press-by-name works without). Every touch (the mouse is finger 0) is
// cast against, front-most first, the canvases (by sorting order, then widgets in drawing order), then for
// each camera from the last drawn: the overlay shapes it sees (OverlayHitShape) and the 2D collider under
// the point on the layers it renders. The pointer's target is the nearest object from
// the hit upwards that carries a Selectable or a drag handler, else the hit object itself; every component
// of the target receives OnPointerDown, then OnPointerUp, and OnPointerClick when the pointer goes up over
// the same target without having started a drag. Pointer-down selects the target's Selectable (or clears
// the selection). The UiModule runs the routing once a frame, before Update.
#include <map>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/ui/PointerEventData.hpp"

namespace engine {

class Camera;
class GameObject;
struct Touch;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Camera* camera = nullptr;  // the camera for shapes and colliders; null for widgets
  int canvasOrder = 0;
};

class EventSystem : public Behaviour {
 public:
  float dragThreshold = 10.0f;  // screen pixels

  // The active event system (the one enabled most recently), or null.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Everything under a screen point, front-most first: widgets of root canvases, then shapes and colliders.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

  // Routes this frame's touches; the UiModule calls it.
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    Ref<GameObject> over;
  };
  void Begin(const Touch& touch);
  void Move(PointerState& state, const Touch& touch);
  void End(PointerState& state, const Touch& touch, bool canceled);
  static GameObject* PressTarget(GameObject* hit);
  static GameObject* DragTarget(GameObject* hit);
  static void Send(GameObject* target, const char* what, void (*call)(Component&, const PointerEventData&),
                   const PointerEventData& data);
  PointerEventData Snapshot(const PointerState& state) const;

  Ref<GameObject> selected_;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine
