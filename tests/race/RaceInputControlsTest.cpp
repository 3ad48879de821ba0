// The control overlay's own behaviour: layouts, press feedback, the throttle's sound switch and the named
// button dispatcher, driven through the real pointer routing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/LevelSelection.hpp"
#include "menu/AudioClipManager.hpp"
#include "menu/SettingsHCT.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/input/Overlay.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "race/BikeController.hpp"
#include "race/GameManager.hpp"
#include "race/JoyStickTest.hpp"
#include "race/RaceManager.hpp"
#include "race/UIInputHandler.hpp"
#include "race/bikesound.hpp"
#include "scenes/controls/ControlsOverlay.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::GameObject;
using game::BikeController;

// Notes when its object is shown.
class ShownRecorder : public engine::Component {
 public:
  // Static because the object it sits on disappears when the menu scene replaces the race, and the
  // count must still be readable then. It also survives between tests, so set it to 0 before
  // counting.
  static inline int shown = 0;
  void OnEnable() override { ++shown; }
};

// Fixture that presses the on-screen controls through the input module and then looks at the
// effects on scales, sounds, log lines and the tracker. Build must come first, since it creates
// the overlay and the handler.
class RaceInputControls : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Application::SetScreenSize(1920, 1080);
    input_ = std::make_unique<engine::InputModule>(*engine_);
    ui_ = std::make_unique<engine::UiModule>(*engine_);
    tweens_ = std::make_unique<engine::TweenModule>();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    game::LevelSelection::levelNumber = 2;
  }
  void TearDown() override {
    // The scene is shut down while the modules its components use are still alive; the modules are
    // then released in the reverse of their creation order.
    engine_->Shutdown();
    audio_.reset();
    tweens_.reset();
    ui_.reset();
    input_.reset();
    // The layout switch is static, so leaving it on would give the next test the joystick layout.
    game::JoyStickTest::joystickActivated = false;
    // A test installs an opener that refers to a local list, which no longer exists by now.
    // Clearing it prevents a later call from writing to that list.
    engine::Application::SetUrlOpener(nullptr);
    engine::AudioListener::volume = 1;
    engine::Time::timeScale = 1;
    EngineFixture::TearDown();
  }

  // The overlay as the bike creates it, a race tracker, and a manager (not woken: only its fields count).
  void Build(int level = 2) {
    engine_->RegisterScene("Controls", [this, level](engine::Scene& s) {
      race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
      s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
      auto& managerObject = s.CreateObject("GameManager", nullptr, false);
      gm_ = managerObject.AddComponent<game::GameManager>();
      // This field decides whether the throttle acts as the tutorial one: Build(1) gets that
      // behaviour although LevelSelection::levelNumber stays at 2.
      gm_->levelNumber = level;
      auto& idle = s.CreateObject("bikeidle");
      idleSource_ = idle.AddComponent<engine::AudioSource>();
      // 800 samples at 8000 per second last 0.1 s, so looping is needed for the idle sound to
      // continue through a test.
      idleSource_->clip = engine::AudioClip::Create("idle", std::vector<float>(800, 0.1f), 1, 8000);
      idleSource_->loop = true;
      gm_->bikeidle = idleSource_;
      auto& loading = s.CreateObject("loading", nullptr, false);
      // Added while the object is inactive, so loading the scene does not count as showing it; the
      // count rises when something activates the loading screen.
      loading.AddComponent<ShownRecorder>();
      gm_->loading = &loading;
      auto& clips = s.CreateObject("AudioClipManager");
      auto* list = clips.AddComponent<game::AudioClipManager>();
      for (const char* n : {"music", "click"})
        list->Sounds.push_back(engine::AudioClip::Create(n, std::vector<float>(100, 0.1f), 1, 8000));
      overlay_ = &game::ControlsOverlay::Build(s, nullptr);
      handler_ = s.CreateObject("UIInputHandler").AddComponent<game::UIInputHandler>();
    });
    // A minimal target for the Home button, which needs a scene of this name to load.
    engine_->RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("Menu"); });
    engine_->LoadSceneNow("Controls");
    // The manager's object is inactive and cannot register itself, so the instance is set here,
    // before the first step.
    game::GameManager::_instance = gm_;
    Step();
  }

  // Includes hidden objects because tests ask about the layout that is switched off. An unknown
  // name gives null, which ScaleOf and several tests dereference directly.
  GameObject* Object(const char* name) { return GameObject::FindIncludingInactive(name); }
  float ScaleOf(const char* name) { return Object(name)->transform().localScale.x; }

  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiModule> ui_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
  game::RaceManager* race_ = nullptr;
  game::GameManager* gm_ = nullptr;
  engine::AudioSource* idleSource_ = nullptr;
  GameObject* overlay_ = nullptr;
  game::UIInputHandler* handler_ = nullptr;
};

