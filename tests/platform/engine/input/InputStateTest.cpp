/*
 * Checks how injected keys, touches, mouse, text and gamepad events turn into the state that Input
 * shows for each frame. Injected events wait in the module's queue until the next Step, and
 * presses, releases, typed text and wheel turns then show for one frame. Where a key or finger
 * changes twice before a Step, the second change waits a frame so that neither is lost. The
 * fixture owns the module all this passes through; the last test runs without one and expects
 * neutral answers.
 */
#include <stdexcept>
#include <string>

#include "platform/engine/Application.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class InputStateTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Application::SetScreenSize(1920, 1080);
    input_ = std::make_unique<InputModule>(*engine_);
  }
  void TearDown() override {
    // Dropped while the engine it was built on still stands.
    input_.reset();
    EngineFixture::TearDown();
  }
  std::unique_ptr<InputModule> input_;
};

// Compares all three readings together, since a frame is described by their combination: a press
// is held and down, a release is up and no longer held. The text names the frame when a check
// fails.
void ExpectKey(KeyCode k, bool held, bool down, bool up, const char* when) {
  EXPECT_EQ(Input::GetKey(k), held) << when;
  EXPECT_EQ(Input::GetKeyDown(k), down) << when;
  EXPECT_EQ(Input::GetKeyUp(k), up) << when;
}

TEST_F(InputStateTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Input::InjectKey(KeyCode::W, true);
  // The press is only queued so far, so nothing may read it yet.
  ExpectKey(KeyCode::W, false, false, false, "before the next frame");
  Step();
  ExpectKey(KeyCode::W, true, true, false, "frame of the press");
  Step();
  ExpectKey(KeyCode::W, true, false, false, "held");
  Step(5);
  ExpectKey(KeyCode::W, true, false, false, "still held");
  Input::InjectKey(KeyCode::W, false);
  Step();
  ExpectKey(KeyCode::W, false, false, true, "frame of the release");
  Step();
  ExpectKey(KeyCode::W, false, false, false, "after");
  // Nothing done to W may leak into other keys.
  ExpectKey(KeyCode::S, false, false, false, "another key");
}

TEST_F(InputStateTest, PressAndReleaseInOneFrameShowAsTwoFrames) {
  Input::InjectKey(KeyCode::LeftShift, true);
  // Applied in the same frame, this release would cancel the press and code that polls once a
  // frame would miss the key altogether. It is held back until the press has been shown.
  Input::InjectKey(KeyCode::LeftShift, false);
  Step();
  ExpectKey(KeyCode::LeftShift, true, true, false, "press shows first");
  Step();
  ExpectKey(KeyCode::LeftShift, false, false, true, "release one frame later");
  Step();
  ExpectKey(KeyCode::LeftShift, false, false, false, "then nothing");
}

TEST_F(InputStateTest, SecondPressWhileHeldAndReleaseWithoutPressChangeNothing) {
  // The key was never down, so no frame may report it as going up.
  Input::InjectKey(KeyCode::Space, false);
  Step();
  ExpectKey(KeyCode::Space, false, false, false, "stray release");
  Input::InjectKey(KeyCode::Space, true);
  Step();
  // The key is already down, so this must not start a new press; it stays held without a second
  // down frame.
  Input::InjectKey(KeyCode::Space, true);
  Step();
  ExpectKey(KeyCode::Space, true, false, false, "second press while held");
}

TEST_F(InputStateTest, AnyKeyAndBackKey) {
  EXPECT_FALSE(Input::anyKey());
  Input::InjectKey(KeyCode::Escape, true);
  Step();
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  // Escape doubles as the back key, so one press answers both questions.
  EXPECT_TRUE(Input::GetBackKeyDown());
  Step();
  // The back key reads as pressed for one frame, while anyKey goes on for as long as the key is
  // held.
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputStateTest, KeyNamesFromScripts) {
  struct Case {
    const char* name;
    KeyCode key;
  } cases[] = {
      {"W", KeyCode::W},
      {"w", KeyCode::W},
      {"Up", KeyCode::UpArrow},
      {"UpArrow", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},
      {"Left", KeyCode::LeftArrow},
      {"Right", KeyCode::RightArrow},
      {"Escape", KeyCode::Escape},
      {"Esc", KeyCode::Escape},
      {"Back", KeyCode::Escape},
      {"LeftShift", KeyCode::LeftShift},
      {"Shift", KeyCode::LeftShift},
      {"Space", KeyCode::Space},
      {"Return", KeyCode::Return},
      {"Enter", KeyCode::Return},
      {"1", KeyCode::Alpha1},
      {"Alpha0", KeyCode::Alpha0},
      {"F5", KeyCode::F5},
      {"Backspace", KeyCode::Backspace},
      {"", KeyCode::None},
      {"NoSuchKey", KeyCode::None},
      {"WW", KeyCode::None},
  };
  // Names match whatever their case, and several may stand for one key. An empty or unknown name
  // gives None, and so does "WW", which shows that the whole name counts and not just its start.
  for (auto& c : cases) EXPECT_EQ(Input::FromName(c.name), c.key) << c.name;
  // Every canonical name reads back as its key.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    // Catches a key whose name is missing, or whose name reads back as a different key.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
}

