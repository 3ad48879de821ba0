// The layout pass does work only where something changed, and what it stores is what a fresh layout gives.
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

// canvas (1920 x 1080)
//   panel   centred, 1000 x 600, at (100, 50)
//     fill  stretched over the panel, insets 10 20 30 40
//       dot 20 x 20 at the fill's top-right corner, 10 in
//     side  100 x 100 at the panel's bottom-left corner, 50 in
struct Tree {
  // The root of one case's tree, kept so that destroying it removes the whole tree. The pointers
  // are borrowed from the scene and must not be used after that.
  GameObject* canvas;
  RectTransform *panel, *fill, *dot, *side;
};

class UiLayoutPassTest : public uitest::UiFixture {
 protected:
  // Makes an unlaid tree; the caller must Step before Transform positions mean anything.
  Tree Build() {
    Canvas& c = MakeCanvas();
    auto& panel = MakeRect("Panel", *c.gameObject(), {0.5f, 0.5f}, {1000, 600}, {100, 50});
    auto& fill = scene().CreateObject("Fill", &panel.transform());
    fill.AddComponent<RectTransform>()->Stretch(10, 20, 30, 40);
    auto& dot = MakeRect("Dot", fill, {1, 1}, {20, 20}, {-10, -10});
    auto& side = MakeRect("Side", panel, {0, 0}, {100, 100}, {50, 50});
    return {c.gameObject(), panel.GetComponent<RectTransform>(), fill.GetComponent<RectTransform>(),
            dot.GetComponent<RectTransform>(), side.GetComponent<RectTransform>()};
  }
  // Reads the position the pass has stored in the Transform, so it lags behind a change until the
  // next Step, unlike rect() or LocalPivotPosition().
  static Vector2 Local(const RectTransform* rt) {
    const Vector3& p = rt->transform().localPosition;
    return {p.x, p.y};
  }
};

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

// Each case gets its own tree, settled first so that the layout counter can serve as a baseline.
// The change is then checked twice: from the boxes before a pass, and from the Transforms and the
// counter after one.
TEST_F(UiLayoutPassTest, OnlyWhatAChangeReachesIsLaidOutAgainAndMatchesAFreshLayout) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    // Read straight after the change, before any pass: boxes are never stale.
    std::function<void(Tree&)> expectAtOnce;
    int layouts;  // boxes the next frame works out
    std::function<void(Tree&)> expectAfter;
  } cases[] = {
      {"anchor of the fill: the fill and the dot in it",
       [](Tree& t) {
         t.fill->anchorMin = {0.5f, 0};
       },
       [](Tree& t) { EXPECT_FLOAT_EQ(t.fill->rect().width, 500 - 40); }, 2,
       [](Tree& t) {
         // The anchors now span x 0 to 500 in the panel; with the insets of 10 and 30 the fill
         // runs from 10 to 470, so its centre is 240. Vertically it runs from -280 to 260, centre
         // -10.
         ExpectNear(Local(t.fill), {-500 + 750 - 10, -10}, "fill centre between its edges");
         ExpectNear(Local(t.dot), {230 - 10, 270 - 10}, "dot follows the fill's corner");
       }},
      {"size of the panel: everything under it",
       [](Tree& t) {
         t.panel->sizeDelta = {800, 600};
       },
       [](Tree& t) {
         EXPECT_FLOAT_EQ(t.fill->rect().width, 760);
         // parentRect is in the parent's own space, measured from its centred pivot, hence -400
         // and -300 for an 800 x 600 panel.
         EXPECT_EQ(t.side->parentRect(), (Rect{-400, -300, 800, 600}));
       },
       4,
       [](Tree& t) {
         ExpectNear(Local(t.side), {-400 + 50, -250}, "side keeps to the corner");
         // The fill is 760 x 540, so its top-right corner is at (380, 270) from its centre, and
         // the dot sits 10 in from both edges.
         ExpectNear(Local(t.dot), {380 - 10, 260}, "dot keeps to the fill's corner");
       }},
      {"position of the panel: the panel alone",
       [](Tree& t) {
         t.panel->anchoredPosition = {0, 0};
       },
       [](Tree& t) {
         ExpectNear(t.panel->LocalPivotPosition(), {0, 0}, "pivot");
       },
       1,
       [](Tree& t) {
         ExpectNear(Local(t.panel), {0, 0}, "panel");
         // Children are placed relative to the panel, so moving it leaves their local positions
         // valid and only one box is worked out.
         ExpectNear(Local(t.fill), {-10, -10}, "fill unchanged in the panel");
       }},
      {"new parent: the moved object alone",
       [](Tree& t) { t.side->transform().SetParent(&t.fill->transform(), false); },
       [](Tree& t) {
         // The box is measured against the fill as soon as the parent changes: 1000 - 40 by 600 -
         // 60, about its centre.
         EXPECT_EQ(t.side->parentRect(), (Rect{-480, -270, 960, 540}));
       },
       1,
       [](Tree& t) {
         // SetParent was told not to keep the world position, so the side keeps its offset of (50,
         // 50) and applies it to the new parent's corner.
         ExpectNear(Local(t.side), {-480 + 50, -270 + 50}, "side in the fill's corner");
       }},
      {"Transform moved by a tween: carried into the layout",
       [](Tree& t) { t.panel->transform().localPosition.x += 25; }, [](Tree&) {}, 1,
       [](Tree& t) {
         ExpectNear(t.panel->anchoredPosition, {125, 50}, "move kept");
         ExpectNear(Local(t.panel), {125, 50}, "and stays");
       }},
      {"window size: the canvas's children, whose boxes do not change",
       [](Tree&) { Application::SetScreenSize(2400, 1080); },  // canvas scale sqrt(1.25)
       [](Tree& t) { EXPECT_NEAR(t.panel->parentRect().width, 2400 / std::sqrt(1.25f), 0.01f); }, 1,
       [](Tree& t) {
         // Width grows by 1.25 and height by 1, which blended evenly gives the square root. World
         // positions are screen pixels, so the panel's offset of (100, 50) is scaled before it is
         // added to the screen centre (1200, 540).
         const float s = std::sqrt(1.25f);
         ExpectNear(Vector2{t.panel->transform().position().x, t.panel->transform().position().y},
                    {1200 + 100 * s, 540 + 50 * s}, "panel on the wider screen");
       }},
      {"hidden and resized: laid out while it waits",
       [](Tree& t) {
         // Hidden before the resize, so all four boxes must be worked out while the panel is
         // inactive.
         t.panel->gameObject()->SetActive(false);
         t.panel->sizeDelta = {800, 400};
       },
       [](Tree& t) { EXPECT_FLOAT_EQ(t.fill->rect().height, 340); }, 4,
       [](Tree& t) {
         ExpectNear(Local(t.side), {-400 + 50, -200 + 50}, "hidden side already in place");
       }},
      {"shown again: nothing to do", [](Tree& t) { t.panel->gameObject()->SetActive(true); }, [](Tree&) {}, 0,
       [](Tree& t) {
         ExpectNear(Local(t.dot), {470, 260}, "dot where it was");
       }},
  };
  // The order inside the loop matters: settle, take the baseline, change, read at once, then Step
  // and count.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The window size case leaves a wider screen behind; without this reset later cases would
    // start from it.
    Application::SetScreenSize(1920, 1080);
    Tree t = Build();
    // Chosen by the start of the case's label, so rewording that label changes the setup. The
    // panel has to be hidden before the first pass for showing it to be a real change.
    if (std::string(c.what).starts_with("shown")) t.panel->gameObject()->SetActive(false);
    Step();
    const auto settled = RectTransform::LayoutCount();
    Step();
    EXPECT_EQ(RectTransform::LayoutCount(), settled) << "an unchanged tree does no layout work";
    c.change(t);
    c.expectAtOnce(t);
    Step();
    // Counted from before the change, so any layout triggered by the reads in expectAtOnce is
    // included in the total.
    EXPECT_EQ(RectTransform::LayoutCount() - settled, static_cast<std::uint64_t>(c.layouts));
    c.expectAfter(t);
    // The Step after this lets the old tree go before the next case builds its own.
    Destroy(t.canvas);
    Step();
  }
}

