/*
 * Checks toggles, dropdowns, input fields and scroll lists on a shared canvas with an event
 * system. The base fixture builds these two, and the dropdown and input field fixtures extend it
 * with a ready widget whose listeners record each notice in a vector. Tests change a control by
 * code, by name or by injected input, then compare its value, its displayed text and the recorded
 * notices. Changes made by code show at once, while typed text and drags need a frame.
 */
#include <string>
#include <vector>

#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/ScrollRect.hpp"
#include "platform/engine/ui/Toggle.hpp"
#include "platform/engine/ui/ToggleGroup.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

class UiControlsTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas_ = &MakeCanvas();
    events_ = &MakeEventSystem();
  }
  Toggle& MakeToggle(const std::string& name, Vector2 position) {
    auto& g = MakeRect(name, *canvas_->gameObject(), {0.5f, 0.5f}, {100, 100}, position);
    g.AddComponent<Image>();
    auto& check = MakeRect(name + "Check", g, {0.5f, 0.5f}, {60, 60});
    auto* mark = check.AddComponent<Image>(Color::Hex(0x2D9CDB));
    // The mark lies over the middle of the box. Not being a raycast target, it lets a tap there go
    // to the toggle's own image.
    mark->raycastTarget = false;
    auto* t = g.AddComponent<Toggle>();
    t->graphic = mark;
    // Runs after graphic is assigned, so the mark is hidden from the start to match the off state.
    t->SetIsOnWithoutNotify(false);
    return *t;
  }
  Canvas* canvas_ = nullptr;
  EventSystem* events_ = nullptr;
};

TEST_F(UiControlsTest, ToggleFlipsAndNotifiesOnlyOnChange) {
  Toggle& t = MakeToggle("Music", {0, 0});
  std::vector<bool> seen;
  t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(t.graphic->enabled());
  EXPECT_TRUE(Ui::PressByName("Music"));
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(t.graphic->enabled());
  // The tap lands on the toggle at the screen centre and turns it off again; with the press by
  // name that makes the two notices expected below.
  Tap({960, 540});
  EXPECT_FALSE(t.isOn());
  t.SetIsOn(false);  // no change, no notice
  t.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t.isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  t.interactable = false;
  EXPECT_FALSE(Ui::PressByName("Music"));
  EXPECT_TRUE(t.isOn());
}

TEST_F(UiControlsTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = canvas_->gameObject()->AddComponent<ToggleGroup>();
  Toggle& en = MakeToggle("English", {-200, 0});
  Toggle& fr = MakeToggle("French", {0, 0});
  Toggle& es = MakeToggle("Spanish", {200, 0});
  for (Toggle* t : {&en, &fr, &es}) t->SetGroup(group);
  std::vector<std::string> log;
  // The listeners join after the toggles have entered the group, so the log holds just the changes
  // made from here on.
  for (Toggle* t : {&en, &fr, &es})
    t->onValueChanged.AddListener([&log, t](bool on) { log.push_back(t->name() + (on ? " on" : " off")); });
  en.SetIsOn(true);
  // Turning French on switches English off first, so the log has "English off" before "French on".
  fr.SetIsOn(true);
  EXPECT_FALSE(en.isOn());
  EXPECT_TRUE(fr.isOn());
  EXPECT_EQ(log, (std::vector<std::string>{"English on", "English off", "French on"}));
  // Clicking the one that is on leaves it on.
  EXPECT_TRUE(Ui::PressByName("French"));
  // The group does not allow switching off yet, so a press on its active toggle is accepted but
  // changes nothing.
  EXPECT_TRUE(fr.isOn());
  Tap({960 + 200, 540});
  EXPECT_TRUE(es.isOn());
  EXPECT_FALSE(fr.isOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{&es});
  // From here on the group may be empty, and pressing the active toggle turns it off.
  group->allowSwitchOff = true;
  EXPECT_TRUE(Ui::PressByName("Spanish"));
  EXPECT_FALSE(group->AnyTogglesOn());
  es.SetIsOn(true);
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
  // SetAllTogglesOff() must leave the setting as it found it.
  EXPECT_TRUE(group->allowSwitchOff);
}

// Adds a dropdown with three options whose caption is the "Label" text. The value listener is
// attached after the options, so values_ records only what a test changes.
class UiDropdownTest : public UiControlsTest {
 protected:
  void SetUp() override {
    UiControlsTest::SetUp();
    auto& g = MakeRect("LanguageDropdown", *canvas_->gameObject(), {0.5f, 0.5f}, {500, 100}, {0, 200});
    g.AddComponent<Image>();
    auto& caption = MakeRect("Label", g, {0.5f, 0.5f}, {460, 90});
    caption.AddComponent<Text>();
    dropdown_ = g.AddComponent<Dropdown>();
    dropdown_->captionText = caption.GetComponent<Text>();
    dropdown_->AddOptions(std::vector<std::string>{"English", "Français", "Español"});
    dropdown_->onValueChanged.AddListener([this](int v) { values_.push_back(v); });
  }
  Dropdown* dropdown_ = nullptr;
  std::vector<int> values_;
};

