#pragma once
// Keyboard and gamepad play of a canvas's interface. A focus sits on one usable, visible widget that can be
// pressed (button, toggle) of the open page: arrow keys, the d-pad and the left stick move it to the nearest
// widget in that direction (stopping at the edge), Tab and Shift+Tab step through the page in hierarchy
// order (wrapping round), Return / keypad Enter / gamepad A press it, and Escape / gamepad B act as the
// page's back button. The focused widget gets a ring drawn over the canvas.
//
// Pages are registered in stacking order; the open page is the last registered one that is showing, so a
// pop-up registered after the page it covers takes the focus while it is up. Without a showing page the
// whole canvas is the page. The focus appears with the first key or gamepad press and hides again as soon
// as a pointer is used, so touch players never see it. Keys are left alone while a text field takes typing.
//
// Put it on the canvas's object, after the canvas, so the ring is drawn over the canvas's widgets.
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/render/ScreenLayer.hpp"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Selectable;

class FocusNavigator : public Behaviour, public ScreenLayer {
 public:
  enum class Direction { None, Up, Down, Left, Right };

  float stickThreshold = 0.5f;
  float repeatDelay = 0.4f;      // real seconds a held direction waits before it repeats
  float repeatInterval = 0.15f;  // real seconds between repeats after that
  Color ringColor = Color::Hex(0xFFE14D);
  float ringWidth = 8;          // canvas units
  float ringPadding = 10;       // canvas units between the widget's edge and the ring
  float ringCornerRadius = 28;  // canvas units, for upright widgets

  // `onBack` runs for the back key while the page is open (nothing happens without one).
  void AddPage(GameObject& root, std::function<void()> onBack = {});
  // The back key presses `backButton` while the page is open, when it can be pressed.
  void AddPage(GameObject& root, Selectable& backButton);
  // Where the focus goes first on the page (else its first widget).
  void SetFirstFocus(GameObject& root, Selectable& first);
  void ClearPages();

  // The open page's root, or the navigator's own object when no registered page is showing.
  GameObject* OpenPage() const;
  Selectable* focused() const;
  bool ringShown() const { return ringShown_ && focused() != nullptr; }

  // Puts the focus (and the ring) on a widget of the open page; false when it cannot take the focus.
  bool Focus(Selectable& widget);
  // With no focus yet these only bring the focus to the page's first widget.
  void Move(Direction direction);
  void Step(bool backwards);
  // Presses the focused widget; false when there was nothing to press.
  bool Submit();
  // The open page's back action; false when it has none (or its back button cannot be pressed).
  bool Back();
  // The usable, visible, pressable widgets of the open page, in hierarchy order.
  std::vector<Selectable*> Candidates() const;
  // The ring's corners in screen pixels (bottom-left, top-left, top-right, bottom-right); false without
  // a ring to draw.
  bool RingCorners(Vector2 (&corners)[4]) const;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  int ScreenSortingOrder() const override;
  bool ScreenLayerVisible() const override;
  void DrawScreen(RenderContext& context) override;

 private:
  struct Page {
    Ref<GameObject> root;
    Ref<Selectable> back;
    std::function<void()> onBack;
    Ref<Selectable> first;
  };

  const Page* OpenEntry() const;
  Page& EntryFor(GameObject& root);
  bool Usable(const Selectable* widget) const;
  bool FocusStillUsable() const;
  bool FocusFirst();
  void SetFocus(Selectable* widget);
  Direction HeldDirection() const;
  void FollowHeldDirection();

  Ref<Canvas> canvas_;
  std::vector<Page> pages_;
  Ref<Selectable> focused_;
  Ref<RectTransform> focusedRect_;
  Ref<GameObject> lastPage_;
  bool ringShown_ = false;
  Direction held_ = Direction::None;
  float nextRepeat_ = 0;
};

}  // namespace engine
