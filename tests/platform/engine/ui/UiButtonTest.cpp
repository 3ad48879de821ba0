/*
 * Checks how a button turns presses into clicks, using one button in the middle of the canvas and
 * a counter raised by its listener. A press comes either by name through Ui, which acts at once,
 * or from an injected pointer, which is handled when a frame runs. Added probes, overlapping
 * buttons and a label show which object the pointer reaches and what counts as a click.
 */
#include <string>
#include <vector>

#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

// The button is 400 x 150 around the screen point (960, 540), so it covers x 760 to 1160 and y 465
// to 615. The tap positions in the tests rely on these numbers.
class UiButtonTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas_ = &MakeCanvas();
    events_ = &MakeEventSystem();
    play_ = &MakeButton("Play", *canvas_->gameObject(), {0.5f, 0.5f}, {400, 150});
    play_->onClick.AddListener([this] { ++clicks_; });
  }
  Canvas* canvas_ = nullptr;
  EventSystem* events_ = nullptr;
  Button* play_ = nullptr;
  int clicks_ = 0;
};

// The count is read before any frame has run, so the listener must be called inside PressByName()
// itself. The press also selects the button.
TEST_F(UiButtonTest, PressByNameFiresOnceWhenUsable) {
  EXPECT_TRUE(Ui::PressByName("Play"));
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(events_->currentSelectedGameObject(), play_->gameObject());
  Step();
  EXPECT_EQ(clicks_, 1) << "a press is one click, not one per frame";
  EXPECT_FALSE(Ui::PressByName("NoSuchButton"));
}

TEST_F(UiButtonTest, PressByNameRefusedWhenNotUsable) {
  struct Case {
    const char* what;
    // make puts the button in one unusable state and undo takes it out again, so the cases can
    // share one button.
    std::function<void()> make, undo;
  } cases[] = {
      {"not interactable", [&] { play_->interactable = false; }, [&] { play_->interactable = true; }},
      {"object inactive", [&] { play_->gameObject()->SetActive(false); },
       [&] { play_->gameObject()->SetActive(true); }},
      {"parent inactive", [&] { canvas_->gameObject()->SetActive(false); },
       [&] { canvas_->gameObject()->SetActive(true); }},
      {"component disabled", [&] { play_->SetEnabled(false); }, [&] { play_->SetEnabled(true); }},
      {"group not interactable", [&] { canvas_->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
       [&] { Destroy(canvas_->gameObject()->GetComponent<CanvasGroup>()); }},
  };
  for (auto& c : cases) {
    c.make();
    EXPECT_FALSE(Ui::PressByName("Play")) << c.what;
    // The button must refuse a direct Press() as well, not only the lookup by name.
    EXPECT_FALSE(play_->Press()) << c.what;
    EXPECT_EQ(clicks_, 0) << c.what;
    c.undo();
    // Gives the undo a frame to take effect, such as the removal of the destroyed CanvasGroup,
    // before the button has to work again.
    Step();
    EXPECT_TRUE(Ui::PressByName("Play")) << "after undoing: " << c.what;
    // The successful press above raised the count to 1, and the next case expects it to start at
    // 0.
    clicks_ = 0;
  }
}

TEST_F(UiButtonTest, TapClicksOnceAndSelects) {
  Tap({960, 540});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(events_->currentSelectedGameObject(), play_->gameObject());
  // Tapping empty space clears the selection and clicks nothing.
  Tap({100, 100});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
}

TEST_F(UiButtonTest, ReleasingAwayFromTheButtonIsNoClick) {
  auto* probe = play_->gameObject()->AddComponent<uitest::PointerProbe>();
  Down({960, 540});
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_TRUE(play_->isPressed());
  // The point (1500, 900) is well outside the button. A click needs the release to be over the
  // button as well as the press.
  MoveTo({1500, 900});
  Step();
  Up({1500, 900});
  Step();
  EXPECT_EQ(probe->ups, 1) << "the pressed widget always hears the release";
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(play_->isPressed());
}

TEST_F(UiButtonTest, NotInteractableButtonIgnoresTapsButHidesWhatIsBehind) {
  auto& behind = MakeRect("Behind", *canvas_->gameObject(), {0.5f, 0.5f}, {800, 800});
  // The new rect would otherwise be drawn in front of the button and take the tap itself. As first
  // sibling it lies behind, so its probe stays at 0 only if the button still catches the pointer.
  behind.transform().SetAsFirstSibling();
  auto* probe = behind.AddComponent<uitest::PointerProbe>();
  behind.AddComponent<Image>();
  play_->interactable = false;
  Tap({960, 540});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(probe->downs, 0);
}

TEST_F(UiButtonTest, PointerGoesToTheFrontMostWidgetAndBubblesFromLabels) {
  // A second button overlapping the first, drawn later (in front).
  Button& front = MakeButton("Front", *canvas_->gameObject(), {0.5f, 0.5f}, {200, 200}, {150, 0});
  int frontClicks = 0;
  front.onClick.AddListener([&] { ++frontClicks; });
  // A label on the first button catches the pointer for it.
  auto& label = MakeRect("Label", *play_->gameObject(), {0.5f, 0.5f}, {300, 100}, {-40, 0});
  label.AddComponent<Text>("PLAY");
  // x = 1110 lies on both buttons, as Front covers 1010 to 1210 and Play ends at 1160, so the
  // drawing order decides.
  Tap({960 + 150, 540});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(clicks_, 0);
  // x = 860 is left of Front and inside the label, which covers 770 to 1070. The label does not
  // handle clicks, so the hit passes up to its parent.
  Tap({960 - 100, 540});
  EXPECT_EQ(clicks_, 1) << "the label's hit goes to its button";
  front.transform().SetAsFirstSibling();  // now behind
  Tap({960 + 150, 540});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(clicks_, 2);
}

// The button and the probe sit on the same object, and one press must reach both. The pointer id 4
// shows that the id is handed on unchanged.
TEST_F(UiButtonTest, PointerDownAndUpReachEveryComponentOfTheTarget) {
  auto* probe = play_->gameObject()->AddComponent<uitest::PointerProbe>();
  Down({960, 540}, 4);
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->lastPointer, 4);
  EXPECT_EQ(probe->ups, 0);
  Step(3);
  EXPECT_EQ(probe->downs, 1) << "a held finger is one press";
  Up({960, 540}, 4);
  Step();
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiButtonTest, TwoFingersPressTwoButtonsAtOnce) {
  // Anchored to the canvas's lower left corner, so its centre is at the screen point (200, 200),
  // far from Play.
  Button& other = MakeButton("Other", *canvas_->gameObject(), {0, 0}, {200, 200}, {200, 200});
  int otherClicks = 0;
  other.onClick.AddListener([&] { ++otherClicks; });
  Down({960, 540}, 0);
  Down({200, 200}, 1);
  Step();
  EXPECT_TRUE(play_->isPressed());
  EXPECT_TRUE(other.isPressed());
  // Lifting finger 1 clicks its own button and leaves finger 0's press alone; the state is kept
  // per pointer.
  Up({200, 200}, 1);
  Step();
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(play_->isPressed());
  Up({960, 540}, 0);
  Step();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiButtonTest, MouseClickIsATap) {
  Input::InjectMouse({960, 540}, 0, true);
  Step();
  Input::InjectMouse({960, 540}, 0, false);
  Step();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiButtonTest, NoEventSystemNoTapsButPressByNameStillWorks) {
  events_->gameObject()->SetActive(false);
  // The event system stops being current as soon as its object is inactive, without a frame in
  // between.
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap({960, 540});
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(Ui::PressByName("Play"));
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiButtonTest, ListenerThatThrowsIsLoggedAndOthersStillRun) {
  // Sits between the counting listener from SetUp() and the one below, so after reaches 1 only if
  // the call carries on past the exception.
  play_->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
  int after = 0;
  play_->onClick.AddListener([&] { ++after; });
  EXPECT_TRUE(Ui::PressByName("Play"));
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Logged("broken handler"));
}

