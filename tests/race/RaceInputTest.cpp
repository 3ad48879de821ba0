// The player bike's input step: fingers on the overlay's controls (rays from its camera), keys and the
// gamepad as fingers, the throttle ramp and the release rules.
#include <string>
#include <vector>

#include "platform/engine/input/KeyCode.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/services/ads/TestAdScreen.hpp"
#include "race/BikeTestRig.hpp"

namespace {

using biketest::BikeRig;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using engine::Vector2;

// Drives the player's bike with simulated fingers, keys and a gamepad and checks the throttle and
// lean found after each physics step. SetUp builds a floating bike, starts the race and then hooks
// the step probe, so the records begin with the steps a test runs itself. A test changes the
// input, steps through Throttle or Lean, and compares the returned series with ExpectSeries.
// Injected input stays down until the test lifts it, and the bike keeps its values between calls,
// so an expected series continues from what the earlier steps left behind.
class RaceInput : public BikeRig {
 protected:
  void SetUp() override {
    BikeRig::SetUp();
    BuildFloatingInTheAir();
    StartRace();
    probe_->onStep = [this] {
      vertical.push_back(controller_->_vertical);
      horizontal.push_back(controller_->_horizontal);
    };
  }
  // The throttle after each of the next `steps` steps.
  std::vector<float> Throttle(int steps) {
    // Clears this record alone. horizontal goes on growing through the same steps, so
    // horizontal.back() is still the latest lean after the call. The result is empty when no
    // physics step runs.
    vertical.clear();
    Step(steps);
    return vertical;
  }
  // The same for the lean, with vertical left to grow, so a test can read vertical.back() after
  // it.
  std::vector<float> Lean(int steps) {
    horizontal.clear();
    Step(steps);
    return horizontal;
  }
  // The sizes are compared first because the loop indexes want by the length of got. A failed
  // ASSERT leaves this helper but not the calling test. The tolerance absorbs the rounding that
  // builds up when steps like 0.1f are added many times.
  void ExpectSeries(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "step " << i;
  }
  // One entry per physics step, not per frame, so back() is valid only once a step has run.
  std::vector<float> vertical, horizontal;
};

TEST_F(RaceInput, TheOverlayIsTheBikesAndItsCameraCastsTheRays) {
  ASSERT_NE(controller_->controlsOverlay(), nullptr);
  EXPECT_EQ(controller_->controlsOverlay()->name, "UICamera(Controls)");
  ASSERT_TRUE(controller_->UICamera);
  // Comparing the roots accepts the camera at any depth inside the overlay.
  EXPECT_EQ(controller_->UICamera->gameObject()->transform().root(), &controller_->controlsOverlay()->transform());
  EXPECT_EQ(game::BikeController::instance.get(), controller_);
}

TEST_F(RaceInput, HeldThrottleRisesByOnePointTwoToThreeAndFallsByHalfToAFloorOnceReleased) {
  Finger(1, ScreenPointOf("ForwardInput"), true);
  // From rest the throttle goes 0 + 1.2 = 1.2, then 2.4, and the third step's 3.6 is cut to 3.
  ExpectSeries(Throttle(4), {1.2f, 2.4f, 3, 3});
  EXPECT_FALSE(controller_->stopRace);
  ASSERT_TRUE(controller_->hit);
  EXPECT_EQ(controller_->hit->name, "ForwardInput");
  // From here the throttle holds 3 for the ending touch, then loses 0.5 a step. The step that
  // would take 0.5 to 0 ends on the 0.01 floor instead, and stays there.
  Finger(1, ScreenPointOf("ForwardInput"), false);
  // The ending touch still counts for its frame.
  ExpectSeries(Throttle(9), {3, 2.5f, 2, 1.5f, 1, 0.5f, 0.01f, 0.01f, 0.01f});
}

TEST_F(RaceInput, ABrakeTapDropsTheThrottleToZeroAtOnce) {
  Finger(1, ScreenPointOf("ForwardInput"), true);
  Step(4);
  Finger(1, ScreenPointOf("ForwardInput"), false);
  // The first of these steps still sees the ending touch and keeps 3, the second falls to 2.5, so
  // the tap begins from 2.5.
  Step(2);
  Finger(2, ScreenPointOf("BackwardInput"), true);
  Finger(2, ScreenPointOf("BackwardInput"), false);  // down and up within one frame: a tap
  // 2.5 loses 0.5 in each of the first two steps. The third would reach 1.0 by the plain release
  // rule, but after a brake it goes straight to 0, and it stays at 0 rather than at the 0.01
  // floor.
  ExpectSeries(Throttle(4), {2.0f, 1.5f, 0, 0});
  EXPECT_TRUE(controller_->stopRace);
}

TEST_F(RaceInput, HeldBrakeReversesDownToMinusTwo) {
  Finger(2, ScreenPointOf("BackwardInput"), true);
  // The brake takes off 0.5 a step and passes through zero into reverse. The fourth step reaches
  // -2, which is the lower limit, so the fifth changes nothing.
  ExpectSeries(Throttle(5), {-0.5f, -1, -1.5f, -2, -2});
}

TEST_F(RaceInput, TwoFingersOnThrottleAndLeanActInTheSameStep) {
  Finger(1, ScreenPointOf("ForwardInput"), true);
  Finger(2, ScreenPointOf("LeftLean"), true);
  Step();
  EXPECT_FLOAT_EQ(vertical.back(), 1.2f);
  EXPECT_FLOAT_EQ(horizontal.back(), -0.1f);
  // The lean reaches its full value after twenty steps.
  std::vector<float> lean = Lean(25);
  // One step ran before this series, so index 18 is the twentieth lean step: 20 times -0.1 is
  // -2.0. The entries after it show that the lean stops there.
  EXPECT_NEAR(lean[18], -2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(lean.back(), -2.0f);
  EXPECT_FLOAT_EQ(vertical.back(), 3.0f);
  // The fingers swap within one frame, so a finger is on the screen throughout. The lean therefore
  // climbs back from -2 by 0.1 a step instead of snapping to 0.
  Finger(2, ScreenPointOf("LeftLean"), false);
  Finger(3, ScreenPointOf("RightLean"), true);
  ExpectSeries(Lean(3), {-1.9f, -1.8f, -1.7f});  // the lifting finger's last frame counts too
}

TEST_F(RaceInput, LiftingEveryFingerReturnsTheLeanToZeroAtOnce) {
  Finger(2, ScreenPointOf("RightLean"), true);
  Step(5);
  Finger(2, ScreenPointOf("RightLean"), false);
  // Five held steps give 0.5 and the ending touch adds one more, hence 0.6. The next step has no
  // finger left and clears the lean in one go, unlike the throttle, which runs down gradually.
  ExpectSeries(Lean(3), {0.6f, 0, 0});
}

// The throttle runs down only when nothing touches the screen. The lean finger goes down in the
// frame the throttle finger lifts, so there is no empty frame and the 3 is kept.
TEST_F(RaceInput, HoldingOnlyTheLeanKeepsTheThrottleWhereItWas) {
  Finger(1, ScreenPointOf("ForwardInput"), true);
  Step(4);
  Finger(1, ScreenPointOf("ForwardInput"), false);
  Finger(2, ScreenPointOf("RightLean"), true);
  ExpectSeries(Throttle(5), {3, 3, 3, 3, 3});
}

// Being on the screen is what counts, not hitting a control. The throttle freezes at 2.5 while the
// stray finger rests there, and the run-down resumes from that value after it lifts.
TEST_F(RaceInput, ATouchThatMissesEveryControlStillBlocksTheReleaseRule) {
  Finger(1, ScreenPointOf("ForwardInput"), true);
  Step(4);
  Finger(1, ScreenPointOf("ForwardInput"), false);
  Step(2);  // the lifting finger's frame, then one without a finger
  ASSERT_FLOAT_EQ(controller_->_vertical, 2.5f);
  Finger(2, {960, 700}, true);  // the middle of the screen: no control there
  ExpectSeries(Throttle(5), {2.5f, 2.5f, 2.5f, 2.5f, 2.5f});
  EXPECT_EQ(controller_->hit->name, "ForwardInput");  // a miss leaves the last hit
  Finger(2, {960, 700}, false);
  // The lifting finger's own frame still holds 2.5, and the 0.5 steps follow from there.
  ExpectSeries(Throttle(3), {2.5f, 2.0f, 1.5f});
}

TEST_F(RaceInput, KeyboardThrottleFollowsTheSameRampAndRelease) {
  engine::Input::InjectKey(KeyCode::UpArrow, true);
  ExpectSeries(Throttle(4), {1.2f, 2.4f, 3, 3});
  engine::Input::InjectKey(KeyCode::UpArrow, false);
  // A released key has no ending frame as a finger does, so the very first step already falls from
  // 3 to 2.5.
  ExpectSeries(Throttle(7), {2.5f, 2, 1.5f, 1, 0.5f, 0.01f, 0.01f});
  engine::Input::InjectKey(KeyCode::S, true);
  engine::Input::InjectKey(KeyCode::S, false);
  // The brake tap starts from the 0.01 floor: 0.01 - 0.5 = -0.49. The key was pressed and lifted
  // before the step and still counts for one, then the brake's release sets the throttle to 0.
  ExpectSeries(Throttle(3), {-0.49f, 0, 0});
}

TEST_F(RaceInput, AHeldKeyCountsLikeAFingerOnTheScreen) {
  engine::Input::InjectKey(KeyCode::W, true);
  Step(4);
  engine::Input::InjectKey(KeyCode::W, false);
  engine::Input::InjectKey(KeyCode::D, true);  // lean forward only
  ExpectSeries(Throttle(3), {3, 3, 3});
  EXPECT_NEAR(horizontal.back(), 0.3f, 1e-5f);
  engine::Input::InjectKey(KeyCode::D, false);
  engine::Input::InjectKey(KeyCode::A, true);
  // A is down before the next step, so the lean turns round from 0.3 and loses 0.1 a step without
  // passing through a reset.
  ExpectSeries(Lean(2), {0.2f, 0.1f});
}

TEST_F(RaceInput, UnderAFullScreenAdNoKeyOrFingerDrivesTheBikeAndTheRaceHangsStill) {
  ASSERT_TRUE(engine::TestAdScreen::Open({.unit = "test-inter", .closeDelay = 1}));
  const Vector2 forward = ScreenPointOf("ForwardInput");
  const engine::Vector3 at = controller_->body->transform().position();
  engine::Input::InjectKey(KeyCode::W, true);
  Finger(1, forward, true);
  // The probe runs once per physics step, so an empty record shows that the physics stood still,
  // not merely that the throttle did not change.
  EXPECT_TRUE(Throttle(30).empty());  // not one physics step
  EXPECT_EQ(controller_->body->transform().position(), at);
  engine::Input::InjectKey(KeyCode::W, false);
  Finger(1, forward, false);
  // Waits out the closeDelay of 1 given when the ad was opened, then checks that the ad is still
  // up before closing it.
  RunSeconds(1);
  ASSERT_NE(engine::TestAdScreen::Current(), nullptr);
  engine::TestAdScreen::Current()->Close();
  Step();

  const std::vector<float> after = Throttle(5);
  ASSERT_EQ(after.size(), 5u);
  for (float v : after) EXPECT_LT(v, 1.0f);    // the presses made on the ad never reach the throttle
  engine::Input::InjectKey(KeyCode::W, true);  // the race's own keys work again
  // An exact 1.2 means the throttle was at 0. Had a press got through and been released, the 0.01
  // floor would give 1.21 here.
  ExpectSeries(Throttle(2), {1.2f, 2.4f});
  engine::Input::InjectKey(KeyCode::W, false);
}

// A key with the throttle and lean expected after a single step from rest.
struct KeyCase {
  KeyCode key;
  float vertical, horizontal;
};

class RaceInputKeys : public RaceInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RaceInputKeys, EachKeyDrivesItsControl) {
  engine::Input::InjectKey(GetParam().key, true);
  Step();
  EXPECT_NEAR(vertical.back(), GetParam().vertical, 1e-5f);
  EXPECT_NEAR(horizontal.back(), GetParam().horizontal, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(RaceInput, RaceInputKeys,
                         ::testing::Values(KeyCase{KeyCode::UpArrow, 1.2f, 0}, KeyCase{KeyCode::W, 1.2f, 0},
                                           KeyCase{KeyCode::DownArrow, -0.5f, 0}, KeyCase{KeyCode::S, -0.5f, 0},
                                           KeyCase{KeyCode::LeftArrow, 0, -0.1f}, KeyCase{KeyCode::A, 0, -0.1f},
                                           KeyCase{KeyCode::RightArrow, 0, 0.1f}, KeyCase{KeyCode::D, 0, 0.1f},
                                           KeyCase{KeyCode::Space, 0, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           // The key's name becomes the test's name suffix, so googletest needs it
                           // to be unique and made of letters, digits or underscores.
                           return std::string(engine::KeyCodeName(info.param.key));
                         });

TEST_F(RaceInput, TheGamepadDrivesTheSameControls) {
  engine::Input::InjectGamepadConnected(0, true);
  engine::Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 0.9f);
  engine::Input::InjectGamepadAxis(GamepadAxis::LeftX, -0.8f);
  Step();
  // A trigger at 0.9 and a stick at -0.8 give the same full steps as a key. The deflection decides
  // whether a control is pressed, not how strongly.
  EXPECT_FLOAT_EQ(vertical.back(), 1.2f);
  EXPECT_FLOAT_EQ(horizontal.back(), -0.1f);
  engine::Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 0);
  engine::Input::InjectGamepadAxis(GamepadAxis::LeftX, 0.2f);  // inside the dead zone: no hands at all
  Step();
  // Like a key, the trigger has no ending frame: 1.2 - 0.5 = 0.7 in the first step after it is let
  // go.
  EXPECT_FLOAT_EQ(vertical.back(), 0.7f);
  EXPECT_FLOAT_EQ(horizontal.back(), 0);
  engine::Input::InjectGamepadButton(GamepadButton::B, true);
  Step();
  // B brakes by one step, 0.7 - 0.5 = 0.2. A then takes over in the very frame B lifts, so the
  // brake's drop to 0 does not happen and the throttle climbs to 0.2 + 1.2 = 1.4.
  EXPECT_FLOAT_EQ(vertical.back(), 0.2f);
  EXPECT_TRUE(controller_->stopRace);
  engine::Input::InjectGamepadButton(GamepadButton::B, false);
  engine::Input::InjectGamepadButton(GamepadButton::A, true);
  Step();
  EXPECT_FLOAT_EQ(vertical.back(), 1.4f);
}

TEST_F(RaceInput, AHeldKeyPressesItsShapeForTheFeedbackAndTheThrottleSound) {
  engine::GameObject* gas = engine::GameObject::Find("ForwardInput");
  auto* throttle = gas->GetComponent<engine::AudioSource>();
  ASSERT_FALSE(throttle->enabled());
  engine::Input::InjectKey(KeyCode::W, true);
  // Twelve frames leave the press animation time to finish, so the scale can be compared with its
  // end value: 0.6 pressed, 0.8 at rest.
  Step(12);
  EXPECT_TRUE(throttle->enabled());
  EXPECT_TRUE(Logged("mouseclick"));
  EXPECT_NEAR(gas->transform().localScale.x, 0.6f, 1e-4f);
  engine::Input::InjectKey(KeyCode::W, false);
  Step(12);
  EXPECT_FALSE(throttle->enabled());
  EXPECT_NEAR(gas->transform().localScale.x, 0.8f, 1e-4f);
}

TEST_F(RaceInput, APanelOverThePadTakesTheKeysPressAsItWouldAFingers) {
  auto& canvasObject = engine_->activeScene().CreateObject("Canvas");
  // The panel's canvas gets sorting order 10 and a stretched image, which puts a full-screen
  // surface in front of the pad.
  canvasObject.AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto& panel = engine_->activeScene().CreateObject("ObjPanel", &canvasObject.transform());
  panel.AddComponent<engine::RectTransform>()->Stretch();
  panel.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.6f});
  engine::GameObject* gas = engine::GameObject::Find("ForwardInput");
  auto* throttle = gas->GetComponent<engine::AudioSource>();
  engine::Input::InjectKey(KeyCode::W, true);
  Step(12);
  EXPECT_FALSE(throttle->enabled());
  EXPECT_FALSE(Logged("mouseclick"));
  EXPECT_FLOAT_EQ(gas->transform().localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(controller_->_vertical, 3.0f);  // the bike's own ray ignores the interface, as for a finger
  engine::Input::InjectKey(KeyCode::W, false);
  Step(2);
  // The pad never took the press, so it must not report a release either.
  EXPECT_FALSE(Logged("mouseup"));
}

TEST_F(RaceInput, SpacePressesTheStuntButtonOnlyWhileItShows) {
  game::GameManager& gm = Manager();
  auto& rider = engine_->activeScene().CreateObject("Rider");
  gm.currentPlayerBike = bike_.chassis;
  (void)rider;
  // The button is still hidden in this first round, so the press must be ignored. The key is
  // lifted and stepped before the second round, which gives that round a fresh press.
  engine::Input::InjectKey(KeyCode::Space, true);
  Step();
  engine::Input::InjectKey(KeyCode::Space, false);
  Step();
  EXPECT_EQ(stunts_->stunts, 0);
  gm.stuntBtn->SetActive(true);
  engine::Input::InjectKey(KeyCode::Space, true);
  Step();
  EXPECT_EQ(stunts_->stunts, 1);
}

TEST_F(RaceInput, EscapePausesAndASecondEscapeResumes) {
  game::GameManager& gm = Manager();
  engine::Input::InjectKey(KeyCode::Escape, true);
  Step();
  engine::Input::InjectKey(KeyCode::Escape, false);
  Step();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(gm.PausePannel->activeSelf());
  // W is pressed during the pause. The throttle must keep exactly the value it had, since it
  // changes in physics steps and none run at time scale 0.
  const float throttle = controller_->_vertical;
  engine::Input::InjectKey(KeyCode::W, true);
  Step(5);  // no physics steps while paused
  EXPECT_EQ(controller_->_vertical, throttle);
  engine::Input::InjectKey(KeyCode::Escape, true);
  Step();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(gm.PausePannel->activeSelf());
  engine::Input::InjectGamepadConnected(0, true);
  // The gamepad's Start works as Escape does, and pauses the resumed race again.
  engine::Input::InjectGamepadButton(GamepadButton::Start, true);
  Step();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

}  // namespace
