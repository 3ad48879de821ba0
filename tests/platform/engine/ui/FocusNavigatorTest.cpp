/*
 * Drives a FocusNavigator with injected keys, gamepad input and taps, then checks which widget
 * holds the focus, which buttons were pressed and where the ring lies. Input takes effect when a
 * frame runs, so the helpers inject a change and then call Step(). The button listeners append
 * names to one shared list, which shows both what was pressed and how often. The open page decides
 * which widgets the keys can reach, and tests switch pages by activating, adding or destroying
 * objects.
 */
#include <string>
#include <vector>

#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/engine/ui/Toggle.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

// A page of six buttons in two rows of three (one of them hidden, one disabled) over a back button, a
// pop-up that can cover the page, and the navigator on the canvas.
//
//        A   B(hidden)   C          row at y = +200
//        D   E(disabled) F          row at y = 0
//                Back               y = -300
class FocusNavigatorTest : public uitest::UiFixture {
 protected:
  // B, E and the pop-up are made unusable or inactive before the first frame runs, so a test
  // starts with the main page open and no focus shown.
  void SetUp() override {
    UiFixture::SetUp();
    canvas_ = &MakeCanvas();
    MakeEventSystem();
    page_ = &MakeRect("Page", *canvas_->gameObject(), {0.5f, 0.5f}, {1920, 1080});
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
      // i % 3 - 1 gives -1, 0 or 1, so the columns lie at -500, 0 and 500; F, with i = 5, lands at
      // (500, 0).
      const float x = static_cast<float>(i % 3 - 1) * 500;
      const float y = i < 3 ? 200.0f : 0.0f;
      Button& b = MakeButton(names[i], *page_, {0.5f, 0.5f}, {300, 120}, {x, y});
      b.onClick.AddListener([this, name = std::string(names[i])] { pressed_.push_back(name); });
      buttons_.push_back(&b);
    }
    button("B").gameObject()->SetActive(false);
    button("E").interactable = false;
    back_ = &MakeButton("Back", *page_, {0.5f, 0.5f}, {300, 120}, {0, -300});
    back_->onClick.AddListener([this] { pressed_.push_back("Back"); });

    popup_ = &MakeRect("Popup", *canvas_->gameObject(), {0.5f, 0.5f}, {800, 600});
    MakeButton("Yes", *popup_, {0.5f, 0.5f}, {200, 100}, {-150, 0}).onClick.AddListener([this] {
      pressed_.push_back("Yes");
    });
    MakeButton("No", *popup_, {0.5f, 0.5f}, {200, 100}, {150, 0}).onClick.AddListener([this] {
      pressed_.push_back("No");
    });
    popup_->SetActive(false);

    nav_ = canvas_->gameObject()->AddComponent<FocusNavigator>();
    // The two pages take different kinds of back action: the page names a button for the back key
    // to click, the pop-up a callback that closes it.
    nav_->AddPage(*page_, *back_);
    nav_->AddPage(*popup_, [this] { popup_->SetActive(false); });
    Step();
  }

  // Back is not in buttons_, so a name other than A to F falls through to it. That is how the
  // arrow table can use "Back" like the other names.
  Button& button(const std::string& name) {
    for (Button* b : buttons_)
      if (b->gameObject()->name == name) return *b;
    return *back_;
  }
  // Gives an empty string both when nothing is focused and when the ring is hidden;
  // nav_->focused() tells the two apart.
  std::string Focused() const {
    Selectable* s = nav_->focused();
    return s && nav_->ringShown() ? s->gameObject()->name : "";
  }
  // The release gets a frame of its own, so two calls in a row are two presses and not one held
  // key. The repeat test holds its key by injecting it directly.
  void Key(KeyCode key) {
    Input::InjectKey(key, true);
    Step();
    Input::InjectKey(key, false);
    Step();
  }
  void Pad(GamepadButton b) {
    Input::InjectGamepadButton(b, true);
    Step();
    Input::InjectGamepadButton(b, false);
    Step();
  }

  Canvas* canvas_ = nullptr;
  GameObject* page_ = nullptr;
  GameObject* popup_ = nullptr;
  std::vector<Button*> buttons_;
  Button* back_ = nullptr;
  FocusNavigator* nav_ = nullptr;
  std::vector<std::string> pressed_;
};