TEST_F(UiButtonTest, PressedLookShrinksAndDarkensWhileHeldWithoutTouchingTheTransform) {
  auto* image = play_->gameObject()->GetComponent<Image>();
  Down({960, 540});
  // The look changes over several frames, so it needs time to reach pressedScale.
  Step(10);
  EXPECT_NEAR(play_->visualScale(), play_->pressedScale, 1e-4f);
  EXPECT_TRUE(image->statePressed);
  // The small margin lets red stay equal to the image's own colour, while green must really be
  // darker.
  EXPECT_LT(image->DrawColor().r, image->color.r + 1e-6f);
  EXPECT_LT(image->DrawColor().g, image->color.g);
  EXPECT_EQ(play_->transform().localScale, Vector3::one());
  // The hit area does not shrink with the look: the edge still counts.
  Up({960 + 199, 540});
  Step();
  EXPECT_EQ(clicks_, 1);
  Step(10);
  EXPECT_FLOAT_EQ(play_->visualScale(), 1.0f);
  EXPECT_FALSE(image->statePressed);
  play_->interactable = false;
  Step();
  EXPECT_GT(image->stateGrey, 0.0f);
}

TEST_F(UiButtonTest, DisplayedTextByName) {
  auto& label = MakeRect("Caption", *canvas_->gameObject(), {0.5f, 0.5f}, {300, 100});
  label.AddComponent<Text>("HELLO");
  EXPECT_EQ(Ui::DisplayedText("Caption"), std::optional<std::string>("HELLO"));
  label.SetActive(false);
  EXPECT_EQ(Ui::DisplayedText("Caption"), std::optional<std::string>("HELLO")) << "hidden labels still read";
  // An object that shows no text and a name that does not exist both give no value, which differs
  // from an empty string.
  EXPECT_EQ(Ui::DisplayedText("Play"), std::nullopt);
  EXPECT_EQ(Ui::DisplayedText("Nobody"), std::nullopt);
}

}  // namespace
