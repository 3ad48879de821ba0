/*
 * Turns SDL events and injected events into input state that stays fixed for a frame. The window
 * listener translates each SDL event into an Event and queues it; BeginFrame clears the one-frame
 * flags and then applies what has gathered, older deferred events first. An Apply function returns
 * false when an event has to wait for the next frame, so that a press and release arriving
 * together are both seen. touches_ and touchInfo_ are parallel lists and must change together.
 */
#include "platform/engine/input/InputModule.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/render/Window.hpp"

namespace engine {
namespace {

// The module built last; the destructor clears it only if it still points to the module being
// destroyed.
InputModule* gCurrent = nullptr;

// Fingers the automation holds get ids well above any real finger's.
constexpr int kAutomationFingerBase = 100;
// Fraction of the full stick travel that counts as rest.
constexpr float kStickDeadZone = 0.12f;

// Scancodes name the physical key, so the result does not follow the keyboard layout: the key
// marked A on a French keyboard gives Q. The range mappings need the KeyCode values to run in the
// same order as SDL's. SDL puts 0 after 9, which is why the zeros are mapped apart. Keys without a
// counterpart give None and are dropped by the caller.
KeyCode FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0:
      return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // Android's back key
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
      return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PageDown;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS:
      return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDL_SCANCODE_SEMICOLON:
      return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return KeyCode::Quote;
    case SDL_SCANCODE_COMMA:
      return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
      return KeyCode::Slash;
    case SDL_SCANCODE_BACKSLASH:
      return KeyCode::Backslash;
    case SDL_SCANCODE_GRAVE:
      return KeyCode::BackQuote;
    default:
      return KeyCode::None;
  }
}