TEST_F(RaceInputControls, TheOverlayHoldsItsCameraAndTheFourNamedControlsInTheBottomCorners) {
  Build();
  EXPECT_EQ(overlay_->name, "UICamera(Controls)");
  auto* camera = overlay_->GetComponentInChildren<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_GT(camera->depth, 0.0f);  // over the race camera
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
  struct Corner {
    const char* name;
    bool right;
  };
  // On the 1920 x 1080 screen the limits are y below 378, and x above 1152 on the right or below
  // 768 on the left. Screen y grows upwards, so a small y means near the bottom.
  for (Corner c : {Corner{"ForwardInput", true}, Corner{"BackwardInput", true}, Corner{"LeftLean", false},
                   Corner{"RightLean", false}}) {
    engine::Vector2 p;
    ASSERT_TRUE(engine::Input::ScreenPointOf(c.name, p)) << c.name;
    EXPECT_LT(p.y, 1080 * 0.35f) << c.name;
    if (c.right)
      EXPECT_GT(p.x, 1920 * 0.6f) << c.name;
    else
      EXPECT_LT(p.x, 1920 * 0.4f) << c.name;
  }
  // The throttle sits in the very corner, the brake beside it; back lean outermost on the left.
  engine::Vector2 gas, brake, back, forward;
  // The results are not checked again here, because the loop above already required all four names
  // to be found.
  engine::Input::ScreenPointOf("ForwardInput", gas);
  engine::Input::ScreenPointOf("BackwardInput", brake);
  engine::Input::ScreenPointOf("LeftLean", back);
  engine::Input::ScreenPointOf("RightLean", forward);
  EXPECT_GT(gas.x, brake.x);
  EXPECT_LT(back.x, forward.x);
  // Big targets: a finger 100 px off the centre still hits the control.
  for (engine::Vector2 off : {engine::Vector2{100, 0}, engine::Vector2{-100, 0}, engine::Vector2{0, 100}}) {
    // Casts through the overlay's own camera, as a touch would be. Getting "ForwardInput" also
    // shows that the brake beside it does not cover the throttle at that offset.
    GameObject* hit = engine::Overlay::Raycast(*camera, gas + off);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "ForwardInput");
  }
}

TEST_F(RaceInputControls, TheButtonLayoutShowsAndTheJoystickLayoutStaysHidden) {
  Build();
  // Checks the whole parent chain, since a control whose own flag is on would still be invisible
  // under a hidden parent. For the joystick layout its own flag being off is enough.
  EXPECT_TRUE(Object("ForwardInput")->activeInHierarchy());
  EXPECT_TRUE(Object("LeftLean")->activeInHierarchy());
  EXPECT_FALSE(Object("JoystickLayout")->activeSelf());
}

TEST_F(RaceInputControls, WithTheJoystickSwitchOnTheLayoutsTradePlaces) {
  // Must be set before Build, because the layouts are arranged while the overlay is created and
  // started.
  game::JoyStickTest::joystickActivated = true;
  Build();
  EXPECT_FALSE(Object("ForwardInput")->activeSelf());
  EXPECT_TRUE(Object("JoystickLayout")->activeSelf());
  EXPECT_TRUE(Object("JoystickKnob")->activeSelf());
}