TEST_F(UiDropdownTest, ValueNotifiesAndShowsCaption) {
  EXPECT_EQ(dropdown_->value(), 0);
  EXPECT_EQ(Ui::DisplayedText("Label"), std::optional<std::string>("English"));
  // Updates the caption like SetValue() does but leaves values_ empty.
  dropdown_->SetValueWithoutNotify(2);
  EXPECT_EQ(dropdown_->value(), 2);
  EXPECT_EQ(Ui::DisplayedText("Label"), std::optional<std::string>("Español"));
  EXPECT_TRUE(values_.empty());
  dropdown_->SetValue(1);
  dropdown_->SetValue(1);
  // The second SetValue(1) changes nothing and so sends no notice.
  EXPECT_EQ(values_, std::vector<int>{1});
  // With three options the indices run from 0 to 2, so 99 becomes 2 and -5 becomes 0. Without
  // options the value is -1 and the caption is empty.
  dropdown_->SetValue(99);  // held within the options
  EXPECT_EQ(dropdown_->value(), 2);
  dropdown_->SetValue(-5);
  EXPECT_EQ(dropdown_->value(), 0);
  dropdown_->ClearOptions();
  EXPECT_EQ(dropdown_->value(), -1);
  EXPECT_EQ(Ui::DisplayedText("Label"), std::optional<std::string>(""));
}

TEST_F(UiDropdownTest, ListOpensWithNamedItemsAndPicksOne) {
  EXPECT_TRUE(Ui::PressByName("LanguageDropdown"));
  ASSERT_TRUE(dropdown_->IsExpanded());
  Step();
  // List items are named by index and text, which lets a test or a press by name find one.
  ASSERT_NE(GameObject::Find("Item 2: Español"), nullptr);
  EXPECT_TRUE(Ui::PressByName("Item 2: Español"));
  EXPECT_EQ(dropdown_->value(), 2);
  EXPECT_EQ(values_, std::vector<int>{2});
  // The list's objects are looked for after a frame, when the closed list is gone from the scene.
  Step();
  EXPECT_FALSE(dropdown_->IsExpanded());
  EXPECT_EQ(GameObject::Find("Item 2: Español"), nullptr);
  EXPECT_EQ(Ui::DisplayedText("Label"), std::optional<std::string>("Español"));
}

TEST_F(UiDropdownTest, ListItemsAreTappableBelowTheWidgetAndATapBesideClosesIt) {
  Tap({960, 540 + 200});
  ASSERT_TRUE(dropdown_->IsExpanded());
  GameObject* item = GameObject::Find("Item 1: Français");
  ASSERT_NE(item, nullptr);
  // The position is taken before the tap, since picking the item closes the list.
  Vector2 at = item->GetComponent<RectTransform>()->ScreenCenter();
  // The widget is 100 high around y = 740, so its lower edge is at 690.
  EXPECT_LT(at.y, 540 + 200 - 50) << "the list opens below the widget";
  Tap(at);
  EXPECT_EQ(dropdown_->value(), 1);
  EXPECT_FALSE(dropdown_->IsExpanded());
  Step();
  Tap({960, 540 + 200});
  ASSERT_TRUE(dropdown_->IsExpanded());
  Tap({100, 1000});  // beside the list
  EXPECT_FALSE(dropdown_->IsExpanded());
  EXPECT_EQ(dropdown_->value(), 1);
  EXPECT_EQ(values_, std::vector<int>{1});
}