TEST_F(FocusNavigatorTest, TheFirstKeyOnlyShowsTheFocusOnThePagesFirstWidget) {
  EXPECT_EQ(Focused(), "") << "no ring before a key is used";
  EXPECT_FALSE(nav_->ScreenLayerVisible());
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "A");
  EXPECT_TRUE(nav_->ScreenLayerVisible());
  // The event system's selection follows the navigator's focus.
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), button("A").gameObject());

  // A chosen first widget wins over the hierarchy's first.
  nav_->OnDisable();
  // Disabling dropped the shown focus, so the Enter below counts as a first key again. With A
  // still focused it would press A.
  nav_->SetFirstFocus(*page_, button("F"));
  Key(KeyCode::Return);
  EXPECT_EQ(Focused(), "F");
  EXPECT_TRUE(pressed_.empty()) << "Enter without a focus shows it and presses nothing";
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestUsableWidgetAndStopAtTheEdge) {
  struct Case {
    const char* from;
    KeyCode key;
    const char* to;
  };
  // E would be straight above Back, but it is disabled. That leaves D and F, both 300 up and 500
  // to the side, hence the tie in the Back row.
  const Case cases[] = {
      {"A", KeyCode::RightArrow, "C"},  // over the hidden B
      {"D", KeyCode::RightArrow, "F"},  // over the disabled E
      {"A", KeyCode::DownArrow, "D"},  {"F", KeyCode::UpArrow, "C"},         {"D", KeyCode::DownArrow, "Back"},
      {"Back", KeyCode::UpArrow, "D"},  // the nearer of D and F straight above: same distance, D first
      {"A", KeyCode::LeftArrow, "A"},   // the edge: the focus stays
      {"A", KeyCode::UpArrow, "A"},    {"Back", KeyCode::DownArrow, "Back"}, {"C", KeyCode::RightArrow, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::string(KeyCodeName(c.key)));
    // The focus is placed anew for each row, so no case depends on where the one before it ended.
    ASSERT_TRUE(nav_->Focus(button(c.from)));
    Key(c.key);
    EXPECT_EQ(Focused(), c.to);
  }
}

TEST_F(FocusNavigatorTest, TabWalksThePageInOrderAndWrapsBothWays) {
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "A");
  std::vector<std::string> forward;
  // The Tab above only showed the focus on A, so these five moves pass C, D, F and Back and wrap
  // to A, skipping B and E.
  for (int i = 0; i < 5; ++i) {
    Key(KeyCode::Tab);
    forward.push_back(Focused());
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"C", "D", "F", "Back", "A"}));

  // Key() releases just the key it is given, so Shift stays down over both Tabs. The focus is on A
  // here, so the first step back wraps to Back.
  Input::InjectKey(KeyCode::LeftShift, true);
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Back");
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "F");
  Input::InjectKey(KeyCode::LeftShift, false);
  Step();
}

TEST_F(FocusNavigatorTest, AWidgetThatStopsBeingUsableHandsTheFocusBack) {
  // Four ways to make C unusable: inactive, not interactable, faded out by a group, and scaled to
  // nothing. Each must send the focus to A, the page's first widget.
  for (auto hide : std::vector<std::function<void()>>{
           [&] { button("C").gameObject()->SetActive(false); },
           [&] { button("C").interactable = false; },
           [&] { button("C").gameObject()->AddComponent<CanvasGroup>()->alpha = 0; },
           [&] {
             button("C").gameObject()->transform().localScale = {0, 0, 1};
           },
       }) {
    ASSERT_TRUE(nav_->Focus(button("C")));
    hide();
    Step();
    EXPECT_EQ(Focused(), "A");
    EXPECT_FALSE(nav_->Focus(button("C"))) << "cannot take the focus while unusable";
    // Undoes all four changes whichever one was made. The group has to be gone before the next
    // round, or C would stay unusable through its zero alpha and the scale case would prove
    // nothing.
    button("C").gameObject()->SetActive(true);
    button("C").interactable = true;
    button("C").gameObject()->transform().localScale = {1, 1, 1};
    if (auto* group = button("C").gameObject()->GetComponent<CanvasGroup>()) Destroy(group);
    Step();
  }
}

