/*
 * Static front of the current InputModule, with neutral answers when there is none. Most reads
 * meant for the game go through Game(), which is null while an overlay holds the screen; the
 * Unheld reads, text input switching and injection go through M() and work regardless. Each Inject
 * call fills in one event and queues it, and the module applies it at a following BeginFrame.
 * TouchObject joins both sides: it finds an object's screen point and presses there with a finger
 * the module reserves for that name.
 */
#include "platform/engine/input/Input.hpp"

#include <stdexcept>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/input/OverlayHitShape.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// The reads return references, so the empty answer has to outlive the call.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}

const std::string& NoText() {
  static const std::string none;
  return none;
}

InputModule* M() { return InputModule::Current(); }
// The module as the game reads it: none while a full-screen overlay holds the game.
InputModule* Game() { return ScreenHold::Active() ? nullptr : InputModule::Current(); }

// Without a module the event is dropped silently.
void QueueEvent(InputModule::Event e) {
  if (InputModule* m = M()) m->Queue(std::move(e));
}

}  // namespace

int Input::touchCount() { return Game() ? static_cast<int>(Game()->touches().size()) : 0; }

// Goes through touches(), so while an overlay holds the game the list is empty and every index
// throws.
Touch Input::GetTouch(int index) {
  const auto& all = touches();
  if (index < 0 || index >= static_cast<int>(all.size()))
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " + std::to_string(all.size()) +
                            " touches");
  return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Game() ? Game()->touches() : NoTouches(); }

bool Input::GetKey(KeyCode key) { return Game() && Game()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Game() && Game()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Game() && Game()->GetKeyUp(key); }
bool Input::anyKey() { return Game() && Game()->anyKey(); }
bool Input::anyKeyDown() { return Game() && Game()->anyKeyDown(); }

bool Input::GetMouseButton(int button) { return Game() && Game()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Game() && Game()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Game() && Game()->GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return Game() ? Game()->mousePosition() : Vector2{}; }
Vector2 Input::mouseScrollDelta() { return Game() ? Game()->mouseScrollDelta() : Vector2{}; }

const std::string& Input::inputString() { return Game() ? Game()->inputString() : NoText(); }
void Input::StartTextInput() {
  // Uses M() rather than Game(), so text input can be switched while an overlay holds the game.
  if (M()) M()->SetTextInputActive(true);
}
void Input::StopTextInput() {
  if (M()) M()->SetTextInputActive(false);
}
bool Input::textInputActive() { return M() && M()->textInputActive(); }

bool Input::GetGamepadButton(GamepadButton button) { return Game() && Game()->GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return Game() && Game()->GetGamepadButtonDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return Game() && Game()->GetGamepadButtonUp(button); }
float Input::GetGamepadAxis(GamepadAxis axis) { return Game() ? Game()->GetGamepadAxis(axis) : 0.0f; }
// Also asks the module directly: the count does not fall to 0 under an overlay, although the
// button and axis reads turn neutral.
int Input::gamepadCount() { return M() ? M()->gamepadCount() : 0; }

const std::vector<Touch>& Input::Unheld::touches() { return M() ? M()->touches() : NoTouches(); }
Vector2 Input::Unheld::mousePosition() { return M() ? M()->mousePosition() : Vector2{}; }
Vector2 Input::Unheld::mouseScrollDelta() { return M() ? M()->mouseScrollDelta() : Vector2{}; }
bool Input::Unheld::GetKeyDown(KeyCode key) { return M() && M()->GetKeyDown(key); }
bool Input::Unheld::GetGamepadButtonDown(GamepadButton button) { return M() && M()->GetGamepadButtonDown(button); }

void Input::InjectKey(KeyCode key, bool down) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::Key;
  e.code = static_cast<int>(key);
  e.down = down;
  QueueEvent(std::move(e));
}

