// The real window on SDL's dummy video driver: where it opens, what it keeps in its place file and the
// full-screen keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/render/Window.hpp"
#include "platform/engine/render/WindowPlacement.hpp"
#include "support/EngineFixture.hpp"
#include "support/RunBinary.hpp"

using namespace engine;

namespace {

// Each test gets its own temporary directory for the place file, so nothing carries over between
// tests or touches a real one. Windows are opened by the tests themselves, since some must prepare
// the file first or open a second time.
class WindowPlaceTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    dir_ = testsupport::MakeTempDir("window-place");
    file_ = (std::filesystem::path(dir_) / "window.json").string();
    // Full-screen state lives in Application and outlasts the window, so it is saved here and put
    // back in TearDown.
    wasFull_ = Application::FullScreen();
  }
  void TearDown() override {
    // Closing writes the place file, so the window must go before its directory is removed.
    window_.reset();
    Application::SetFullScreenState(wasFull_);
    Application::ResetQuit();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    std::error_code ec;
    // The error_code form reports failure without throwing, so the engine's own teardown still
    // runs.
    std::filesystem::remove_all(dir_, ec);
    EngineFixture::TearDown();
  }

  // Returns false when the window cannot be created, which lets a test skip. Reset window_ before
  // opening again: the new window is built before the old one is released, so it would read the
  // file before the old one had written it.
  bool Open() {
    WindowSettings settings;
    settings.placeFile = file_;
    try {
      window_ = std::make_unique<Window>(settings);
    } catch (const std::exception& e) {
      return false;
    }
    return true;
  }

  // Gives an empty string if the file does not exist.
  std::string FileText() const {
    std::ifstream in(file_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Only queues the event; nothing reacts until the window polls.
  static void PushKey(SDL_Keycode key, Uint16 mod, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  std::string dir_, file_;
  std::unique_ptr<Window> window_;
  bool wasFull_ = false;
};

TEST_F(WindowPlaceTest, FirstWindowFitsTheDesktopAndLaterRunsReopenWhereItWasLeft) {
  if (!Open()) GTEST_SKIP() << "no window here";
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  // Works out the expected size from the same display bounds, so the test does not depend on the
  // desktop's size.
  const PixelBox fitted = FitFirstWindow({usable.x, usable.y, usable.w, usable.h});
  EXPECT_EQ(window_->place().rect.width, fitted.width);
  EXPECT_EQ(window_->place().rect.height, fitted.height);
  EXPECT_EQ(Application::ScreenWidth(), window_->drawableWidth());

  std::string why;
  ASSERT_TRUE(window_->Resize(400, 300, &why)) << why;
  EXPECT_EQ(Application::ScreenWidth(), 400);
  EXPECT_EQ(Application::ScreenHeight(), 300);
  // Copied now, because the window is gone by the time the file and the reopened window are
  // compared with it.
  const WindowPlace left = window_->place();
  EXPECT_EQ(left.rect.width, 400);
  window_.reset();  // closing writes the place
  // An unreadable file parses to an empty result, which does not equal a place, so this also
  // checks that parsing worked.
  ASSERT_EQ(ParseWindowPlace(FileText()), left);

  ASSERT_TRUE(Open());
  EXPECT_EQ(window_->place(), left);
  EXPECT_EQ(Application::ScreenWidth(), 400);
}

// The file has a negative width and lacks other fields. It is written through a temporary stream,
// which closes it before the window reads it.
TEST_F(WindowPlaceTest, AnUnreadablePlaceFileFitsTheWindowAgain) {
  { std::ofstream(file_) << "{\"x\": 1, \"width\": -5}"; }
  if (!Open()) GTEST_SKIP() << "no window here";
  EXPECT_GT(window_->place().rect.width, 0);
  // Checks for 16:9 in whole numbers, avoiding division: 1280 x 720 gives 11520 on both sides.
  EXPECT_EQ(window_->place().rect.width * 9, window_->place().rect.height * 16);
  EXPECT_TRUE(Logged("is not readable"));
}

// F11 and Alt+Enter switch full screen and never reach the game; Enter alone does.
TEST_F(WindowPlaceTest, FullScreenKeysSwitchAndAreKeptFromTheGame) {
  if (!Open()) GTEST_SKIP() << "no window here";
  std::vector<SDL_Keycode> heard;
  // Records presses and releases alike, so a release that slips through without its press is
  // noticed too.
  window_->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) heard.push_back(e.key.keysym.sym);
  });
  const bool before = window_->fullScreen();
  PushKey(SDLK_F11, KMOD_NONE);
  PushKey(SDLK_F11, KMOD_NONE, SDL_KEYUP);
  window_->PollEvents();
  // Compared with the earlier state, not with true, so the test works whichever way the window
  // opened.
  EXPECT_NE(window_->fullScreen(), before);
  EXPECT_EQ(Application::FullScreen(), window_->fullScreen());
  EXPECT_EQ(window_->place().fullScreen, window_->fullScreen());
  PushKey(SDLK_RETURN, KMOD_LALT);
  window_->PollEvents();
  EXPECT_EQ(window_->fullScreen(), before);
  PushKey(SDLK_RETURN, KMOD_NONE);
  window_->PollEvents();
  EXPECT_EQ(window_->fullScreen(), before);
  // Of the four events pushed, just the plain Enter arrives: F11's press and release and the
  // Alt+Enter press are held back.
  EXPECT_EQ(heard, std::vector<SDL_Keycode>{SDLK_RETURN});
}

TEST_F(WindowPlaceTest, FullScreenIsKeptAndTheWindowedPlaceWithIt) {
  if (!Open()) GTEST_SKIP() << "no window here";
  std::string why;
  // Sets a recognisable windowed size before going full screen; it must come back from the file
  // below.
  ASSERT_TRUE(window_->Resize(480, 270, &why)) << why;
  Application::SetFullScreen(true);
  if (!window_->fullScreen()) GTEST_SKIP() << "no full screen on this video driver";
  // Resizing is refused while full screen, which also keeps 200 x 200 from replacing the
  // remembered 480 x 270.
  EXPECT_FALSE(window_->Resize(200, 200, &why));
  window_.reset();
  const auto kept = ParseWindowPlace(FileText());
  // Stops here if the file did not parse, as the next lines read through the result.
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->fullScreen);
  EXPECT_EQ(kept->rect.width, 480);
  EXPECT_EQ(kept->rect.height, 270);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(window_->fullScreen());
  EXPECT_TRUE(Application::FullScreen());
}

}  // namespace
