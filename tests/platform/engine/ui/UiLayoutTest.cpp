/*
 * Works out by hand where anchored boxes should land and compares the layout with it, then checks
 * that raycasts and taps find widgets at those same places. Offsets are in canvas units of a 1920
 * x 1080 reference, and the canvas scale factor turns them into screen pixels. Boxes and screen
 * corners are read straight after a change, while Transform positions are read after a Step,
 * because the layout pass is what writes them. The later tests cover what takes a widget out of
 * the hit list, which canvas is in front, and how text shrinks to its box.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

class UiLayoutTest : public uitest::UiFixture {};

// The looser tolerance is for positions that have been through a rotation or a change of parent,
// where float error builds up.
void ExpectNear(Vector2 a, Vector2 b, const std::string& what, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

// The scale is (w / 1920)^(1 - match) * (h / 1080)^match. Blending in powers makes opposite
// changes cancel: 3840 x 540 at 0.5 gives sqrt(2 * 0.5) = 1, where a plain average would give
// 1.25.
TEST_F(UiLayoutTest, ScaleWithScreenSizeBlendsWidthAndHeightLogarithmically) {
  Canvas& c = MakeCanvas();
  struct Case {
    float w, h, match, scale;
  } cases[] = {
      {1920, 1080, 0.5f, 1.0f},
      {1280, 720, 0.5f, 2.0f / 3.0f},
      {3840, 2160, 0.0f, 2.0f},
      {2400, 1080, 0.0f, 1.25f},
      {2400, 1080, 1.0f, 1.0f},
      {2400, 1080, 0.5f, std::sqrt(1.25f)},
      {800, 600, 0.0f, 800.0f / 1920.0f},
      {800, 600, 1.0f, 600.0f / 1080.0f},
      {800, 600, 0.5f, std::sqrt(800.0f / 1920.0f * 600.0f / 1080.0f)},
      {3840, 540, 0.5f, 1.0f},  // twice as wide, half as tall
  };
  for (auto& k : cases) {
    // ScaleFactorFor takes the size as an argument, so the cases need neither a screen change nor
    // a pass.
    c.matchWidthOrHeight = k.match;
    EXPECT_NEAR(c.ScaleFactorFor({k.w, k.h}), k.scale, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
  }
  // In this mode the size passed in plays no part: 800 x 600 gave less than 1 above and now gives
  // the constant.
  c.scaleMode = CanvasScaleMode::ConstantPixelSize;
  c.constantScaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(c.ScaleFactorFor({800, 600}), 1.5f);
}

TEST_F(UiLayoutTest, CanvasSizeAndItsTransformFollowTheScreen) {
  Canvas& c = MakeCanvas();
  c.matchWidthOrHeight = 1;
  Application::SetScreenSize(2400, 1080);
  ExpectNear(c.size(), {2400, 1080}, "height matched");
  Application::SetScreenSize(1280, 720);
  // The scale is 720 / 1080 = 2/3, and 1280 / (2/3) is 1920 again.
  ExpectNear(c.size(), {1920, 1080}, "same aspect");
  Step();
  // Widgets' world positions are screen pixels.
  EXPECT_NEAR(c.transform().position().x, 640, 1e-3f);
  EXPECT_NEAR(c.transform().lossyScale().x, 2.0f / 3.0f, 1e-4f);
}

TEST_F(UiLayoutTest, AnchorsPivotAndOffsets) {
  Canvas& c = MakeCanvas();
  auto& panel = MakeRect("Panel", *c.gameObject(), {0.5f, 0.5f}, {1000, 600}, {100, 50});
  auto* prt = panel.GetComponent<RectTransform>();
  // A rect is measured from the box's own pivot, so a centred pivot puts its lower-left corner at
  // minus half the size and the panel's offset does not appear in it.
  EXPECT_EQ(prt->rect(), (Rect{-500, -300, 1000, 600}));
  ExpectNear(prt->LocalPivotPosition(), {100, 50}, "pivot in the canvas");

  // Stretched across the panel with insets.
  auto& fill = scene().CreateObject("Fill", &panel.transform());
  auto* frt = fill.AddComponent<RectTransform>();
  // The insets go left, bottom, right, top. Right and top come back from offsetMax negated, since
  // offsets are measured from the anchors towards positive x and y.
  frt->Stretch(10, 20, 30, 40);
  EXPECT_EQ(frt->rect().width, 960);
  EXPECT_EQ(frt->rect().height, 540);
  ExpectNear(frt->offsetMin(), {10, 20}, "offsetMin");
  ExpectNear(frt->offsetMax(), {-30, -40}, "offsetMax");
  // Pivot (0.5,0.5) of the stretched box: halfway between its edges in the panel's space.
  ExpectNear(frt->LocalPivotPosition(), {-500 + 10 + 480, -300 + 20 + 270}, "stretched pivot");

  // Top-left corner anchor with a top-left pivot.
  auto& corner = scene().CreateObject("Corner", &panel.transform());
  auto* crt = corner.AddComponent<RectTransform>();
  crt->Anchor({0, 1}, {200, 100}, {20, -20}, {0, 1});
  // The panel's top-left corner is (-500, 300) from its centre; adding (20, -20) gives (-480,
  // 280).
  ExpectNear(crt->LocalPivotPosition(), {-480, 280}, "corner pivot");
  // With the pivot at the top-left, the box extends right and down from zero, so its y starts at
  // -100.
  EXPECT_EQ(crt->rect(), (Rect{0, -100, 200, 100}));
  // Filled in the order bottom-left, top-left, top-right, bottom-right.
  Vector2 corners[4];
  crt->GetScreenCorners(corners);
  // Canvas at 1920x1080 is the screen: centre at (960,540).
  ExpectNear(corners[1], {960 + 100 - 480, 540 + 50 + 280}, "top-left corner on screen");
  ExpectNear(corners[3], {960 + 100 - 480 + 200, 540 + 50 + 280 - 100}, "bottom-right corner on screen");

  // Setting offsets moves only that edge.
  frt->SetOffsetMin({0, 0});
  ExpectNear(frt->offsetMax(), {-30, -40}, "the other edge stays");
  // The left inset of 10 is gone and the right one of 30 remains: 1000 - 30.
  EXPECT_EQ(frt->rect().width, 970);
}

TEST_F(UiLayoutTest, LayoutDrivesTheTransformAndKeepsMovesMadeOnIt) {
  Canvas& c = MakeCanvas();
  auto& icon = MakeRect("Icon", *c.gameObject(), {1, 1}, {100, 100}, {-100, -100});
  auto* rt = icon.GetComponent<RectTransform>();
  Step();
  // Local position is measured from the canvas centre: the corner at (960, 540) less 100 on each
  // axis.
  EXPECT_FLOAT_EQ(icon.transform().localPosition.x, 860);
  EXPECT_FLOAT_EQ(icon.transform().localPosition.y, 440);
  ExpectNear(icon.transform().position(), {1820, 980}, "world position is the screen pixel");
  // A move tween writes the Transform; the next pass carries the move into anchoredPosition.
  icon.transform().localPosition.x -= 50;
  Step();
  ExpectNear(rt->anchoredPosition, {-150, -100}, "move kept");
  EXPECT_FLOAT_EQ(icon.transform().localPosition.x, 810);
  // A new screen size re-lays the icon at its corner.
  Application::SetScreenSize(2400, 1080);
  // Matching height keeps the scale at 1 here, so the canvas is 2400 units wide and the icon's
  // offset of -150 is also 150 pixels.
  c.matchWidthOrHeight = 1;
  Step();
  ExpectNear(icon.transform().position(), {2400 - 150, 980}, "still at the top-right corner");
  // Reparenting with world position kept works through the same rule.
  auto& other = MakeRect("Other", *c.gameObject(), {0, 0}, {10, 10}, {300, 300});
  // Places the new parent first; keeping the world position is worked out against its Transform.
  Step();
  icon.transform().SetParent(&other.transform(), true);
  // SetParent has rewritten the local position, and this pass must take that as a move, as with
  // the tween, rather than put the icon back at its old offset.
  Step();
  ExpectNear(icon.transform().position(), {2400 - 150, 980}, "world position kept after reparenting", 0.05f);
}

TEST_F(UiLayoutTest, ScaleAndRotationTurnAboutThePivot) {
  Canvas& c = MakeCanvas();
  auto& box = MakeRect("Box", *c.gameObject(), {0.5f, 0.5f}, {200, 100});
  auto* rt = box.GetComponent<RectTransform>();
  box.transform().localScale = {2, 2, 1};
  Vector2 corners[4];
  rt->GetScreenCorners(corners);
  ExpectNear(corners[0], {960 - 200, 540 - 100}, "scaled about the centre");
  // With the pivot at the bottom-left corner, that corner sits on the anchor and stays there.
  rt->pivot = {0, 0};
  // Read without a Step, so the new pivot must count at once.
  rt->GetScreenCorners(corners);
  ExpectNear(corners[0], {960, 540}, "the pivot stays put");
  ExpectNear(corners[2], {960 + 400, 540 + 200}, "the rest grows away from it");
  box.transform().localScale = {1, 1, 1};
  box.transform().localEulerAngles = {0, 0, 90};
  rt->GetScreenCorners(corners);
  // The corner lies 200 to the right of the pivot; a quarter turn anticlockwise puts it 200 above.
  ExpectNear(corners[3], {960, 540 + 200}, "bottom-right swung up", 0.05f);
}

// A button in each corner region and one stretched bar; they must be hit where they are drawn at any size.
TEST_F(UiLayoutTest, WidgetsAreHitWhereTheyAreAtAnyWindowSize) {
  Canvas& c = MakeCanvas();
  c.matchWidthOrHeight = 0.5f;
  MakeEventSystem();
  Button& br = MakeButton("BottomRight", *c.gameObject(), {1, 0}, {300, 150}, {-200, 125});
  Button& tl = MakeButton("TopLeft", *c.gameObject(), {0, 1}, {200, 200}, {148, -148});
  Button& mid = MakeButton("Middle", *c.gameObject(), {0.5f, 0.5f}, {400, 120});
  // Created after the buttons, so it is in front of TopLeft where the two overlap.
  auto& bar = scene().CreateObject("Bar", &c.gameObject()->transform());
  auto* barRt = bar.AddComponent<RectTransform>();
  barRt->anchorMin = {0, 1};
  barRt->anchorMax = {1, 1};
  barRt->pivot = {0.5f, 1};
  barRt->sizeDelta = {-96, 80};  // 48 on each side
  // With the pivot on the top edge, the bar covers 10 to 90 units below the top of the screen.
  barRt->anchoredPosition = {0, -10};
  bar.AddComponent<Image>();
  int brClicks = 0, tlClicks = 0, midClicks = 0;
  br.onClick.AddListener([&] { ++brClicks; });
  tl.onClick.AddListener([&] { ++tlClicks; });
  mid.onClick.AddListener([&] { ++midClicks; });

  struct Size {
    int w, h;
  } sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 600}};
  // The click counters run on across sizes, so the expected count rises by one per size instead of
  // starting again.
  int expected = 0;
  for (auto sz : sizes) {
    Application::SetScreenSize(sz.w, sz.h);
    Step();
    const float W = static_cast<float>(sz.w), H = static_cast<float>(sz.h);
    float s = c.scaleFactor();
    std::string at = std::to_string(sz.w) + "x" + std::to_string(sz.h);
    auto first = [&](Vector2 p) {
      auto hits = EventSystem::RaycastAll(p);
      return hits.empty() ? std::string("nothing") : hits.front().gameObject->name;
    };
    // Centres, computed from the screen's corners and the scale.
    Vector2 brCentre{W - 200 * s, 125 * s}, tlCentre{148 * s, H - 148 * s}, midCentre{W / 2, H / 2};
    EXPECT_EQ(first(brCentre), "BottomRight") << at;
    EXPECT_EQ(first(tlCentre), "TopLeft") << at;
    EXPECT_EQ(first(midCentre), "Middle") << at;
    // Just inside and just outside the edges.
    EXPECT_EQ(first(brCentre + Vector2{149 * s, 74 * s}), "BottomRight") << at;
    EXPECT_EQ(first(brCentre + Vector2{151 * s, 0}), "nothing") << at;
    EXPECT_EQ(first(brCentre - Vector2{0, 76 * s}), "nothing") << at;
    EXPECT_EQ(first(tlCentre - Vector2{101 * s, 0}), "nothing") << at;
    EXPECT_EQ(first(midCentre + Vector2{199 * s, 59 * s}), "Middle") << at;
    EXPECT_EQ(first(midCentre + Vector2{201 * s, 0}), "nothing") << at;
    // The stretched bar spans the width less its margins.
    EXPECT_EQ(first({47 * s, H - 50 * s}), "nothing") << at;
    // This point is also inside TopLeft, which starts 48 units from the left and top edges; the
    // bar wins because it is in front.
    EXPECT_EQ(first({49 * s, H - 50 * s}), "Bar") << at;
    EXPECT_EQ(first({W - 49 * s, H - 50 * s}), "Bar") << at;
    // One unit below the bar's lower edge at 90.
    EXPECT_EQ(first({W / 2, H - 91 * s}), "nothing") << at;
    // And a real tap lands.
    Tap(brCentre);
    Tap(tlCentre);
    Tap(midCentre);
    ++expected;
    EXPECT_EQ(brClicks, expected) << at;
    EXPECT_EQ(tlClicks, expected) << at;
    EXPECT_EQ(midClicks, expected) << at;
    // The script's touch lands at the object's centre too.
    Vector2 p;
    // Stops the test if the name is not found, so p is not compared without a result.
    ASSERT_TRUE(Input::ScreenPointOf("BottomRight", p));
    EXPECT_NEAR(p.x, brCentre.x, 0.01f) << at;
    EXPECT_NEAR(p.y, brCentre.y, 0.01f) << at;
  }
}

TEST_F(UiLayoutTest, RaycastsSkipHiddenTransparentToPointerAndMaskedWidgets) {
  Canvas& c = MakeCanvas();
  auto& back = MakeRect("Back", *c.gameObject(), {0.5f, 0.5f}, {600, 600});
  back.AddComponent<Image>();
  auto& front = MakeRect("Front", *c.gameObject(), {0.5f, 0.5f}, {300, 300});
  auto* frontImage = front.AddComponent<Image>();
  Vector2 centre{960, 540};
  // Returns the whole list rather than the first hit, so a widget that should be skipped cannot
  // hide behind another.
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& r : EventSystem::RaycastAll(centre)) out.push_back(r.gameObject->name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back"}));
  // Each reason to be skipped is switched on alone and undone before the next, so a failing check
  // points to one cause.
  frontImage->raycastTarget = false;
  EXPECT_EQ(names(), std::vector<std::string>{"Back"});
  frontImage->raycastTarget = true;
  front.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(names(), std::vector<std::string>{"Back"});
  front.GetComponent<CanvasGroup>()->blocksRaycasts = true;
  front.SetActive(false);
  EXPECT_EQ(names(), std::vector<std::string>{"Back"});
  front.SetActive(true);
  front.transform().localScale = {0, 0, 1};  // popping in from nothing
  EXPECT_EQ(names(), std::vector<std::string>{"Back"});
  front.transform().localScale = {1, 1, 1};

  // A child outside its masked parent's box cannot be hit; inside it can.
  auto& viewport = MakeRect("Viewport", *c.gameObject(), {0, 0}, {200, 200}, {150, 150});
  viewport.AddComponent<RectMask2D>();
  auto& item = MakeRect("Item", viewport, {0.5f, 0.5f}, {200, 600});
  item.AddComponent<Image>();
  auto firstAt = [&](Vector2 p) {
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? std::string("nothing") : hits.front().gameObject->name;
  };
  // The viewport covers 50 to 250 on both axes and the item reaches from -150 to 450 vertically.
  // At y = 400 the point is within the item but above the mask.
  EXPECT_EQ(firstAt({150, 150}), "Item");
  EXPECT_EQ(firstAt({150, 400}), "nothing");
}

TEST_F(UiLayoutTest, HigherSortingOrderCanvasIsInFront) {
  // Made first on purpose of the check: creation order alone would put it behind Menu, so only the
  // sorting order can bring it to the front.
  Canvas& popup = MakeCanvas("Popup", 10);
  Canvas& menu = MakeCanvas("Menu", 0);
  MakeRect("Dialog", *popup.gameObject(), {0.5f, 0.5f}, {400, 400}).AddComponent<Image>();
  MakeRect("MenuButton", *menu.gameObject(), {0.5f, 0.5f}, {400, 400}).AddComponent<Image>();
  auto hits = EventSystem::RaycastAll({960, 540});
  // An assertion rather than an expectation, because the lines after it index into the list.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "Dialog");
  EXPECT_EQ(hits[1].gameObject->name, "MenuButton");
  popup.gameObject()->SetActive(false);
  hits = EventSystem::RaycastAll({960, 540});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name, "MenuButton");
}

TEST_F(UiLayoutTest, BestFitShrinksLongTextIntoItsBoxAndLeavesShortTextAlone) {
  Canvas& c = MakeCanvas();
  auto& g = MakeRect("Caption", *c.gameObject(), {0.5f, 0.5f}, {300, 60});
  auto* t = g.AddComponent<Text>("OK");
  t->font = FontFace::Title;
  t->fontSize = 48;
  // On one line the width of 300 is what the long caption runs out of; wrapping could fit it in
  // another way.
  t->wrap = false;
  t->bestFit = true;
  t->bestFitMinSize = 10;
  Rect box = g.GetComponent<RectTransform>()->rect();
  EXPECT_FLOAT_EQ(t->ResolvedFontSize(box), 48);
  t->text = "WATCH A VIDEO FOR 200 COINS";
  float fitted = t->ResolvedFontSize(box);
  EXPECT_LT(fitted, 48);
  EXPECT_GE(fitted, 10);
  // PreferredSize is relied on to measure at fontSize itself even with bestFit on, so the fitted
  // size is written there first.
  t->fontSize = fitted;
  Vector2 size = t->PreferredSize();
  // Half a unit of slack for rounding in the text measurements.
  EXPECT_LE(size.x, 300.5f);
  t->fontSize = fitted + 1;
  EXPECT_GT(t->PreferredSize().x, 300.0f) << "the largest size that fits";
  t->bestFit = false;
  // Without best fit the set size is returned as it is, although the text was just shown to
  // overflow at it.
  EXPECT_FLOAT_EQ(t->ResolvedFontSize(box), fitted + 1);
}

}  // namespace