TEST_F(InputStateTest, InjectKeyByNameRefusesUnknownNames) {
  // The false result lets a caller tell that a name was not understood.
  EXPECT_FALSE(Input::InjectKeyByName("Warp", true));
  EXPECT_TRUE(Input::InjectKeyByName("Up", true));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
}

// Follows one finger from press to lift. A frame without events for a held finger makes it
// Stationary.
TEST_F(InputStateTest, TouchGoesThroughItsPhases) {
  Input::InjectTouch(3, {100, 200}, TouchPhase::Began);
  EXPECT_EQ(Input::touchCount(), 0);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, (Vector2{100, 200}));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectTouch(3, {110, 190}, TouchPhase::Moved);
  // Two moves before one Step merge: the last position wins and the delta is measured from the
  // previous frame, 130 - 100 = 30 and 180 - 200 = -20.
  Input::InjectTouch(3, {130, 180}, TouchPhase::Moved);
  Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, (Vector2{130, 180}));
  EXPECT_EQ(t.deltaPosition, (Vector2{30, -20}));
  // The raw position stays where the finger went down, whatever the moves since.
  EXPECT_EQ(t.rawPosition, (Vector2{100, 200}));
  Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, (Vector2{0, 0}));
  Input::InjectTouch(3, {130, 180}, TouchPhase::Ended);
  Step();
  // The touch is still listed in its Ended frame, so that readers can see the lift; the next Step
  // removes it.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // An index at or past the count throws instead of giving an empty touch, so callers need to
  // check touchCount first.
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputStateTest, TapWithinOneFrameIsSeenBeganThenEnded) {
  Input::InjectTouch(0, {5, 5}, TouchPhase::Began);
  // Queued together with the press, the lift waits one frame. Otherwise a quick tap would never
  // show Began.
  Input::InjectTouch(0, {5, 5}, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, SameFingerDownAgainRightAfterLiftingWaitsForTheLift) {
  Input::InjectTouch(1, {5, 5}, TouchPhase::Began);
  // The second Step takes the touch past its Began frame, so the lift below can show at once.
  Step(2);
  Input::InjectTouch(1, {5, 5}, TouchPhase::Ended);
  // One finger id cannot read Ended and Began in the same frame, so the new press stays queued
  // until the lift has been shown.
  Input::InjectTouch(1, {50, 50}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The new touch starts at its own place and not where the old one ended.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 50}));
}