// Focus() shows the ring at once, so even the first Enter presses D instead of only revealing the
// focus.
TEST_F(FocusNavigatorTest, EnterAndGamepadAPressTheFocusedWidgetOnce) {
  nav_->Focus(button("D"));
  Key(KeyCode::Return);
  Key(KeyCode::KeypadEnter);
  Pad(GamepadButton::A);
  EXPECT_EQ(pressed_, (std::vector<std::string>{"D", "D", "D"}));

  // Toggles take the focus and flip when pressed.
  auto* toggle = MakeRect("Sound", *page_, {0.5f, 0.5f}, {200, 100}, {0, -450}).AddComponent<Toggle>();
  toggle->gameObject()->AddComponent<Image>();
  Step();
  // The toggle was created after AddPage(), so the navigator must find a page's widgets as they
  // are now, not as they were when the page was added.
  ASSERT_TRUE(nav_->Focus(*toggle));
  const bool before = toggle->isOn();
  Key(KeyCode::Return);
  EXPECT_NE(toggle->isOn(), before);
}

TEST_F(FocusNavigatorTest, TheBackKeyIsThePagesBackButton) {
  Key(KeyCode::Escape);
  Pad(GamepadButton::B);
  EXPECT_EQ(pressed_, (std::vector<std::string>{"Back", "Back"})) << "works without a focus shown";

  // The count stays at 2 from the presses above, and Back() reports false because nothing was
  // done.
  back_->interactable = false;
  Key(KeyCode::Escape);
  EXPECT_EQ(pressed_.size(), 2u) << "a back button that cannot be pressed is not pressed by the key";
  EXPECT_FALSE(nav_->Back());
}

TEST_F(FocusNavigatorTest, AnOpenPopUpHoldsTheFocusAndItsBackActionUntilItCloses) {
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "A");
  // Activating the pop-up is enough: the navigator notices it on the next frame and moves the
  // focus to its first widget.
  popup_->SetActive(true);
  Step();
  EXPECT_EQ(nav_->OpenPage(), popup_);
  EXPECT_EQ(Focused(), "Yes");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "No");
  // Yes and No are the pop-up's two widgets, so Tab from No wraps to Yes and does not leave for
  // the page behind.
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Yes") << "the page's buttons are out of reach";
  EXPECT_FALSE(nav_->Focus(button("A")));

  Key(KeyCode::Escape);
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_TRUE(pressed_.empty()) << "the pop-up's back action, not the page's back button";
  EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusNavigatorTest, WithoutAShowingPageTheWholeCanvasIsNavigatedAndBackDoesNothing) {
  page_->SetActive(false);
  popup_->SetActive(false);
  Button& loose = MakeButton("Loose", *canvas_->gameObject(), {0.5f, 0.5f}, {200, 100}, {0, 400});
  Step();
  // With both pages hidden the canvas object itself stands in as the open page, and it has no back
  // action.
  EXPECT_EQ(nav_->OpenPage(), canvas_->gameObject());
  Key(KeyCode::DownArrow);
  EXPECT_EQ(nav_->focused(), &loose);
  EXPECT_FALSE(nav_->Back());
}