// Drawing and hit tests take their boxes from the walk down the tree; a change made after the last pass is
// still hit where it now is.
TEST_F(UiLayoutPassTest, HitTestsSeeAChangeBeforeTheNextPass) {
  Canvas& c = MakeCanvas();
  auto& box = MakeRect("Box", *c.gameObject(), {0, 0}, {100, 100}, {100, 100});
  box.AddComponent<Image>();
  Step();
  auto first = [](Vector2 p) {
    // RaycastAll lists hits front to back, so the first one is what a pointer would reach.
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? std::string("nothing") : hits.front().gameObject->name;
  };
  EXPECT_EQ(first({100, 100}), "Box");
  // No Step from here on. The box covered 50 to 150 on both axes and now covers 450 to 550.
  box.GetComponent<RectTransform>()->anchoredPosition = {500, 500};
  EXPECT_EQ(first({100, 100}), "nothing");
  EXPECT_EQ(first({500, 500}), "Box");
  box.GetComponent<RectTransform>()->sizeDelta = {10, 10};
  // At 100 wide the box would still reach 550 and be hit here; at 10 wide it ends at 505.
  EXPECT_EQ(first({520, 500}), "nothing");
}

TEST_F(UiLayoutPassTest, AGroupChangedAboveAButtonIsSeenByItInTheSameFrame) {
  Canvas& c = MakeCanvas();
  MakeEventSystem();
  auto& panel = MakeRect("Panel", *c.gameObject(), {0.5f, 0.5f}, {600, 600});
  Button& b = MakeButton("Go", panel, {0.5f, 0.5f}, {200, 100});
  auto* graphic = b.gameObject()->GetComponent<Image>();
  Step();
  ASSERT_TRUE(b.IsInteractable());
  // No group anywhere yet: adding one is seen at once.
  auto* group = panel.AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(b.IsInteractable());
  Step();
  // IsInteractable answers at once, but the tint on the graphic is only checked after a frame has
  // run.
  EXPECT_EQ(graphic->stateTint, b.disabledTint);
  group->interactable = true;
  group->alpha = 0.5f;
  EXPECT_TRUE(b.IsInteractable());
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*b.gameObject()), 0.5f);
  Step();
  EXPECT_EQ(graphic->stateTint, Color::white());
  // A group that goes away stops counting.
  group->interactable = false;
  // The group is left blocking when destroyed, so the button can be interactable again only if the
  // group no longer counts.
  Destroy(group);
  Step();
  EXPECT_TRUE(b.IsInteractable());
}

}  // namespace