// SDL counts left, middle, right, while the game has right as 1 and middle as 2. Extra buttons
// give -1 and are ignored.
int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Buttons outside the standard layout give -1, which the caller drops.
int FromControllerButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return static_cast<int>(GamepadButton::A);
    case SDL_CONTROLLER_BUTTON_B:
      return static_cast<int>(GamepadButton::B);
    case SDL_CONTROLLER_BUTTON_X:
      return static_cast<int>(GamepadButton::X);
    case SDL_CONTROLLER_BUTTON_Y:
      return static_cast<int>(GamepadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK:
      return static_cast<int>(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return static_cast<int>(GamepadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
      return static_cast<int>(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return static_cast<int>(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return static_cast<int>(GamepadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return static_cast<int>(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return static_cast<int>(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return static_cast<int>(GamepadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return static_cast<int>(GamepadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return static_cast<int>(GamepadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return static_cast<int>(GamepadButton::DpadRight);
    default:
      return -1;
  }
}

// SDL's stick y grows downwards; ours grows up. Values inside the dead zone read 0, the rest is rescaled so
// the output still starts at 0.
float FromControllerAxis(Uint8 axis, Sint16 raw, int& out) {
  // The raw range is lopsided: -32768 / 32767 is slightly below -1, so it is cut off there.
  float v = std::max(-1.0f, raw / 32767.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = static_cast<int>(GamepadAxis::LeftX);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = static_cast<int>(GamepadAxis::LeftY);
      v = -v;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = static_cast<int>(GamepadAxis::RightX);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = static_cast<int>(GamepadAxis::RightY);
      v = -v;
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = static_cast<int>(GamepadAxis::LeftTrigger);
      // Triggers return here, before the dead zone, so a light pull already counts.
      return std::max(0.0f, v);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = static_cast<int>(GamepadAxis::RightTrigger);
      return std::max(0.0f, v);
    default:
      // Tells the caller to drop the event.
      out = -1;
      return 0;
  }
  float mag = std::fabs(v);
  if (mag < kStickDeadZone) return 0;
  // Stretches the rest of the travel back to 0..1 so there is no jump at the edge: 0.12 gives 0,
  // 0.56 gives 0.44 / 0.88 = 0.5 and 1 gives 1. copysign puts the direction back.
  return std::copysign((mag - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

}  // namespace

InputModule::InputModule() : InputModule(Engine::Get()) {}

// Works with or without a window. When none exists yet, AttachWindow has to be called later for
// device input; injected events need no window.
InputModule::InputModule(Engine& engine) : engine_(&engine) {
  engine.AddModule(this);
  gCurrent = this;
  if (Window* window = Window::TryGet()) AttachWindow(*window);
}

InputModule::~InputModule() {
  // The listener captures `this`, so it has to go before the module does. The comparison covers a
  // window that was destroyed or replaced in the meantime.
  if (window_ && Window::TryGet() == window_) window_->RemoveEventListener(listenerId_);
  for (auto& [id, pad] : pads_)
    if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  // Comes after the controllers are closed, and only if this module started the subsystem.
  if (sdlDevices_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (Engine::TryGet() == engine_) engine_->RemoveModule(this);
  if (gCurrent == this) gCurrent = nullptr;
}

InputModule* InputModule::Current() { return gCurrent; }

void InputModule::AttachWindow(Window& window) {
  // The first window stays; further calls do nothing, so there is one listener and one subsystem
  // start.
  if (window_) return;
  window_ = &window;
  listenerId_ = window.AddEventListener([this](const SDL_Event& e) { HandleSdlEvent(e); });
  // Controllers already plugged in arrive as "device added" events once the subsystem is up.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    sdlDevices_ = true;
  } else {
    Log::Warning("Gamepads are unavailable: {}", SDL_GetError());
  }
  // SDL starts with text input on; only a focused input field wants it (it raises the on-screen keyboard).
  SDL_StopTextInput();
  // Applies a wish for text input that was made before the window came.
  if (textInput_) SDL_StartTextInput();
}

// Window coordinates can be coarser than screen pixels on high-density displays. With an 800x600
// window and a 1600x1200 screen, the window point (0, 0) becomes (1, 1199).
Vector2 InputModule::WindowToScreen(std::uint32_t windowId, int x, int y) const {
  float sw = static_cast<float>(Application::ScreenWidth());
  float sh = static_cast<float>(Application::ScreenHeight());
  // The scale stays 1 when the window is unknown or has no size, which also avoids dividing by 0.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = sw / static_cast<float>(ww);
      sy = sh / static_cast<float>(wh);
    }
  }
  // Pixel centres; window y runs down, ours up.
  return {(static_cast<float>(x) + 0.5f) * sx, sh - (static_cast<float>(y) + 0.5f) * sy};
}

// Runs whenever the window delivers events, so it leaves keys, buttons and touches alone and only
// queues changes to them; the frame in progress keeps its state. Opening a controller is done at
// once.
void InputModule::HandleSdlEvent(const SDL_Event& e) {
  Event ev;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key = FromScancode(e.key.keysym.scancode);
      if (key == KeyCode::None) return;
      ev.kind = EventKind::Key;
      ev.code = static_cast<int>(key);
      ev.down = e.type == SDL_KEYDOWN;
      // Repeats are passed on, because a held Backspace or Return should keep adding to the typed
      // text.
      ev.repeat = e.key.repeat != 0;
      Queue(std::move(ev));
      return;
    }
    case SDL_TEXTINPUT:
      ev.kind = EventKind::Text;
      ev.text = e.text.text;
      Queue(std::move(ev));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // a finger already reported as a touch
      int b = FromSdlButton(e.button.button);
      if (b < 0) return;
      ev.kind = EventKind::MouseButton;
      ev.code = b;
      ev.down = e.type == SDL_MOUSEBUTTONDOWN;
      ev.position = WindowToScreen(e.button.windowID, e.button.x, e.button.y);
      Queue(std::move(ev));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      ev.kind = EventKind::MouseMove;
      ev.position = WindowToScreen(e.motion.windowID, e.motion.x, e.motion.y);
      Queue(std::move(ev));
      return;
    case SDL_MOUSEWHEEL:
      ev.kind = EventKind::MouseWheel;
      ev.position = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
      // A flipped wheel reports reversed values; negating them gives the usual direction again.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.position = -ev.position;
      Queue(std::move(ev));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already handled as the mouse
      // SDL's finger ids can be any 64-bit number, so sdlFingers_ maps them to small ones from the
      // press until the lift.
      std::int64_t sdlId = e.tfinger.fingerId;
      int finger;
      if (e.type == SDL_FINGERDOWN) {
        // This looks only at touches already applied. When two fingers land before the next frame,
        // both get 0 here, and the loop below moves the second on to 1.
        finger = FreeFingerId();
        // Fingers not yet applied also hold their ids.
        while (std::any_of(sdlFingers_.begin(), sdlFingers_.end(), [&](auto& p) { return p.second == finger; }))
          ++finger;
        sdlFingers_[sdlId] = finger;
      } else {
        auto it = sdlFingers_.find(sdlId);
        // Happens for a finger whose entry ReleaseAll has cleared; it is ignored until it comes
        // down again.
        if (it == sdlFingers_.end()) return;
        finger = it->second;
        // The number is free again while the lift is still queued. If a new finger takes it,
        // ApplyTouch makes the new touch wait until the old one has left the list.
        if (e.type == SDL_FINGERUP) sdlFingers_.erase(it);
      }
      float sw = static_cast<float>(Application::ScreenWidth());
      float sh = static_cast<float>(Application::ScreenHeight());
      ev.kind = EventKind::Touch;
      ev.code = finger;
      ev.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                          : TouchPhase::Moved;
      // SDL gives finger positions as 0..1 across the window with y down, so no window size is
      // needed.
      ev.position = {e.tfinger.x * sw, (1.0f - e.tfinger.y) * sh};
      Queue(std::move(ev));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; in the other controller events it is the
      // instance id that keys pads_.
      OpenController(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      ev.kind = EventKind::PadPlug;
      ev.pad = e.cdevice.which;
      ev.down = false;
      // Queued rather than closed here, so the pad's state does not vanish in the middle of a
      // frame.
      Queue(std::move(ev));
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int b = FromControllerButton(e.cbutton.button);
      if (b < 0) return;
      ev.kind = EventKind::PadButton;
      ev.pad = e.cbutton.which;
      ev.code = b;
      ev.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Queue(std::move(ev));
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int axis = -1;
      float v = FromControllerAxis(e.caxis.axis, e.caxis.value, axis);
      if (axis < 0) return;
      ev.kind = EventKind::PadAxis;
      ev.pad = e.caxis.which;
      ev.code = axis;
      ev.value = v;
      Queue(std::move(ev));
      return;
    }
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the focus are not reported here, so without
      // this a held key would stay down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    default:
      return;
  }
}

void InputModule::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  // Pads are keyed by instance id, since a device index can pass to another controller when one is
  // unplugged.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {  // the same device reported twice
    // SDL counts how often a controller is opened, so this undoes the extra open and leaves the
    // first in use.
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info("Gamepad connected: {}", name ? name : "unknown");
}

void InputModule::ClosePad(int id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // Pads that came from injection have no controller; for them only the entry goes.
  if (it->second.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
  pads_.erase(it);
}

void InputModule::Queue(Event event) { queue_.push_back(std::move(event)); }

// Lets go of everything through the queue, so the next frame shows ordinary "up" flags. Touches
// are canceled rather than ended, so a lost focus does not look like a finished tap.
void InputModule::ReleaseAll() {
  for (std::size_t k = 0; k < kKeys; ++k)
    if (keyHeld_[k]) Queue({EventKind::Key, static_cast<int>(k), 0, false, false, TouchPhase::Began, {}, 0, {}});
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseHeld_[b]) Queue({EventKind::MouseButton, b, 0, false, false, TouchPhase::Began, mousePosition_, 0, {}});
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      Queue({EventKind::Touch, t.fingerId, 0, false, false, TouchPhase::Canceled, t.position, 0, {}});
  for (auto& [id, pad] : pads_)
    for (std::size_t b = 0; b < kPadButtons; ++b)
      if (pad.held[b])
        Queue({EventKind::PadButton, static_cast<int>(b), id, false, false, TouchPhase::Began, {}, 0, {}});
  // Further motion of these fingers finds no entry and is ignored, and the automation names have
  // to press again.
  sdlFingers_.clear();
  automationFingers_.clear();
}

// A key pressed and released between two frames shows "down" in the first frame and "up" in the
// next: the press is applied, and the release is refused and kept in deferred_.
void InputModule::BeginFrame() {
  Advance();
  std::vector<Event> batch;
  // Swapping leaves deferred_ empty to collect what has to wait this time, and puts the older
  // events at the front of the batch.
  batch.swap(deferred_);
  batch.insert(batch.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();
  // Once an event of a channel waits, later events of that channel wait behind it, keeping their order.
  std::set<std::int64_t> blocked;
  for (auto& e : batch) {
    std::int64_t ch = Channel(e);
    // Take down, up, down of one key in a single batch: the up waits, and without this check the
    // second down would be applied to a key still held and be lost. Now both wait, and the next
    // frame shows the up and the new down.
    if (ch >= 0 && blocked.count(ch)) {
      deferred_.push_back(std::move(e));
      continue;
    }
    if (!Apply(e)) {
      if (ch >= 0) blocked.insert(ch);
      deferred_.push_back(std::move(e));
    }
  }
}

// Clears what lasts one frame. It has to run before new events are applied, since the Apply
// functions read the "down" flags to tell whether a press belongs to this frame. Held keys, axes
// and the pointer position carry over.
void InputModule::Advance() {
  keyDown_.reset();
  keyUp_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  scroll_ = {};
  inputString_.clear();
  for (auto& [id, pad] : pads_) {
    pad.down.reset();
    pad.up.reset();
  }
  // A finished touch has been visible for one frame and goes now. Running backwards keeps the
  // remaining indices valid while erasing, and both lists lose the same index.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchInfo_.erase(touchInfo_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (auto& t : touches_) {
    // A finger that is still down counts as resting until a move arrives.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

// Names the key, finger or button whose events must stay in order. The kind sits above bit 40 and
// the number below it; a pad button packs both parts, so pad 2 with button 3 gives 2 * 256 + 3 =
// 515. Moves, wheel, text and axes give -1, because Apply never refuses them.
std::int64_t InputModule::Channel(const Event& e) {
  switch (e.kind) {
    case EventKind::Key:
      return (1LL << 40) + e.code;
    case EventKind::Touch:
      return (2LL << 40) + e.code;
    case EventKind::MouseButton:
      return (3LL << 40) + e.code;
    case EventKind::PadButton:
      return (4LL << 40) + (static_cast<std::int64_t>(e.pad) << 8) + e.code;
    case EventKind::PadPlug:
      return (5LL << 40) + e.pad;
    default:
      return -1;
  }
}

bool InputModule::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::Key:
      return ApplyKey(e);
    case EventKind::Touch:
      return ApplyTouch(e.code, e.phase, e.position, false);
    case EventKind::MouseButton:
      return ApplyMouseButton(e);
    case EventKind::MouseMove:
      mousePosition_ = e.position;
      // A touch made by the mouse button follows the pointer.
      for (std::size_t i = 0; i < touches_.size(); ++i)
        if (touchInfo_[i].fromMouse) ApplyTouch(touches_[i].fingerId, TouchPhase::Moved, e.position, true);
      return true;
    case EventKind::MouseWheel:
      scroll_ += e.position;
      return true;
    case EventKind::Text:
      inputString_ += e.text;
      return true;
    case EventKind::PadButton:
      return ApplyPadButton(e);
    case EventKind::PadAxis: {
      // An event from an unknown pad creates its entry, so injected input works without a plug
      // event first.
      auto& pad = pads_[e.pad];
      if (e.code >= 0 && static_cast<std::size_t>(e.code) < kPadAxes) pad.axes[e.code] = e.value;
      return true;
    }
    case EventKind::PadPlug:
      ApplyPadPlug(e);
      return true;
  }
  return true;
}

bool InputModule::ApplyKey(const Event& e) {
  auto k = static_cast<std::size_t>(e.code);
  // Codes outside the table are reported as done; returning false would keep them waiting forever.
  // A negative code turns into a huge number and ends here too.
  if (k == 0 || k >= kKeys) return true;
  if (e.down) {
    // Editing characters go into the typed text, OS repeats included, like the usual inputString.
    if (e.code == static_cast<int>(KeyCode::Backspace)) inputString_ += '\b';
    if (e.code == static_cast<int>(KeyCode::Return) || e.code == static_cast<int>(KeyCode::KeypadEnter))
      inputString_ += '\n';
    // A repeat, or a second press without a release, is not a new "down".
    if (e.repeat || keyHeld_[k]) return true;
    keyHeld_[k] = true;
    keyDown_[k] = true;
    return true;
  }
  // A release without a press is ignored, such as the real one that follows after ReleaseAll has
  // already let the key go.
  if (!keyHeld_[k]) return true;
  if (keyDown_[k]) return false;  // pressed this very frame: release it next frame
  keyHeld_[k] = false;
  keyUp_[k] = true;
  return true;
}

Touch* InputModule::FindTouch(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Also counts touches that ended this frame, as they stay in the list until Advance.
int InputModule::RealTouchCount() const {
  int n = 0;
  for (auto& info : touchInfo_)
    if (!info.fromMouse) ++n;
  return n;
}

// Gives the smallest number not in the list. Finished touches keep theirs until Advance, so two
// touches in the list do not share an id.
int InputModule::FreeFingerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; })) return id;
}

// Returns false when the event has to wait for the next frame. A touch keeps Began for its whole
// first frame and Ended or Canceled for its last one, so the game sees both.
bool InputModule::ApplyTouch(int finger, TouchPhase phase, Vector2 position, bool fromMouse) {
  Touch* t = FindTouch(finger);
  switch (phase) {
    case TouchPhase::Began:
      // The finger's previous touch ended this frame; the new one waits until Advance has removed
      // it.
      if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) return false;
      if (t) {  // a finger that went down twice: its release was lost, so it simply moved
        t->deltaPosition += position - t->position;
        t->position = position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      touches_.push_back({finger, position, position, {}, TouchPhase::Began, 1});
      // Must follow each push to touches_, since the two lists are matched by index.
      touchInfo_.push_back({fromMouse});
      return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // Moves within a frame add up: from 10 to 14 and then to 19 gives a delta of 9.
      t->deltaPosition += position - t->position;
      t->position = position;
      if (t->phase != TouchPhase::Began && t->deltaPosition.sqrMagnitude() > 0) t->phase = TouchPhase::Moved;
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Nothing to lift, so the event is finished; deferring it would keep it waiting for a touch
      // that may never come.
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      if (t->phase == TouchPhase::Began) return false;  // came down this frame: lift it next frame
      t->deltaPosition += position - t->position;
      t->position = position;
      t->phase = phase;
      return true;
  }
  return true;
}

// The left button also drives a touch. Its id is the lowest free one: normally 0, but 1 when a
// deferred release and a new press fall into the same frame, as the ended touch still holds 0.
bool InputModule::ApplyMouseButton(const Event& e) {
  int b = e.code;
  if (!ValidButton(b)) return true;
  if (e.down) {
    if (mouseHeld_[b]) return true;
    mouseHeld_[b] = true;
    mouseDown_[b] = true;
    mousePosition_ = e.position;
    // The mouse stands in for a finger only while no real finger is down.
    if (b == 0 && RealTouchCount() == 0) ApplyTouch(FreeFingerId(), TouchPhase::Began, e.position, true);
    return true;
  }
  if (!mouseHeld_[b]) return true;
  // Waiting a frame also takes the mouse's touch past Began, so the Ended below is not refused;
  // its result is not looked at.
  if (mouseDown_[b]) return false;
  mouseHeld_[b] = false;
  mouseUp_[b] = true;
  mousePosition_ = e.position;
  if (b == 0)
    for (std::size_t i = 0; i < touches_.size(); ++i)
      if (touchInfo_[i].fromMouse) ApplyTouch(touches_[i].fingerId, TouchPhase::Ended, e.position, true);
  return true;
}

bool InputModule::ApplyPadButton(const Event& e) {
  auto b = static_cast<std::size_t>(e.code);
  if (b >= kPadButtons) return true;
  auto& pad = pads_[e.pad];
  if (e.down) {
    if (pad.held[b]) return true;
    pad.held[b] = true;
    pad.down[b] = true;
    return true;
  }
  if (!pad.held[b]) return true;
  // The same rule as for keys: a press made this frame is released in the next.
  if (pad.down[b]) return false;
  pad.held[b] = false;
  pad.up[b] = true;
  return true;
}

void InputModule::ApplyPadPlug(const Event& e) {
  if (e.down) {
    // The lookup alone creates the entry, so an injected pad exists without a controller behind
    // it.
    pads_[e.pad];
    return;
  }
  auto it = pads_.find(e.pad);
  if (it == pads_.end()) return;
  if (it->second.controller) Log::Info("Gamepad disconnected");
  ClosePad(e.pad);
}

bool InputModule::GetGamepadButton(GamepadButton button) const {
  auto b = static_cast<std::size_t>(button);
  return b < kPadButtons && std::any_of(pads_.begin(), pads_.end(), [&](auto& p) { return p.second.held[b]; });
}

bool InputModule::GetGamepadButtonDown(GamepadButton button) const {
  auto b = static_cast<std::size_t>(button);
  return b < kPadButtons && std::any_of(pads_.begin(), pads_.end(), [&](auto& p) { return p.second.down[b]; });
}

bool InputModule::GetGamepadButtonUp(GamepadButton button) const {
  auto b = static_cast<std::size_t>(button);
  return b < kPadButtons && std::any_of(pads_.begin(), pads_.end(), [&](auto& p) { return p.second.up[b]; });
}

// Compares by size but returns the signed value: -0.8 on one pad beats 0.5 on another and reads as
// -0.8.
float InputModule::GetGamepadAxis(GamepadAxis axis) const {
  auto a = static_cast<std::size_t>(axis);
  if (a >= kPadAxes) return 0;
  // With several pads, the one pushed furthest wins.
  float best = 0;
  for (auto& [id, pad] : pads_)
    if (std::fabs(pad.axes[a]) > std::fabs(best)) best = pad.axes[a];
  return best;
}

void InputModule::SetTextInputActive(bool active) {
  if (active == textInput_) return;
  textInput_ = active;
  // Before a window is attached just the wish is stored, and AttachWindow carries it out.
  if (!sdlDevices_) return;
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Returns the finger a name already holds. Otherwise it takes the first id from the base up that
// no other name and no listed touch uses, or gives -1 when it may not allocate: two names held at
// once get 100 and 101.
int InputModule::AutomationFinger(const std::string& name, bool allocate) {
  auto it = automationFingers_.find(name);
  if (it != automationFingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = kAutomationFingerBase;
  while (std::any_of(automationFingers_.begin(), automationFingers_.end(), [&](auto& p) { return p.second == id; }) ||
         FindTouch(id))
    ++id;
  automationFingers_[name] = id;
  return id;
}

// Frees only the name; the touch itself ends through the event TouchObject has queued before.
void InputModule::ReleaseAutomationFinger(const std::string& name) { automationFingers_.erase(name); }

// Looks at the applied touch first. When press and lift come before the same frame, the touch does
// not exist yet, so the position is taken from the queued press.
Vector2 InputModule::AutomationFingerPosition(int finger) const {
  for (auto& t : touches_)
    if (t.fingerId == finger) return t.position;
  for (auto& e : queue_)
    if (e.kind == EventKind::Touch && e.code == finger) return e.position;
  return {};
}

}  // namespace engine