TEST_F(FocusNavigatorTest, AHeldDirectionRepeatsAfterADelayAndTheStickMovesLikeTheArrows) {
  // A row of five buttons below everything else.
  GameObject& row = MakeRect("Row", *canvas_->gameObject(), {0.5f, 0.5f}, {1920, 200}, {0, -480});
  for (int i = 0; i < 5; ++i)
    MakeButton("R" + std::to_string(i), row, {0.5f, 0.5f}, {150, 100}, {static_cast<float>(i - 2) * 300, 0});
  // The main page is still showing, yet the row added after it becomes the open page, so the first
  // Tab lands on R0.
  nav_->AddPage(row);
  Step();
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "R0");

  Input::InjectKey(KeyCode::RightArrow, true);
  Step();
  EXPECT_EQ(Focused(), "R1");
  // Stops 0.05 s short of the delay. The next 0.1 s ends 0.05 s past it, enough for one repeat,
  // and a further interval brings one more.
  RunSeconds(nav_->repeatDelay - 0.05);
  EXPECT_EQ(Focused(), "R1") << "no repeat before the delay";
  RunSeconds(0.1);
  EXPECT_EQ(Focused(), "R2");
  RunSeconds(nav_->repeatInterval);
  EXPECT_EQ(Focused(), "R3");
  Input::InjectKey(KeyCode::RightArrow, false);
  Step(60);
  EXPECT_EQ(Focused(), "R3");

  Input::InjectGamepadAxis(GamepadAxis::LeftX, -0.3f);
  Step(30);
  EXPECT_EQ(Focused(), "R3") << "inside the dead zone";
  Input::InjectGamepadAxis(GamepadAxis::LeftX, -0.9f);
  Step();
  EXPECT_EQ(Focused(), "R2");
  // The stick returns to the centre before the D-pad is used, so a held stick cannot add a move of
  // its own.
  Input::InjectGamepadAxis(GamepadAxis::LeftX, 0);
  Step();
  Pad(GamepadButton::DpadLeft);
  EXPECT_EQ(Focused(), "R1");
}

TEST_F(FocusNavigatorTest, APointerHidesTheRingAndTypingKeepsTheKeys) {
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "A");
  // The point is clear of the buttons (A spans x 310 to 610 and y 680 to 800), so the tap hides
  // the ring without pressing one.
  Tap({100, 1000});
  EXPECT_EQ(Focused(), "") << "touch players see no ring";
  EXPECT_FALSE(nav_->ScreenLayerVisible());
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "A") << "the next key brings it back where the page starts";

  // Without text input, Tab would move the focus and Escape would press Back; both must stay with
  // the text being typed.
  Input::StartTextInput();
  Key(KeyCode::Tab);
  Key(KeyCode::Escape);
  EXPECT_EQ(Focused(), "A");
  EXPECT_TRUE(pressed_.empty());
  Input::StopTextInput();
}

TEST_F(FocusNavigatorTest, TheRingSurroundsTheFocusedWidgetWithItsPadding) {
  Vector2 corners[4];
  // No focus is shown yet, so there is no ring to measure.
  EXPECT_FALSE(nav_->RingCorners(corners));
  nav_->Focus(button("A"));  // 300 x 120 centred at (960 - 500, 540 + 200) on a 1920 x 1080 screen
  ASSERT_TRUE(nav_->RingCorners(corners));
  const float pad = nav_->ringPadding;
  // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards: A reaches
  // from (310, 680) to (610, 800) before padding.
  EXPECT_NEAR(corners[0].x, 460 - 150 - pad, 0.01f);
  EXPECT_NEAR(corners[0].y, 740 - 60 - pad, 0.01f);
  EXPECT_NEAR(corners[2].x, 460 + 150 + pad, 0.01f);
  EXPECT_NEAR(corners[2].y, 740 + 60 + pad, 0.01f);

  // On a screen half the size the canvas scales by one half, the padding with it.
  Application::SetScreenSize(960, 540);
  Step();
  ASSERT_TRUE(nav_->RingCorners(corners));
  EXPECT_NEAR(corners[0].x, (460 - 150 - pad) / 2, 0.01f);
  EXPECT_NEAR(corners[2].y, (740 + 60 + pad) / 2, 0.01f);
}

TEST_F(FocusNavigatorTest, DestroyedPagesAndWidgetsLeaveNothingDangling) {
  nav_->Focus(button("A"));
  // Destroys A and the back button along with the page, so the navigator must forget the focus,
  // the page and its back action. The fixture's own pointers to them must not be used from here
  // on.
  Destroy(page_);
  Step();
  EXPECT_EQ(nav_->focused(), nullptr);
  Key(KeyCode::Escape);
  Key(KeyCode::Tab);
  EXPECT_EQ(nav_->OpenPage(), canvas_->gameObject());
  EXPECT_TRUE(pressed_.empty());
}

}  // namespace
