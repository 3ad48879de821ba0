// The window's SDL events as the input module reads them (no video device needed: events are made here).
#include <SDL2/SDL.h>

#include <cstring>
#include <memory>

#include "platform/engine/Application.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Fills in SDL events by hand and passes them straight to the module's HandleSdlEvent. Each helper
// starts from a zeroed event and sets just the fields its kind needs; the tests then Step before
// they read the result through Input.
class InputSdlTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // SDL gives finger positions as fractions of the window, so the expected pixels depend on this
    // size: 0.25 across is 480.
    Application::SetScreenSize(1920, 1080);
    input_ = std::make_unique<InputModule>(*engine_);
  }
  void TearDown() override {
    // The module was built on the engine, so it goes before the base class takes the engine down.
    input_.reset();
    EngineFixture::TearDown();
  }
  // Sets the scancode and leaves the layout-dependent keycode at zero, so a test passes only if
  // keys are read by their physical place.
  void Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    input_->HandleSdlEvent(e);
  }
  // x and y run from 0 to 1 with y going down. The device matters because SDL_MOUSE_TOUCHID marks
  // touches that SDL made from the mouse.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input_->HandleSdlEvent(e);
  }
  // SDL_Event is a union, so the type decides whether motion or button is filled in. For a motion
  // event the button argument is unused.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    input_->HandleSdlEvent(e);
  }
  // The argument what is an axis or a button depending on the type, and is unused for a removal;
  // value counts for axis events only.
  void Pad(Uint32 type, SDL_JoystickID which, Uint8 what, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.which = which;
      e.caxis.axis = what;
      e.caxis.value = value;
    } else if (type == SDL_CONTROLLERDEVICEREMOVED) {
      e.cdevice.which = which;
    } else {
      e.cbutton.which = which;
      e.cbutton.button = what;
    }
    input_->HandleSdlEvent(e);
  }
  std::unique_ptr<InputModule> input_;
};

TEST_F(InputSdlTest, KeysByPositionRepeatsAndTheBackKey) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  Key(SDL_KEYDOWN, SDL_SCANCODE_W, true);
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "an OS repeat is no new press";
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  Key(SDL_KEYUP, SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetBackKeyDown()) << "the device back key is Escape";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
}

TEST_F(InputSdlTest, TypedTextWithBackspaceRepeats) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL passes typed text as UTF-8 in a fixed array inside the event; this takes four bytes and
  // the terminator.
  std::strcpy(e.text.text, "Zoë");
  input_->HandleSdlEvent(e);
  Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Step();
  // The press and its repeat each type a backspace and Return types a newline, all in the order of
  // the events.
  EXPECT_EQ(Input::inputString(), "Zoë\b\b\n");
}

TEST_F(InputSdlTest, FingersGetSmallIdsAndScreenPixelsFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // SDL's own finger ids can be any number; the module hands out the lowest free one instead.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 480);
  // SDL's y is flipped: (1 - 0.25) * 1080 = 810.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 810);  // a quarter down from the top
  Finger(SDL_FINGERMOTION, 9002, 0.8f, 0.5f);
  Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // From 1440 to 1536, so 96 pixels; the tolerance takes up float rounding.
  EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, 0.05f * 1920, 0.01f);
  // Finger 9001 shows as Ended in the frame before; this further Step drops it, and only then does
  // the new finger go down.
  Step();
  Finger(SDL_FINGERDOWN, 9003, 0.1f, 0.9f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // The new finger is second in the list yet has id 0, so an index into the touches is not a
  // finger id.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id is used again";
  // Touches the mouse sends through the touch API are the mouse's, not fingers.
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  Finger(SDL_FINGERUP, 424242, 0.5f, 0.5f);  // a finger never seen going down
  Step();
  // Still just 9002 and 9003: neither the mouse's touch nor the stray release added one.
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputSdlTest, MouseInPixelsAndTouchGeneratedMouseIgnored) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // A whole pixel is read at its centre, hence the half; y is also flipped to count from the
  // bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100.5f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 1080 - 50.5f);
  ASSERT_EQ(Input::touchCount(), 1);
  Mouse(SDL_MOUSEMOTION, 300, 50);
  Mouse(SDL_MOUSEBUTTONUP, 300, 50);
  // The id SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch. Counting it would
  // report the same contact twice.
  Mouse(SDL_MOUSEBUTTONDOWN, 700, 700, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The motion and the release came in one frame, so the ended touch already has the last
  // position.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 300.5f);
  EXPECT_FALSE(Input::GetMouseButton(1));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input_->HandleSdlEvent(wheel);
  Step();
  // A flipped wheel reports the opposite sign, so 1 is read as -1.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -1}));
}

TEST_F(InputSdlTest, GamepadButtonsSticksWithDeadZoneAndRemoval) {
  Pad(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A);
  // SDL gives a stick pushed up as negative, so the lowest value must read as +1.
  Pad(SDL_CONTROLLERAXISMOTION, 3, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Pad(SDL_CONTROLLERAXISMOTION, 3, SDL_CONTROLLER_AXIS_LEFTX, 2000);
  Pad(SDL_CONTROLLERAXISMOTION, 3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f) << "stick up is positive";
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f) << "inside the dead zone";
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
  // Just under half of the full range. The bounds leave room for a result below the raw value once
  // the dead zone is taken off.
  Pad(SDL_CONTROLLERAXISMOTION, 3, SDL_CONTROLLER_AXIS_LEFTX, 32767 / 2);
  Step();
  float half = Input::GetGamepadAxis(GamepadAxis::LeftX);
  EXPECT_GT(half, 0.35f);
  EXPECT_LT(half, 0.5f);
  Pad(SDL_CONTROLLERDEVICEREMOVED, 3, 0);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 0);
  // A was still held when the pad went away; no release event came, yet the button must not stay
  // stuck.
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

TEST_F(InputSdlTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Step(2);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input_->HandleSdlEvent(e);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled rather than Ended, so a reader can tell a lost touch from a finger that was really
  // lifted.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);  // its release after the focus came back changes nothing
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
