/*
 * Turns a frame's touches and mouse wheel into pointer, drag and scroll calls on the components of
 * scene objects. Process is the entry point: it cancels pointers whose touch has vanished, then
 * passes the remaining touches by phase to Begin, Move and End, which share one PointerState per
 * finger id. Begin fixes the press and drag targets for the whole gesture from a raycast, Move
 * decides when a press turns into a drag, and End settles whether it was a click. Handlers can
 * destroy objects in the middle of this, so targets are kept as Refs and read again between calls.
 */
#include "platform/engine/ui/EventSystem.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/Overlay.hpp"
#include "platform/engine/physics/Collider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/DragHandler.hpp"
#include "platform/engine/ui/Selectable.hpp"

namespace engine {
namespace {

// Kept in the order of enabling, so the last entry is the current system, and disabling it hands
// the role back to the one enabled before.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> all;
  return all;
}

// Disabled handlers do not count, so the search for a target carries on to the parent.
bool HasDragHandler(const GameObject& g) {
  for (auto& c : g.components())
    if (dynamic_cast<DragHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// Interactability is not asked here: an enabled widget that cannot be used still takes the press
// instead of letting it through to its parent.
bool HasSelectable(const GameObject& g) {
  auto* s = g.GetComponent<Selectable>();
  return s && s->isActiveAndEnabled();
}

// Works like Send but reaches just the components that implement DragHandler. The list is copied
// before the first call, and each entry is checked again right before its own call, because an
// earlier handler may have destroyed or disabled it.
void SendDrag(GameObject* target, void (*call)(DragHandler&, const PointerEventData&), const PointerEventData& data) {
  if (!target) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<DragHandler*>(c)) Engine::Guard(c, "drag", [&] { call(*h, data); });
  }
}

}  // namespace

EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void EventSystem::OnEnable() {
  // Removing first keeps a single entry per system and moves a re-enabled one to the back.
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
  // Dropped without OnPointerUp or OnEndDrag. A finger that stays down is ignored from here on
  // until it begins again, since Process looks its id up and finds nothing.
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* object) { selected_ = object; }

// Counts widgets of root canvases, not shapes or colliders. A negative id asks about all touches
// and the mouse position; any other id asks about that finger alone and gives false when it is not
// down.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto overCanvas = [](Vector2 p) {
    for (Canvas* c : Canvas::RootCanvasesFrontToBack()) {
      std::vector<GameObject*> hits;
      c->Raycast(p, hits);
      if (!hits.empty()) return true;
    }
    return false;
  };
  if (pointerId < 0) {
    for (auto& t : Input::touches())
      if (overCanvas(t.position)) return true;
    return overCanvas(Input::mousePosition());
  }
  for (auto& t : Input::touches())
    if (t.fingerId == pointerId) return overCanvas(t.position);
  return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> out;
  for (Canvas* canvas : Canvas::RootCanvasesFrontToBack()) {
    std::vector<GameObject*> hits;
    canvas->Raycast(screenPoint, hits);
    for (GameObject* g : hits) out.push_back({g, nullptr, canvas->sortingOrder});
  }
  auto cameras = Camera::allCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    Camera* cam = *it;
    for (GameObject* g : Overlay::RaycastAll(*cam, screenPoint)) out.push_back({g, cam, 0});
    // Overlay shapes were already collected above; the viewport limits just the collider test.
    if (!cam->pixelRect().Contains(screenPoint)) continue;
    Vector2 world = cam->ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0});
    // An object already in the list, through its overlay shape or another camera, is not added
    // again for its collider.
    if (Collider2D* c = Physics2D::OverlapPoint(world, static_cast<int>(cam->cullingMask)))
      if (GameObject* g = c->gameObject();
          g && std::none_of(out.begin(), out.end(), [g](auto& r) { return r.gameObject == g; }))
        out.push_back({g, cam, 0});
  }
  return out;
}

GameObject* EventSystem::PressTarget(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->parentObject())
    if (HasSelectable(*g) || HasDragHandler(*g)) return g;
  return hit;
}

// May differ from the press target: for a button inside a draggable list, the press goes to the
// button and the drag to the list.
GameObject* EventSystem::DragTarget(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->parentObject())
    if (HasDragHandler(*g)) return g;
  return nullptr;
}

void EventSystem::Send(GameObject* target, const char* what, void (*call)(Component&, const PointerEventData&),
                       const PointerEventData& data) {
  if (!target) return;
  // Handlers may add or destroy components; hold them weakly.
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Engine::Guard(c, what, [&] { call(*c, data); });
  }
}

// Resolves the Refs at the moment of the call, so a target destroyed since the last event arrives
// as null.
PointerEventData EventSystem::Snapshot(const PointerState& state) const {
  PointerEventData d = state.data;
  d.pointerPress = state.press.get();
  d.pointerDrag = state.drag.get();
  d.pointerCurrentRaycast = state.over.get();
  return d;
}