TEST_F(InputStateTest, TwoFingersAtOnce) {
  Input::InjectTouch(0, {100, 100}, TouchPhase::Began);
  Input::InjectTouch(1, {1800, 100}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{1800, 100}));
  Step(3);
  Input::InjectTouch(0, {100, 100}, TouchPhase::Ended);
  // The first Step shows finger 0 as Ended and the second drops it. The other finger then moves up
  // to index 0 but keeps its id 1.
  Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputStateTest, MouseActsAsFingerZero) {
  // A button event carries a position too, so the pointer moves and the press lands there in a
  // single call.
  Input::InjectMouse({400, 300}, 0, true);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{400, 300}));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Without a button this is a plain move. The left button is still held, so the touch moves along
  // by (20, 10).
  Input::InjectMouse({420, 310});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 10}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Input::InjectMouse({420, 310}, 0, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // Moving without a button makes no touch.
  Input::InjectMouse({10, 10});
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, MouseMakesNoTouchWhileAFingerIsDownNorForOtherButtons) {
  // Only the left button stands in for a finger; this one reads as a mouse button and nothing
  // more.
  Input::InjectMouse({1, 1}, 1, true);
  Step();
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
  Input::InjectTouch(4, {700, 700}, TouchPhase::Began);
  Step();
  // With a real finger already down, the left button still counts as a mouse button but must not
  // add a second touch.
  Input::InjectMouse({5, 5}, 0, true);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputStateTest, MouseWheelLastsOneFrame) {
  Input::InjectMouseWheel({0, 1});
  Input::InjectMouseWheel({0, 2});
  Step();
  // Turns within one frame add up, 1 + 2 = 3, and the total is not carried into the next.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputStateTest, TypedTextAndEditingKeysForOneFrame) {
  Input::InjectText("Rí");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("d");
  Input::InjectKey(KeyCode::Return, true);
  Step();
  // Editing keys are put into the string where they were pressed. A text field that applies it in
  // order deletes the í and ends up with "Rd" and a newline.
  EXPECT_EQ(Input::inputString(), "Rí\bd\n");
  Step();
  EXPECT_EQ(Input::inputString(), "");
  // OS key repeats type again but do not press again.
  InputModule::Event repeat;
  // Built and queued by hand because the InjectKey calls take just a key and its state, with no
  // way to mark a repeat.
  repeat.kind = InputModule::EventKind::Key;
  repeat.code = static_cast<int>(KeyCode::Backspace);
  repeat.down = true;
  repeat.repeat = true;
  input_->Queue(repeat);
  Step();
  EXPECT_EQ(Input::inputString(), "\b");
  // The key has been held since its first press above, so the repeat types a character without a
  // new down frame.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
}

TEST_F(InputStateTest, TextInputSwitch) {
  EXPECT_FALSE(Input::textInputActive());
  // The switch works at once and needs no Step.
  Input::StartTextInput();
  EXPECT_TRUE(Input::textInputActive());
  Input::StopTextInput();
  EXPECT_FALSE(Input::textInputActive());
}

TEST_F(InputStateTest, GamepadButtonsAxesAndUnplugging) {
  EXPECT_EQ(Input::gamepadCount(), 0);
  // The number 7 is the pad's id and not an index; events with the same id belong to the same pad.
  Input::InjectGamepadConnected(7, true);
  Input::InjectGamepadButton(GamepadButton::A, true, 7);
  Input::InjectGamepadAxis(GamepadAxis::LeftX, 0.5f, 7);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 1);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.5f);
  // A second pad pushed further wins the axis; either pad's button counts.
  Input::InjectGamepadAxis(GamepadAxis::LeftX, -0.9f, 8);
  Input::InjectGamepadButton(GamepadButton::Start, true, 8);
  Step();
  // Pad 8 was never announced as connected; its events alone are enough to make it count.
  EXPECT_EQ(Input::gamepadCount(), 2);
  // The reading furthest from zero wins whatever its sign, here 0.9 against 0.5.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -0.9f);
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
  Input::InjectGamepadButton(GamepadButton::A, false, 7);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
  Input::InjectGamepadConnected(8, false);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 1);
  // Unplugging pad 8 lets go of its button and takes its axis out of the comparison, so the axis
  // falls back to the 0.5 that pad 7 still holds.
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.5f);
  Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 3.0f, 7);
  Step();
  // Values beyond the axis range are clamped, so 3 reads as 1.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfEverythingHeld) {
  Input::InjectKey(KeyCode::D, true);
  Input::InjectTouch(2, {9, 9}, TouchPhase::Began);
  Input::InjectGamepadButton(GamepadButton::X, true);
  // Two frames, so that the presses are over and everything is simply held when it is let go.
  Step(2);
  input_->ReleaseAll();
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_FALSE(Input::GetKey(KeyCode::D));
  ASSERT_EQ(Input::touchCount(), 1);
  // Keys and buttons get an ordinary up frame, but the touch reads Canceled because no finger was
  // lifted.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::X));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A plain TEST without the fixture, so no module is created and every call has to manage without
// one.
TEST(InputWithoutModuleTest, ReadsNeutralAndDropsInjection) {
  // A module left alive by something else would make the checks below meaningless, so the test
  // stops here.
  ASSERT_EQ(InputModule::Current(), nullptr);
  Input::InjectKey(KeyCode::A, true);
  // "A" is a valid name, so the false result comes from the absent module.
  EXPECT_FALSE(Input::InjectKeyByName("A", true));
  EXPECT_FALSE(Input::TouchObject("Anything", true));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

}  // namespace