TEST_F(UiDropdownTest, ListOpensUpwardsWithoutRoomBelowAndScrollsWhenLong) {
  auto* rt = dropdown_->gameObject()->GetComponent<RectTransform>();
  // Moves the widget's centre to y = 90, which leaves 40 pixels between its lower edge and the
  // bottom of the screen.
  rt->anchoredPosition = {0, -450};
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("Option " + std::to_string(i));
  // The new options follow the three from SetUp(), so "Option n" has index n + 3: "Item 22" shows
  // "Option 19".
  dropdown_->AddOptions(many);
  dropdown_->SetValueWithoutNotify(20);
  dropdown_->Show();
  Step();
  GameObject* list = dropdown_->list();
  ASSERT_NE(list, nullptr);
  auto* lrt = list->GetComponent<RectTransform>();
  Vector2 corners[4];
  lrt->GetScreenCorners(corners);
  // The widget's upper edge is at 540 - 450 + 50 = 140, and the list's lower edge must lie above
  // it.
  EXPECT_GT(corners[0].y, 540 - 450 + 50) << "opened above";
  EXPECT_LE(corners[1].y, 1080.0f);
  EXPECT_NE(list->GetComponent<ScrollRect>(), nullptr);
  // The chosen item is scrolled into view.
  GameObject* chosen = GameObject::Find("Item 22: Option 19");
  ASSERT_NE(chosen, nullptr);
  Vector2 c = chosen->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_GT(c.y, corners[0].y);
  EXPECT_LT(c.y, corners[1].y);
}

// The list and its blocker must go with the widget; otherwise they would stay on screen with
// nothing to close them.
TEST_F(UiDropdownTest, HidingTheWidgetClosesItsList) {
  dropdown_->Show();
  Step();
  dropdown_->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
  EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
}

// Adds a focusable field with a text, a placeholder and two listeners: changes_ collects the text
// after each change, ends_ the text when an edit ends.
class UiInputFieldTest : public UiControlsTest {
 protected:
  void SetUp() override {
    UiControlsTest::SetUp();
    auto& g = MakeRect("NameField", *canvas_->gameObject(), {0.5f, 0.5f}, {600, 110});
    g.AddComponent<Image>();
    auto& text = MakeRect("Text", g, {0.5f, 0.5f}, {560, 100});
    text.AddComponent<Text>()->alignment = TextAnchor::MiddleLeft;
    auto& hint = MakeRect("Placeholder", g, {0.5f, 0.5f}, {560, 100});
    hint.AddComponent<Text>("Enter name");
    field_ = g.AddComponent<InputField>();
    field_->textComponent = text.GetComponent<Text>();
    field_->placeholder = hint.GetComponent<Text>();
    field_->onValueChanged.AddListener([this](const std::string& s) { changes_.push_back(s); });
    field_->onEndEdit.AddListener([this](const std::string& s) { ends_.push_back(s); });
    Step();
  }
  InputField* field_ = nullptr;
  std::vector<std::string> changes_, ends_;
};