void EventSystem::Process() {
  const auto touches = Input::Unheld::touches();  // a copy: handlers may inject input
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool alive = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
    if (alive) {
      ++it;
      continue;
    }
    // No touch is left to report the end, so a cancelled one is made up at the last known
    // position.
    Touch gone;
    gone.fingerId = it->first;
    gone.position = it->second.data.position;
    gone.phase = TouchPhase::Canceled;
    // Taken before the erase, which invalidates the current iterator.
    auto next = std::next(it);
    End(it->second, gone, true);
    pointers_.erase(it);
    it = next;
  }
  for (const Touch& t : touches) {
    auto found = pointers_.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // The same finger begins again while its old press is still open: the old one is cancelled
        // first, so its target gets OnPointerUp.
        if (found != pointers_.end()) {
          End(found->second, t, true);
          pointers_.erase(found);
        }
        Begin(t);
        break;
      case TouchPhase::Moved:
        if (found != pointers_.end()) Move(found->second, t);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (found != pointers_.end()) {
          End(found->second, t, t.phase == TouchPhase::Canceled);
          pointers_.erase(t.fingerId);
        }
        break;
    }
  }
  Vector2 wheel = Input::Unheld::mouseScrollDelta();
  if (wheel != Vector2{}) {
    auto hits = RaycastAll(Input::Unheld::mousePosition());
    // The wheel needs no press: it goes to the nearest drag handler at or above the front-most
    // object under the mouse.
    if (GameObject* target = DragTarget(hits.empty() ? nullptr : hits.front().gameObject)) {
      std::vector<Ref<Component>> comps;
      for (auto& c : target->components()) comps.emplace_back(c.get());
      for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<DragHandler*>(c))
          Engine::Guard(c, "OnScroll", [&] { h->OnScroll(wheel.x, wheel.y); });
      }
    }
  }
}

void EventSystem::Begin(const Touch& touch) {
  PointerState st;
  st.data.position = touch.position;
  st.data.pressPosition = touch.position;
  st.data.delta = touch.deltaPosition;
  st.data.pointerId = touch.fingerId;
  st.data.clickTime = Time::unscaledTime;
  st.data.eligibleForClick = true;
  auto hits = RaycastAll(touch.position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  st.data.camera = hits.empty() ? nullptr : hits.front().camera;
  st.over = hit;
  GameObject* target = PressTarget(hit);
  st.press = target;
  st.drag = DragTarget(hit);
  SetSelectedGameObject(target && HasSelectable(*target) ? target : nullptr);
  // Stored before the handlers run; a map reference stays valid when other fingers are added or
  // removed.
  auto& stored = pointers_[touch.fingerId] = std::move(st);
  if (target)
    Send(
        target, "OnPointerDown", [](Component& c, const PointerEventData& d) { c.OnPointerDown(d); }, Snapshot(stored));
}

void EventSystem::Move(PointerState& state, const Touch& touch) {
  state.data.position = touch.position;
  state.data.delta = touch.deltaPosition;
  GameObject* drag = state.drag.get();
  // Without a drag target the press stays eligible for a click however far the finger wanders,
  // provided it returns before going up.
  if (!drag) return;
  if (!state.data.dragging) {
    // Measured from the press position, not from the last move: with a threshold of 10, moves of 6
    // and then 5 pixels the same way start the drag on the second.
    if (Vector2::Distance(touch.position, state.data.pressPosition) < dragThreshold) return;
    state.data.dragging = true;
    state.data.eligibleForClick = false;
    // The press becomes a drag: the pressed widget lets go without a click.
    if (GameObject* press = state.press.get(); press && press != drag) {
      Send(
          press, "OnPointerUp", [](Component& c, const PointerEventData& d) { c.OnPointerUp(d); }, Snapshot(state));
      // Keeps End from sending a second OnPointerUp.
      state.press.reset();
    }
    SendDrag(
        drag, [](DragHandler& h, const PointerEventData& d) { h.OnBeginDrag(d); }, Snapshot(state));
  }
  // The first drag move sends OnBeginDrag and OnDrag together. The target is read again because
  // OnBeginDrag may have destroyed it; SendDrag ignores null.
  SendDrag(
      state.drag.get(), [](DragHandler& h, const PointerEventData& d) { h.OnDrag(d); }, Snapshot(state));
}

// The order is OnPointerUp, OnPointerClick, OnEndDrag. A cancelled pointer skips the click, but
// its drag is still ended.
void EventSystem::End(PointerState& state, const Touch& touch, bool canceled) {
  state.data.position = touch.position;
  state.data.delta = touch.deltaPosition;
  auto hits = RaycastAll(touch.position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  state.over = hit;
  GameObject* press = state.press.get();
  PointerEventData data = Snapshot(state);
  if (press) {
    Send(
        press, "OnPointerUp", [](Component& c, const PointerEventData& d) { c.OnPointerUp(d); }, data);
    // Still there and still under the finger.
    if (!canceled && state.data.eligibleForClick && state.press.get() && PressTarget(hit) == state.press.get())
      Send(
          state.press.get(), "OnPointerClick", [](Component& c, const PointerEventData& d) { c.OnPointerClick(d); },
          data);
  }
  if (state.data.dragging)
    SendDrag(
        state.drag.get(), [](DragHandler& h, const PointerEventData& d) { h.OnEndDrag(d); }, data);
}

}  // namespace engine
