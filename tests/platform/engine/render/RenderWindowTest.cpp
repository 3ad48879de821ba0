/*
 * Runs a window and its renderer on SDL's dummy driver and checks how they work with the engine:
 * stepping polls events and draws, listeners hear events, a close request sets the quit flag, and
 * screenshots and full screen work. The fixture creates the window, then the renderer on it, and
 * releases them in the opposite order. If either cannot be created, the test is skipped.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/Application.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/render/Window.hpp"
#include "platform/engine/render/RenderTestSupport.hpp"

using namespace engine;

namespace {

// A real window on SDL's dummy video driver: no display needed, but the whole windowed path runs.
class RenderWindow : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Has to be set before the window is created, because SDL picks its driver when its video part
    // starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    try {
      window_ = std::make_unique<Window>(WindowSettings{"Dirtline", 640, 360, false, true});
      renderer_ = std::make_unique<Renderer>(*window_);
    } catch (const std::exception& e) {
      // The body is skipped but TearDown still runs, possibly with one or both pointers null,
      // which reset accepts.
      GTEST_SKIP() << "no window here: " << e.what();
    }
  }
  void TearDown() override {
    // The renderer was built on the window, so it goes first.
    renderer_.reset();
    window_.reset();
    // The quit request is kept in Application rather than in the window, so it would carry over
    // into the next test.
    Application::ResetQuit();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    EngineFixture::TearDown();
  }
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(RenderWindow, TheWindowAndRendererJoinTheEngineAndLeaveIt) {
  // Joined at creation: a frame polls the window and draws.
  Step();
  EXPECT_EQ(renderer_->framesRendered(), 1u);
  renderer_.reset();
  window_.reset();
  // A frame with both gone: an entry still pointing at either would be used here.
  Step();  // nothing left behind in the engine's module list
  SUCCEED();
}

TEST_F(RenderWindow, EventsReachListenersAndACloseRequestQuits) {
  Window& window = *window_;
  EXPECT_EQ(Window::TryGet(), &window);
  EXPECT_EQ(Application::ScreenWidth(), 640);
  EXPECT_EQ(Application::ScreenHeight(), 360);
  std::vector<Uint32> seen;
  auto id = window.AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  // SDL copies the event into its queue, so the same variable can be pushed again below.
  SDL_PushEvent(&user);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Step();
  // Looks for the event instead of comparing the whole list, as the driver may post events of its
  // own.
  EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32{SDL_USEREVENT}), seen.end());
  EXPECT_TRUE(Application::QuitRequested());
  window.RemoveEventListener(id);
  seen.clear();
  SDL_PushEvent(&user);
  Step();
  EXPECT_TRUE(seen.empty());
}

TEST_F(RenderWindow, AListenerMayRemoveItselfWhileEventsAreHandedOut) {
  Window& window = *window_;
  int calls = 0;
  // Declared before the listener, which captures it by reference and sees the value assigned when
  // AddEventListener returns.
  Window::ListenerId id = 0;
  id = window.AddEventListener([&](const SDL_Event&) {
    ++calls;
    window.RemoveEventListener(id);
  });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  SDL_PushEvent(&user);
  // Both events are handed out in this step. The first call removes the listener, so the second
  // event must not reach it.
  Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(RenderWindow, TheWindowRendersEveryFrameAndTakesScreenshots) {
  Renderer& r = *renderer_;
  EXPECT_FALSE(r.headless());
  EXPECT_TRUE(r.renderEveryFrame);
  auto& obj = scene().CreateObject("Main Camera");
  obj.tag = "MainCamera";
  // The scene holds nothing but the camera, so its background colour is what every pixel should
  // show.
  obj.AddComponent<Camera>()->backgroundColor = Color::Hex(0x2D9CDB);
  Step(2);
  EXPECT_EQ(r.framesRendered(), 2u);
  EXPECT_TRUE(rendertest::PixelIs(r, 10, 10, Color::Hex(0x2D9CDB)));
  auto file = std::filesystem::path(::testing::TempDir()) / "render_window.png";
  EXPECT_TRUE(renderer_->SaveScreenshot(file.string()));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(RenderWindow, FullScreenRequestsGoThroughTheWindow) {
  // Asks through Application, not the window, to check that the request is passed on and the
  // outcome is reported back.
  Application::SetFullScreen(true);
  // The dummy driver may refuse; either way the recorded state matches the window's.
  EXPECT_EQ(Application::FullScreen(), window_->fullScreen());
  Application::SetFullScreen(false);
  EXPECT_FALSE(window_->fullScreen());
}

}  // namespace