TEST_F(RaceInputControls, APressShrinksTheControlToPointSixAndTheReleaseSpringsItToPointEight) {
  Build();
  // The resting scale is 0.8, not 1, so a press goes from 0.8 to 0.6 and the release brings it
  // back. The brake is checked in between to show that a press affects one control and not its
  // neighbour.
  EXPECT_FLOAT_EQ(ScaleOf("ForwardInput"), 0.8f);
  ASSERT_TRUE(engine::Input::TouchObject("ForwardInput", true));
  Step(12);  // 0.2 s: the 0.1 s tween has ended
  EXPECT_NEAR(ScaleOf("ForwardInput"), 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleOf("BackwardInput"), 0.8f);
  ASSERT_TRUE(engine::Input::TouchObject("ForwardInput", false));
  Step(12);
  EXPECT_NEAR(ScaleOf("ForwardInput"), 0.8f, 1e-4f);
}

TEST_F(RaceInputControls, TheThrottleSwapsTheIdleSoundForItsOwnWhileHeld) {
  Build();
  auto* throttle = Object("ForwardInput")->GetComponent<engine::AudioSource>();
  ASSERT_NE(throttle, nullptr);
  EXPECT_EQ(throttle->clip->name, "engine_throttle");
  EXPECT_TRUE(throttle->loop);
  EXPECT_FALSE(throttle->enabled());  // off from the start
  // Turned on explicitly, so that the press has something to turn off and the release something to
  // bring back.
  idleSource_->SetEnabled(true);

  // Press and release are mirror images: one source goes on as the other goes off, so the two
  // engine sounds are not heard together.
  engine::Input::TouchObject("ForwardInput", true);
  Step(2);
  EXPECT_TRUE(throttle->enabled());
  EXPECT_FALSE(idleSource_->enabled());
  EXPECT_TRUE(Logged("mouseclick"));
  EXPECT_FALSE(race_->isRaceStarted);  // only the level-1 tutorial throttle starts the race

  engine::Input::TouchObject("ForwardInput", false);
  Step(2);
  EXPECT_FALSE(throttle->enabled());
  EXPECT_TRUE(idleSource_->enabled());
  EXPECT_TRUE(Logged("mouseup"));
}

// The same press as in the previous test, but the manager's level is now 1. The throttle therefore
// also starts the race and calls the manager, which can be seen in its log line.
TEST_F(RaceInputControls, OnLevelOneTheTutorialThrottleStartsTheRace) {
  Build(1);
  engine::Input::TouchObject("ForwardInput", true);
  Step(2);
  EXPECT_TRUE(race_->isRaceStarted);
  EXPECT_TRUE(Logged("false"));  // the manager's SetFalseTut
}

TEST_F(RaceInputControls, TheBrakeHasNoSoundSwitch) {
  Build();
  // Without this component a brake press leaves the idle sound alone, and the "mouseclick" line it
  // logs for the throttle does not appear.
  EXPECT_EQ(Object("BackwardInput")->GetComponent<game::bikesound>(), nullptr);
  idleSource_->SetEnabled(true);
  engine::Input::TouchObject("BackwardInput", true);
  Step(2);
  EXPECT_TRUE(idleSource_->enabled());
  EXPECT_FALSE(Logged("mouseclick"));
}

// ---------------------------------------------------------------- named buttons

TEST_F(RaceInputControls, ANamedButtonActsFourTenthsOfASecondLaterAndPlaysTheClick) {
  Build();
  // Drops whatever was played while the scene loaded, so a click found afterwards comes from the
  // button.
  audio_->ClearEvents();
  handler_->StringName("Achievement");
  // The name is stored at once, while the action waits and reads it later.
  EXPECT_EQ(handler_->buttonName, "Achievement");
  EXPECT_FALSE(audio_->EventsOf("click").empty());
  // Brackets the 0.4 s delay: nothing may have happened at 0.35 s, and the line must be there at
  // 0.45 s.
  RunSeconds(0.35);
  EXPECT_FALSE(Logged("Achievement"));
  RunSeconds(0.1);
  EXPECT_TRUE(Logged("Achievement"));
}