bool Input::InjectKeyByName(std::string_view name, bool down) {
  KeyCode key = KeyCodeFromName(name);
  // Checked here because InjectKey cannot report that nobody received the event.
  if (key == KeyCode::None || !M()) return false;
  InjectKey(key, down);
  return true;
}

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::Touch;
  e.code = fingerId;
  e.phase = phase;
  e.position = position;
  QueueEvent(std::move(e));
}

void Input::InjectMouse(Vector2 position, int button, bool down) {
  InputModule::Event e;
  e.position = position;
  // Any negative button means a plain move, and `down` is then ignored.
  if (button < 0) {
    e.kind = InputModule::EventKind::MouseMove;
  } else {
    e.kind = InputModule::EventKind::MouseButton;
    e.code = button;
    e.down = down;
  }
  QueueEvent(std::move(e));
}

void Input::InjectMouseWheel(Vector2 delta) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::MouseWheel;
  // A wheel event carries its scroll amount in the position field.
  e.position = delta;
  QueueEvent(std::move(e));
}

void Input::InjectText(std::string_view utf8) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::Text;
  e.text = std::string(utf8);
  QueueEvent(std::move(e));
}

void Input::InjectGamepadButton(GamepadButton button, bool down, int pad) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::PadButton;
  e.code = static_cast<int>(button);
  e.pad = pad;
  e.down = down;
  QueueEvent(std::move(e));
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value, int pad) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::PadAxis;
  e.code = static_cast<int>(axis);
  e.pad = pad;
  // An injected value skips the stick dead zone, which is applied to device events before they are
  // queued: 0.05 reads as 0.05 here, while a real stick at 0.05 reads 0.
  e.value = Mathf::Clamp(value, -1.0f, 1.0f);
  QueueEvent(std::move(e));
}

void Input::InjectGamepadConnected(int pad, bool connected) {
  InputModule::Event e;
  e.kind = InputModule::EventKind::PadPlug;
  e.pad = pad;
  // For a plug event `down` means connected.
  e.down = connected;
  QueueEvent(std::move(e));
}

// Tries the most specific placement first: hit shape, then widget, then plain world position.
// screenPoint is written only on success.
bool Input::ScreenPointOf(const std::string& name, Vector2& screenPoint) {
  GameObject* obj = GameObject::Find(name);
  if (!obj) return false;
  if (auto* shape = obj->GetComponent<OverlayHitShape>()) {
    Camera* cam = shape->ResolveCamera();
    // A hit shape without a camera fails here instead of falling back to the main camera, which
    // would give a point unrelated to how the shape is seen.
    if (!cam) return false;
    screenPoint = cam->WorldToScreenPoint(shape->WorldCenter());
    return true;
  }
  // A RectTransform that is under no canvas is treated like any other object and goes on to the
  // main camera.
  if (auto* rt = obj->GetComponent<RectTransform>(); rt && rt->rootCanvas()) {
    screenPoint = rt->ScreenCenter();
    return true;
  }
  if (Camera* cam = Camera::main()) {
    screenPoint = cam->WorldToScreenPoint(obj->transform().position());
    return true;
  }
  return false;
}

bool Input::TouchObject(const std::string& name, bool down) {
  InputModule* m = M();
  if (!m) return false;
  if (down) {
    Vector2 point;
    // The point is found before a finger is reserved, so a failed press leaves no finger held
    // under this name.
    if (!ScreenPointOf(name, point)) return false;
    // A name that already holds a finger gets the same one back, and the module takes the second
    // press as a move to the object's present place.
    int finger = m->AutomationFinger(name, true);
    InjectTouch(finger, point, TouchPhase::Began);
    return true;
  }
  int finger = m->AutomationFinger(name, false);
  if (finger < 0) return false;
  // The finger lifts where it is, not where the object is now, so the release still works when the
  // object has moved or is gone.
  InjectTouch(finger, m->AutomationFingerPosition(finger), TouchPhase::Ended);
  m->ReleaseAutomationFinger(name);
  return true;
}

}  // namespace engine
