// The built race and menu on window shapes from 4:3 to 21:9 (and a narrow window): every button and every
// control pad the player can see lies wholly on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/PageHandler.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/input/OverlayHitShape.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "scenes/InGameScene.hpp"
#include "support/RaceSceneFixture.hpp"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// The name becomes the suffix of the test's name, so it has to be unique and made of characters
// that googletest accepts there.
struct ScreenShape {
  const char* name;
  int width, height;
};

// Runs both tests once for each ScreenShape. Boxes are built in window pixels by OnScreen or
// Around, then held against ScreenRect by Within.
class SceneFit : public testsupport::RaceSceneFixture, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override {
    // Read before the base SetUp, because PlatformOptions asks for the size of the case instead.
    savedWidth_ = engine::Application::ScreenWidth();
    savedHeight_ = engine::Application::ScreenHeight();
    RaceSceneFixture::SetUp();
  }
  void TearDown() override {
    RaceSceneFixture::TearDown();
    // The old size returns last, after the fixture has taken down what ran at the size of the
    // case.
    engine::Application::SetScreenSize(savedWidth_, savedHeight_);
  }
  engine::DriverOptions PlatformOptions() const override {
    // Starts from the race fixture's options, so that nothing but the size differs from the other
    // race tests.
    engine::DriverOptions options = RaceSceneFixture::PlatformOptions();
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    return options;
  }

  Rect ScreenRect() const {
    return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  }

  // The box of a widget in screen pixels (the box around its corners).
  static Rect OnScreen(const GameObject& object) {
    engine::Canvas* canvas = engine::Canvas::RootOf(object);
    const auto* rt = object.GetComponent<engine::RectTransform>();
    if (!canvas || !rt) return {};
    // Applied from right to left: from the widget's own space to the canvas, then from the canvas
    // to the screen.
    const engine::Affine2 m = canvas->LocalToScreenMatrix() * engine::Canvas::ToCanvasLocal(object, *canvas);
    const Rect r = rt->rect();
    // All four corners are mapped, since under a rotation any of them can be the outermost.
    return Around({m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                   m.Apply({r.x + r.width, r.y + r.height})});
  }

  // Needs at least one point, because the first one seeds the limits. The points (3, 5) and (1, 9)
  // give x 1, y 5, width 2, height 4.
  static Rect Around(const std::vector<Vector2>& points) {
    float x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (Vector2 p : points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // Every edge may stand out by up to one pixel: on a 1024-wide screen a right edge at 1025 passes
  // and one at 1025.5 fails.
  static bool Within(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1.0f;  // a pixel of rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
  }

  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
  }

  // Every button shown now on a drawn canvas; a button inside a scrolled list only needs its list's window on screen.
  void ExpectButtonsOnScreen(const std::string& where) {
    // Counted so that a page showing no buttons fails instead of passing with nothing checked.
    int seen = 0;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesFrontToBack()) {
      GameObject* root = canvas->gameObject();
      std::vector<engine::Button*> buttons;
      root->GetComponentsInChildren(buttons, false);
      for (engine::Button* button : buttons) {
        const GameObject* shown = button->gameObject();
        // The climb goes on to the root and keeps the last enabled mask it meets, so with nested
        // lists the outermost window is the one measured. Without a mask it stays the button
        // itself.
        for (const GameObject* g = shown; g; g = g->parentObject())
          if (auto* mask = g->GetComponent<engine::RectMask2D>(); mask && mask->enabled()) shown = g;
        if (!shown->activeInHierarchy()) continue;
        ++seen;
        const Rect box = OnScreen(*shown);
        // The message names the measured object first and the button second; the two differ when a
        // mask took the button's place.
        EXPECT_TRUE(Within(box, ScreenRect()))
            << where << ": " << shown->name << " (" << button->gameObject()->name << ") at " << Describe(box);
      }
    }
    EXPECT_GT(seen, 0) << where << ": no buttons shown";
  }

  int savedWidth_ = 0, savedHeight_ = 0;
};

TEST_P(SceneFit, RaceButtonsAndPadsStayOnScreen) {
  Enter(1, 6);
  RunSeconds(7);  // past the countdown, controls up
  ExpectButtonsOnScreen("race");
  int pads = 0;
  for (engine::OverlayHitShape* shape : engine::OverlayHitShape::All()) {
    // Pads that are switched off take no part and do not count towards the minimum below.
    if (!shape->isActiveAndEnabled()) continue;
    engine::Camera* camera = shape->ResolveCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<Vector2> corners;
    // The points lie in the shape's own space, so they go to the world by its transform and then
    // to pixels by the camera it resolves.
    const engine::Affine2 m = shape->transform().LocalToWorld();
    for (Vector2 p : shape->points) {
      const engine::Vector3 s = camera->WorldToScreenPoint({m.Apply(p).x, m.Apply(p).y, 0});
      corners.push_back({s.x, s.y});
    }
    // Around reads the first point, so a shape without points has to stop here.
    ASSERT_FALSE(corners.empty());
    const Rect box = Around(corners);
    EXPECT_TRUE(Within(box, ScreenRect())) << shape->gameObject()->name << " at " << Describe(box);
    ++pads;
  }
  // Keeps the loop from passing when no pads, or just one, are up.
  EXPECT_GE(pads, 2);
}

TEST_P(SceneFit, MenuPagesStayOnScreen) {
  // The menu replaces whatever the race fixture has set up; no race is entered in this test.
  engine_->LoadSceneNow("MainMenu");
  RunSeconds(3);
  ExpectButtonsOnScreen("main menu");
  game::PageHandler* pages = game::PageHandler::_instance.get();
  ASSERT_NE(pages, nullptr);
  struct Page {
    const char* name;
    void (game::PageHandler::*open)();
  };
  // The pages open one after another in the same menu, with nothing closed in between, so each
  // starts from the state the one before it left. A new page goes into this list.
  for (const Page& page :
       {Page{"garage", &game::PageHandler::Open_Upgrade}, Page{"race size", &game::PageHandler::Open_ModeSelectionPage},
        Page{"levels", &game::PageHandler::Open_LevelSelection}, Page{"store", &game::PageHandler::Open_Store},
        Page{"settings", &game::PageHandler::Open_Settings}}) {
    (pages->*page.open)();
    // Gives the page two seconds to settle, so that its resting layout is measured and not a
    // moment on the way there.
    RunSeconds(2);
    ExpectButtonsOnScreen(page.name);
  }
}

// The ratios run from about 0.65 for the narrow window, which is taller than wide, to about 2.33,
// so layouts are tried both narrower and wider than 16:9.
INSTANTIATE_TEST_SUITE_P(Shapes, SceneFit,
                         ::testing::Values(ScreenShape{"FourThree", 1024, 768}, ScreenShape{"SixteenNine", 1280, 720},
                                           ScreenShape{"TwentyOneNine", 2520, 1080},
                                           ScreenShape{"SixteenTen", 1280, 800},
                                           ScreenShape{"NarrowWindow", 700, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
