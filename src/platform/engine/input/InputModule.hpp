#pragma once
// Owns the input state behind the Input facade. Events (from the window's SDL event stream or injected by
// automation and tests) queue up and are applied at the start of the next frame, so "down" and "up" hold for
// exactly one frame. A press and release that arrive in the same frame are spread over two frames (the
// release shows one frame later), so a short tap is never lost to a per-frame or per-step reader.
// Construct one after the engine and the window (the window polls in its BeginFrame, which must come first);
// it registers itself, listens to the window if one exists, and unregisters when destroyed. Main thread only.
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/input/Gamepad.hpp"
#include "platform/engine/input/KeyCode.hpp"
#include "platform/engine/input/Touch.hpp"

union SDL_Event;

namespace engine {

class Engine;
class Window;

class InputModule final : public EngineModule {
 public:
  InputModule();  // joins Engine::Get()
  explicit InputModule(Engine& engine);
  ~InputModule() override;
  InputModule(const InputModule&) = delete;
  InputModule& operator=(const InputModule&) = delete;

  // The module the Input facade reads; null when none exists.
  static InputModule* Current();

  // Listens to the window's SDL events and opens gamepads (hot-plugged ones too); the constructor does it for
  // the window that exists then. Without a window (headless) only injected input exists.
  void AttachWindow(Window& window);
  // Translates one SDL event (also for drivers that poll SDL themselves).
  void HandleSdlEvent(const SDL_Event& event);

  void BeginFrame() override;

  // Event queue, applied at the next BeginFrame.
  enum class EventKind { Key, Touch, MouseButton, MouseMove, MouseWheel, Text, PadButton, PadAxis, PadPlug };
  struct Event {
    EventKind kind = EventKind::Key;
    int code = 0;         // KeyCode, finger id, mouse button, pad button or axis
    int pad = 0;          // gamepad id
    bool down = false;    // key/button pressed; pad plugged in
    bool repeat = false;  // an OS key repeat (types control characters only)
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;  // screen pixels, bottom-left origin; wheel delta for MouseWheel
    float value = 0;   // axis value
    std::string text;
  };
  void Queue(Event event);
  // Releases everything held (window focus lost, scene-independent reset).
  void ReleaseAll();

  // State of the current frame.
  bool GetKey(KeyCode key) const { return Index(key) < keyHeld_.size() && keyHeld_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return Index(key) < keyDown_.size() && keyDown_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Index(key) < keyUp_.size() && keyUp_[Index(key)]; }
  bool anyKey() const { return keyHeld_.any() || mouseHeld_.any(); }
  bool anyKeyDown() const { return keyDown_.any() || mouseDown_.any(); }

  const std::vector<Touch>& touches() const { return touches_; }

  bool GetMouseButton(int button) const { return ValidButton(button) && mouseHeld_[button]; }
  bool GetMouseButtonDown(int button) const { return ValidButton(button) && mouseDown_[button]; }
  bool GetMouseButtonUp(int button) const { return ValidButton(button) && mouseUp_[button]; }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseScrollDelta() const { return scroll_; }

  const std::string& inputString() const { return inputString_; }

  bool GetGamepadButton(GamepadButton button) const;
  bool GetGamepadButtonDown(GamepadButton button) const;
  bool GetGamepadButtonUp(GamepadButton button) const;
  float GetGamepadAxis(GamepadAxis axis) const;
  int gamepadCount() const { return static_cast<int>(pads_.size()); }

  void SetTextInputActive(bool active);
  bool textInputActive() const { return textInput_; }

  // Finger id the automation uses for a named target, stable while that touch is held.
  int AutomationFinger(const std::string& name, bool allocate);
  void ReleaseAutomationFinger(const std::string& name);
  Vector2 AutomationFingerPosition(int finger) const;

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);
  static constexpr std::size_t kPadAxes = static_cast<std::size_t>(GamepadAxis::Count);
  static constexpr int kMouseButtons = 3;
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

  struct Pad {
    std::bitset<kPadButtons> held, down, up;
    float axes[kPadAxes] = {};
    void* controller = nullptr;  // SDL_GameController*, null for injected pads
  };
  struct TouchRecord {
    bool fromMouse = false;
  };

  void Advance();
  // False when the event must wait for the next frame (its channel already changed this frame).
  bool Apply(const Event& e);
  static std::int64_t Channel(const Event& e);
  bool ApplyKey(const Event& e);
  bool ApplyTouch(int finger, TouchPhase phase, Vector2 position, bool fromMouse);
  bool ApplyMouseButton(const Event& e);
  bool ApplyPadButton(const Event& e);
  void ApplyPadPlug(const Event& e);
  int RealTouchCount() const;
  Touch* FindTouch(int finger);
  int FreeFingerId() const;
  Vector2 WindowToScreen(std::uint32_t windowId, int x, int y) const;
  void OpenController(int deviceIndex);
  void ClosePad(int id);

  Engine* engine_ = nullptr;
  Window* window_ = nullptr;
  std::uint64_t listenerId_ = 0;
  bool sdlDevices_ = false;

  std::vector<Event> queue_;
  std::vector<Event> deferred_;

  std::bitset<kKeys> keyHeld_, keyDown_, keyUp_;
  std::vector<Touch> touches_;
  std::vector<TouchRecord> touchInfo_;  // parallel to touches_
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
  Vector2 mousePosition_;
  Vector2 scroll_;
  std::string inputString_;
  std::map<int, Pad> pads_;
  bool textInput_ = false;

  std::map<std::int64_t, int> sdlFingers_;  // SDL finger id -> our finger id
  std::map<std::string, int> automationFingers_;
};

}  // namespace engine