// The first press is due at 0.4 s and the second at 0.6 s. Both read the one stored name when they
// fire, and by then it is "Rate", so that action runs twice and "Achievement" is lost. The check
// comes at 0.8 s, after both.
TEST_F(RaceInputControls, PressedTwiceWithinTheDelayItActsTwiceWithTheLastName) {
  Build();
  handler_->StringName("Achievement");
  RunSeconds(0.2);
  handler_->StringName("Rate");
  RunSeconds(0.6);
  int rates = 0;
  // The comparison adds 1 for a matching line and 0 otherwise.
  for (auto& [type, line] : logLines_) rates += line == "Rate__";
  EXPECT_EQ(rates, 2);
  EXPECT_FALSE(Logged("Achievement"));
}

TEST_F(RaceInputControls, TheLogOnlyNamesWriteTheirLines) {
  Build();
  struct Row {
    const char* name;
    const char* line;
  };
  // The lines are compared exactly as written, and several differ from their button: "GShare"
  // writes "FShare" and "BackBtn" writes "levelselectionBack". Changing a log text means changing
  // its row here.
  for (Row row : {Row{"FreeGift", "Free Gift"}, Row{"LeaderBoard", "LeaderBoard"}, Row{"PromoCode", "Promo Code__"},
                  Row{"LevelFail", "LF"}, Row{"GShare", "FShare"}, Row{"LevelComplete", "LC"}, Row{"Play", "Play"},
                  Row{"PreviousCar", "PreviousClick"}, Row{"SettingsClose", "settings Close::"}, Row{"Back", "Back"},
                  Row{"BackBtn", "levelselectionBack"}, Row{"Share", "Share"}, Row{"WatchVideo200", "WatchVideo200"}}) {
    // Cleared for each row, so a line left by an earlier button cannot satisfy a later one.
    logLines_.clear();
    handler_->StringName(row.name);
    RunSeconds(0.5);
    bool found = false;
    for (auto& [type, line] : logLines_) found = found || line == row.line;
    EXPECT_TRUE(found) << row.name;
  }
  logLines_.clear();
  // An unknown name must be ignored silently: the log stays empty even after the delay has passed.
  handler_->StringName("NoSuchButton");
  RunSeconds(0.5);
  EXPECT_TRUE(logLines_.empty());
}

TEST_F(RaceInputControls, SoundSwitchesTheSettingsAndHomeShowsLoadingAndOpensTheMenu) {
  Build();
  auto& settingsObject = Object("UIInputHandler")->scene().CreateObject("Settings");
  auto* settings = settingsObject.AddComponent<game::SettingsHCT>();
  game::SettingsHCT::_instance = settings;
  Step();  // the settings page starts (and sets the sound once itself)
  // Read after the step above, because the settings page sets the value as it starts. The value is
  // 0 or 1, so 1 - before is the opposite state.
  const int before = settings->soundValue;
  handler_->StringName("Sound");
  RunSeconds(0.5);
  EXPECT_TRUE(Logged("Sound__"));
  EXPECT_EQ(settings->soundValue, 1 - before);

  // Resets the static count, so the 1 expected below stands for the Home button alone.
  ShownRecorder::shown = 0;
  handler_->StringName("Home");
  // Waits out the button's delay and then takes one more step for the scene change. The loading
  // screen goes away with the old scene, which is why its showing is checked through the count.
  RunSeconds(0.4);
  Step();
  EXPECT_TRUE(Logged("Home"));
  EXPECT_EQ(ShownRecorder::shown, 1);
  EXPECT_EQ(engine_->activeScene().name(), "MainMenu");
}

TEST_F(RaceInputControls, MoreGamesAndPrivacyOpenTheirAddresses) {
  Build();
  std::vector<std::string> opened;
  // Records the address instead of opening a browser, and returns true to report that it was
  // handled.
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  handler_->StringName("MoreGames");
  RunSeconds(0.5);
  // Set before the button is pressed, so the delayed action finds it. The final comparison also
  // checks that the two addresses arrive in the order pressed, once each.
  handler_->privacyUrl = "https://example.org/privacy";
  handler_->StringName("Privacy");
  RunSeconds(0.5);
  EXPECT_EQ(opened, (std::vector<std::string>{handler_->moreGamesUrl, "https://example.org/privacy"}));
}

}  // namespace
