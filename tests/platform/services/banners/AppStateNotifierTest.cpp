/*
 * Checks how switches between foreground and background reach listeners, whether they come from a
 * direct call, a script command or a window focus event. A notice is queued on the main thread
 * queue and heard when a frame drains it, so each test steps the engine before it looks at what
 * was heard. The notifier and the queue are shared by the whole process, and the fixture resets
 * both before and after a test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/ScriptRunner.hpp"
#include "platform/engine/render/Window.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class AppStateNotifierTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MainThreadQueue::Main().Clear();
    AppStateNotifier::Reset();
    // The listener is added after the reset and captures the fixture, so the reset in TearDown has
    // to come before the fixture is destroyed.
    AppStateNotifier::AddListener([this](AppState state) { heard.push_back(state); });
  }
  void TearDown() override {
    AppStateNotifier::Reset();
    MainThreadQueue::Main().Clear();
    EngineFixture::TearDown();
  }
  std::vector<AppState> heard;
};

TEST_F(AppStateNotifierTest, OnlyChangesAreRaisedAndOnTheMainThread) {
  AppStateNotifier::Notify(AppState::Foreground);  // the app starts there: no change
  AppStateNotifier::Notify(AppState::Background);
  AppStateNotifier::Notify(AppState::Background);
  EXPECT_TRUE(heard.empty()) << "listeners run when the queue drains";
  Step();
  // Three notices give one entry: the first matches the starting state and the third repeats the
  // second.
  EXPECT_EQ(heard, std::vector<AppState>{AppState::Background});
  AppStateNotifier::Notify(AppState::Foreground);
  Step();
  EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
  EXPECT_EQ(AppStateName(AppState::Background), "background");
  EXPECT_EQ(AppStateName(AppState::Foreground), "foreground");
}

TEST_F(AppStateNotifierTest, ARemovedListenerHearsNothing) {
  std::vector<AppState> other;
  auto id = AppStateNotifier::AddListener([&](AppState state) { other.push_back(state); });
  AppStateNotifier::RemoveListener(id);
  AppStateNotifier::Notify(AppState::Background);
  Step();
  EXPECT_TRUE(other.empty());
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AppStateNotifierTest, TheScriptCommandSwitchesTheState) {
  std::string error;
  auto runner = ScriptRunner::FromText("app-state background\nframes 1\napp-state foreground\nframes 1\n", error);
  ASSERT_TRUE(runner) << error;
  // The cap of five frames makes a script that never finishes fail the status check below instead
  // of hanging the test.
  for (int i = 0; i < 5 && runner->BeforeFrame(0) == ScriptRunner::Status::Running; ++i) Step();
  EXPECT_EQ(runner->status(), ScriptRunner::Status::Finished) << runner->failure();
  // One more frame drains a notice the script's last commands may have left in the queue.
  Step();
  EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));

  // A bad argument and a missing one are both refused while the text is parsed, before a frame
  // runs.
  EXPECT_FALSE(ScriptRunner::FromText("app-state asleep\n", error));
  EXPECT_NE(error.find("expected background or foreground"), std::string::npos) << error;
  EXPECT_FALSE(ScriptRunner::FromText("app-state\n", error));
}

TEST_F(AppStateNotifierTest, WindowFocusLossAndGainRaiseBackgroundAndForegroundOnceEach) {
  // SDL's dummy driver opens a window without a display. The hint is read when video starts, so it
  // has to be set before the window is made.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(WindowSettings{"Dirtline", 320, 180, false, true});
  } catch (const std::exception& e) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    GTEST_SKIP() << "no window here: " << e.what();
  }
  // SDL copies the event into its own queue, so a local is enough. The window id ties the event to
  // the window under test.
  auto push = [&](Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(window->handle());
    SDL_PushEvent(&event);
  };
  // The system may repeat a focus notice; the game hears each change once.
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  Step(2);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step(2);
  EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
  window.reset();
  // Quit is reset once the window is gone, so that a quit request made up to here does not carry
  // over into later tests.
  Application::ResetQuit();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}

}  // namespace
