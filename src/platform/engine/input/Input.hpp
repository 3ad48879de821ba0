#pragma once
// The game's view of the player's input for the current frame: touches (the mouse is finger 0 while no
// finger is down), keys, mouse buttons, gamepads and typed text. Screen positions are pixels from the
// bottom-left corner, y up. "Down" and "Up" are true during exactly one frame. Everything reads neutral
// when no InputModule exists, and while a full-screen overlay holds the game. The Inject* calls feed the
// same queue as the devices (automation, tests); what is injected shows from the next frame on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/input/Gamepad.hpp"
#include "platform/engine/input/KeyCode.hpp"
#include "platform/engine/input/Touch.hpp"

namespace engine {

class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range outside 0..touchCount-1.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // The back key (Escape on a keyboard, the device back key on a phone) went down this frame.
  static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }

  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();

  // Text typed this frame (UTF-8); '\b' stands for a Backspace press, '\n' for Return.
  static const std::string& inputString();
  // The platform's text input (raises the on-screen keyboard on a phone); input fields switch it.
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();

  // Any connected gamepad; the axis is the one pushed furthest.
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  static float GetGamepadAxis(GamepadAxis axis);
  static int gamepadCount();

  static KeyCode FromName(std::string_view name) { return KeyCodeFromName(name); }

  // Every read above sees nothing while a full-screen overlay holds the game (ScreenHold). The overlay's
  // own keys, and the UI event system that serves its widgets, read the devices as they are through these.
  struct Unheld {
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetKeyDown(KeyCode key);
    static bool GetGamepadButtonDown(GamepadButton button);
  };

  // Injection.
  static void InjectKey(KeyCode key, bool down);
  // False when the name is unknown or no input module exists (script command "key KEY down|up").
  static bool InjectKeyByName(std::string_view name, bool down);
  static void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
  // A mouse button (0..2) going down or up at position; button -1 only moves the pointer.
  static void InjectMouse(Vector2 position, int button = -1, bool down = false);
  static void InjectMouseWheel(Vector2 delta);
  static void InjectText(std::string_view utf8);
  static void InjectGamepadButton(GamepadButton button, bool down, int pad = 0);
  static void InjectGamepadAxis(GamepadAxis axis, float value, int pad = 0);
  static void InjectGamepadConnected(int pad, bool connected);

  // Puts a finger on (down) or lifts it from (up) the active object of that name, at its centre as seen on
  // the screen: an overlay shape through its camera, a widget through its canvas, anything else through the
  // main camera. Each name holds its own finger, so several can be held at once. False when no such active
  // object exists, it cannot be placed on the screen, or (up) no finger holds it
  // (script command "touch NAME down|up").
  static bool TouchObject(const std::string& name, bool down);
  // Where TouchObject would put the finger; false when it cannot.
  static bool ScreenPointOf(const std::string& name, Vector2& screenPoint);
};

}  // namespace engine