TEST_F(UiInputFieldTest, TypingIntoTheFocusedField) {
  // Text typed without a focus is dropped and not kept for later: after focusing, the field holds
  // "Rider" and not "RiRider".
  Input::InjectText("Ri");  // not focused: ignored
  Step();
  EXPECT_EQ(field_->text(), "");
  EXPECT_TRUE(Ui::PressByName("NameField"));
  EXPECT_TRUE(field_->isFocused());
  EXPECT_TRUE(Input::textInputActive());
  Input::InjectText("Rid");
  Input::InjectText("er");
  Step();
  EXPECT_EQ(field_->text(), "Rider");
  // There is one notice per character, even though the text came in two pieces and was handled in
  // one frame.
  EXPECT_EQ(changes_, (std::vector<std::string>{"R", "Ri", "Rid", "Ride", "Rider"}));
  EXPECT_EQ(Ui::DisplayedText("NameField"), std::optional<std::string>("Rider"));
  EXPECT_EQ(field_->textComponent->text, "Rider");
  EXPECT_FALSE(field_->placeholder->enabled());
  // Press and release fall in the same frame, and the key must still delete exactly one character.
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectKey(KeyCode::Backspace, false);
  Step(2);
  EXPECT_EQ(field_->text(), "Ride");
  Input::InjectKey(KeyCode::Return, true);
  Step();
  EXPECT_FALSE(field_->isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(ends_, std::vector<std::string>{"Ride"});
  Input::InjectText("x");
  Step();
  EXPECT_EQ(field_->text(), "Ride");
}

TEST_F(UiInputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field_->characterLimit = 5;
  field_->ActivateInputField();
  Input::InjectText("Zoë Kowalski");
  Step();
  // These are five characters but six bytes, because ë takes two bytes in UTF-8. The rest of the
  // name is cut off.
  EXPECT_EQ(field_->text(), "Zoë K");
  // The two backspaces remove "K" and the space, which leaves "Zoë" and room for the é.
  Input::InjectText("\b\bé");
  Step();
  EXPECT_EQ(field_->text(), "Zoëé");
  // Text set by code is cut to the limit too.
  field_->SetText("abcdefgh");
  EXPECT_EQ(field_->text(), "abcde");
  field_->SetTextWithoutNotify("");
  Input::InjectText("日本語のなまえ");
  Step();
  EXPECT_EQ(field_->text(), "日本語のな");
}

// Each row types the same kind of mix and lists what survives. For integers a minus counts only at
// the start, so "-12a-3.4" keeps "-1234"; for decimals the second point is dropped. Alphanumeric
// drops even é, and names lose the leading space, the doubled space and the digit.
TEST_F(UiInputFieldTest, ContentTypesFilterWhatIsTyped) {
  struct Case {
    InputContentType type;
    const char* typed;
    const char* kept;
  } cases[] = {
      {InputContentType::Standard, "a1 -.!", "a1 -.!"},
      {InputContentType::IntegerNumber, "-12a-3.4", "-1234"},
      {InputContentType::DecimalNumber, "-1.5.2x", "-1.52"},
      {InputContentType::Alphanumeric, "ab 12_é!", "ab12"},
      {InputContentType::Name, " Jean-Luc  O'Neil1", "Jean-Luc O'Neil"},
  };
  for (auto& c : cases) {
    field_->contentType = c.type;
    field_->SetTextWithoutNotify("");
    field_->ActivateInputField();
    Input::InjectText(c.typed);
    Step();
    EXPECT_EQ(field_->text(), c.kept) << c.typed;
    // Ends the edit so that the next row begins a fresh one under its own content type.
    field_->DeactivateInputField();
  }
  field_->contentType = InputContentType::Password;
  field_->SetText("pässwd");
  // One star stands for each character, not each byte: "pässwd" has six characters in seven bytes.
  // The real text stays in the field.
  EXPECT_EQ(field_->textComponent->text, "******");
  EXPECT_EQ(field_->text(), "pässwd");
}

TEST_F(UiInputFieldTest, TappingElsewhereOrEscapeEndsTheEdit) {
  Tap({960, 540});
  EXPECT_TRUE(field_->isFocused());
  Input::InjectText("Max");
  Step();
  Tap({100, 100});
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(ends_, std::vector<std::string>{"Max"});
  // Nothing is typed in this second edit, yet ending it still reports the text, so "Max" is
  // recorded twice.
  Tap({960, 540});
  ASSERT_TRUE(field_->isFocused());
  Input::InjectKey(KeyCode::Escape, true);
  Step();
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(ends_, (std::vector<std::string>{"Max", "Max"}));
  field_->gameObject()->SetActive(false);
  EXPECT_FALSE(Input::textInputActive());
}

TEST_F(UiInputFieldTest, PlaceholderAndCaretFollowTheField) {
  EXPECT_TRUE(field_->placeholder->enabled());
  // An index of -1 means that no caret is drawn. A focused empty field has it at 0, and after
  // "Ann" it stands at 3, behind the last character.
  EXPECT_EQ(field_->textComponent->caretIndex, -1);
  field_->ActivateInputField();
  Step();
  EXPECT_EQ(field_->textComponent->caretIndex, 0);
  EXPECT_TRUE(field_->textComponent->caretVisible);
  // It blinks.
  bool sawHidden = false;
  // Waits for the first hidden frame, at most 60 frames, so the test does not depend on the exact
  // blink time.
  for (int i = 0; i < 60 && !sawHidden; ++i) {
    Step();
    sawHidden = !field_->textComponent->caretVisible;
  }
  EXPECT_TRUE(sawHidden);
  field_->SetText("Ann");
  Step();
  EXPECT_EQ(field_->textComponent->caretIndex, 3);
  EXPECT_FALSE(field_->placeholder->enabled());
}

TEST_F(UiControlsTest, ScrollListFollowsADragAndStaysInside) {
  auto& view = MakeRect("Levels", *canvas_->gameObject(), {0.5f, 0.5f}, {400, 400});
  view.AddComponent<Image>();
  view.AddComponent<RectMask2D>();
  auto* scroll = view.AddComponent<ScrollRect>();
  auto& content = scene().CreateObject("Content", &view.transform());
  auto* crt = content.AddComponent<RectTransform>();
  // Anchored to the view's whole top edge, the content takes the view's width, and sizeDelta.y
  // alone sets its height. With the pivot at the top, a growing anchoredPosition.y moves the list
  // up.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 1200};
  scroll->content = crt;
  scroll->movementType = ScrollMovementType::Clamped;
  scroll->inertia = false;  // exact positions; the glide has its own test
  std::vector<Button*> buttons;
  int clicks = 0;
  for (int i = 0; i < 12; ++i) {
    // Level1 is centred 50 below the content's top and each further button 100 lower. The view
    // covers y 340 to 740, so Level5 starts at 740 - 450 = 290.
    auto& b = MakeButton("Level" + std::to_string(i + 1), content, {0.5f, 1}, {380, 90}, {0, -50.0f - 100.0f * i});
    b.onClick.AddListener([&] { ++clicks; });
    buttons.push_back(&b);
  }
  Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  // Level5 sits below the view: it is masked out.
  Vector2 level5 = buttons[4]->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_LT(level5.y, 540 - 200);
  EXPECT_TRUE(EventSystem::RaycastAll(level5).empty());

  // Drag up by 300: the press on Level2 turns into a drag and clicks nothing.
  Vector2 start{960, 540 + 200 - 150};
  // The start point is y = 590, the centre of Level2.
  Down(start);
  Step();
  for (int i = 1; i <= 6; ++i) {
    MoveTo(start + Vector2{0, 50.0f * i});
    Step();
  }
  Up(start + Vector2{0, 300});
  Step();
  EXPECT_EQ(clicks, 0);
  // The list follows the finger for the full 300, with nothing lost where the press turns into a
  // drag. Level5 is now at y = 590, inside the view.
  EXPECT_NEAR(crt->anchoredPosition.y, 300, 0.5f);
  level5 = buttons[4]->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
  ASSERT_FALSE(EventSystem::RaycastAll(level5).empty());
  EXPECT_EQ(EventSystem::RaycastAll(level5).front().gameObject->name, "Level5");
  // Dragging far past the end is held at the end.
  Down(start);
  Step();
  MoveTo(start + Vector2{0, 3000});
  Step();
  Up(start + Vector2{0, 3000});
  Step(30);
  // The content is 1200 high and the view 400, so 800 is the furthest it can move. That is
  // normalized position 0; the top is 1.
  EXPECT_NEAR(crt->anchoredPosition.y, 800, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.5f);
  // The wheel scrolls the list under the mouse.
  Input::InjectMouse({960, 540});
  Input::InjectMouseWheel({0, -2});
  Step();
  // A negative wheel step moves towards the end of the list, by scrollSensitivity per unit.
  EXPECT_NEAR(crt->anchoredPosition.y, 2 * scroll->scrollSensitivity, 0.5f);
  // And a plain tap still clicks.
  level5 = buttons[1]->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
  // The position was read again because the wheel has moved the list; level5 holds Level2's centre
  // here.
  Tap(level5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiControlsTest, ScrollListGlidesAfterAFlickAndSettingsInside) {
  auto& view = MakeRect("Store", *canvas_->gameObject(), {0.5f, 0.5f}, {400, 400});
  view.AddComponent<Image>();
  auto* scroll = view.AddComponent<ScrollRect>();
  auto& content = MakeRect("Content", view, {0.5f, 1}, {400, 2000});
  auto* crt = content.GetComponent<RectTransform>();
  crt->pivot = {0.5f, 1};
  // Setting the pivot to the top edge and the position to zero lines up the content's top with the
  // view's.
  crt->anchoredPosition = {};
  content.AddComponent<Image>();
  scroll->content = crt;
  scroll->movementType = ScrollMovementType::Elastic;
  Step();
  Vector2 p{960, 540};
  Down(p);
  Step();
  // Spreads the drag over four frames of 40 pixels, so the list has a speed when the finger lifts.
  for (int i = 1; i <= 4; ++i) {
    MoveTo(p + Vector2{0, 40.0f * i});
    Step();
  }
  Up(p + Vector2{0, 160});
  Step();
  float released = crt->anchoredPosition.y;
  Step(5);
  EXPECT_GT(crt->anchoredPosition.y, released + 20) << "keeps gliding";
  // Long enough for the glide to die out and any overshoot to be pulled back. The limit is 2000 -
  // 400 = 1600, plus half a pixel of tolerance.
  Step(600);
  EXPECT_NEAR(scroll->velocity().y, 0.0f, 1e-3f);
  float settled = crt->anchoredPosition.y;
  EXPECT_LE(settled, 1600.5f) << "pulled back inside";
  Step(10);
  // Once settled the position must not creep any further.
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, settled);
  // Pulled down past the top, it springs back to the top.
  scroll->SetVerticalNormalizedPosition(1);
  Down(p);
  Step();
  MoveTo(p - Vector2{0, 200});
  Step();
  EXPECT_LT(crt->anchoredPosition.y, 0.0f);
  // An elastic list may be dragged beyond its top but lags behind: after 200 pixels of finger
  // travel it lies somewhere between 0 and -200.
  EXPECT_GT(crt->anchoredPosition.y, -200.0f) << "rubber band gives less than the finger moved";
  Up(p - Vector2{0, 200});
  Step(120);
  EXPECT_NEAR(crt->anchoredPosition.y, 0.0f, 1.0f);
}

}  // namespace
