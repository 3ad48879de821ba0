/*
 * Moves a focus among the pressable widgets of a canvas by keyboard and gamepad and draws a ring
 * around the focused one. Update drives it each frame: a touch hides the ring, a change of open
 * page or a lost widget moves the focus, and then at most one key action runs. Move, Step and
 * Submit share one rule: while the ring is hidden or the focus is unusable, they just bring up the
 * first widget. Focus changes go through SetFocus, which keeps the widget, its cached box and the
 * EventSystem's selection together. RingCorners and DrawScreen turn that box into the ring.
 */
#include "platform/engine/ui/FocusNavigator.hpp"

#include <cmath>
#include <limits>

#include "platform/engine/Application.hpp"
#include "platform/engine/Automatable.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Selectable.hpp"

namespace engine {
namespace {

// An object counts as being under itself, so a page root may carry a widget of its own.
bool IsUnder(const GameObject& object, const GameObject& root) {
  for (const GameObject* g = &object; g; g = g->parentObject())
    if (g == &root) return true;
  return false;
}

// Screen y grows upwards, so Up is +1. None gives a zero vector, with which Move finds no widget
// ahead.
Vector2 Unit(FocusNavigator::Direction direction) {
  switch (direction) {
    case FocusNavigator::Direction::Up:
      return {0, 1};
    case FocusNavigator::Direction::Down:
      return {0, -1};
    case FocusNavigator::Direction::Left:
      return {-1, 0};
    case FocusNavigator::Direction::Right:
      return {1, 0};
    case FocusNavigator::Direction::None:
      break;
  }
  return {};
}

// A widget's box that can be seen: of some size on the screen and not faded out by its groups.
bool Visible(const RectTransform& rect) {
  const Affine2 m = rect.LocalToScreenMatrix();
  const Vector2 size = rect.size();
  // The determinant is the matrix's area scale, and its sign flips when mirrored, hence the fabs.
  // A 100 by 40 box drawn at half size covers 0.25 * 4000 = 1000 square pixels; one scaled to zero
  // on either axis covers none and is skipped.
  const float area = std::fabs(m.a * m.d - m.b * m.c) * size.x * size.y;
  return area > 1.0f && CanvasGroup::GroupAlpha(*rect.gameObject()) > 0.0f;
}

bool Visible(const Selectable& widget) {
  const RectTransform* rect = widget.gameObject()->GetComponent<RectTransform>();
  return rect && Visible(*rect);
}

Vector2 ScreenCentre(const Selectable& widget) {
  const RectTransform* rect = widget.gameObject()->GetComponent<RectTransform>();
  return rect ? rect->ScreenCenter() : Vector2{};
}

}  // namespace

void FocusNavigator::Awake() { canvas_ = gameObject()->GetComponent<Canvas>(); }

void FocusNavigator::OnDisable() {
  SetFocus(nullptr);
  // SetFocus(nullptr) leaves this flag alone, so it is cleared here.
  ringShown_ = false;
  held_ = Direction::None;
}

// Gives one entry per root. Registering a root again keeps its place in the stacking order and
// changes its settings. The returned reference holds until the next entry is added.
FocusNavigator::Page& FocusNavigator::EntryFor(GameObject& root) {
  for (Page& page : pages_)
    if (page.root.get() == &root) return page;
  pages_.push_back({&root, nullptr, {}, nullptr});
  return pages_.back();
}

void FocusNavigator::AddPage(GameObject& root, std::function<void()> onBack) {
  Page& page = EntryFor(root);
  // The two kinds of back action replace each other, so the latest registration decides; a first
  // focus already set is kept.
  page.back = nullptr;
  page.onBack = std::move(onBack);
}

void FocusNavigator::AddPage(GameObject& root, Selectable& backButton) {
  Page& page = EntryFor(root);
  page.back = &backButton;
  page.onBack = {};
}

// Also registers the page if it is new, which fixes its place in the stacking order at that point.
void FocusNavigator::SetFirstFocus(GameObject& root, Selectable& first) { EntryFor(root).first = &first; }

void FocusNavigator::ClearPages() { pages_.clear(); }

// Searches from the end so the latest registered showing page wins. The pointer goes stale once
// pages_ changes.
const FocusNavigator::Page* FocusNavigator::OpenEntry() const {
  for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
    if (GameObject* root = it->root.get(); root && root->activeInHierarchy()) return &*it;
  return nullptr;
}

GameObject* FocusNavigator::OpenPage() const {
  const Page* page = OpenEntry();
  return page ? page->root.get() : gameObject();
}

Selectable* FocusNavigator::focused() const { return focused_.get(); }

bool FocusNavigator::Usable(const Selectable* widget) const {
  // Pressable is a separate base class beside Selectable, so the cast looks across at the widget's
  // actual type.
  if (!widget || !widget->IsInteractable() || !dynamic_cast<const Pressable*>(widget)) return false;
  const GameObject* page = OpenPage();
  return page && IsUnder(*widget->gameObject(), *page) && Visible(*widget);
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
  std::vector<Selectable*> all;
  std::vector<Selectable*> usable;
  if (GameObject* page = OpenPage()) page->GetComponentsInChildren<Selectable>(all);
  for (Selectable* widget : all)
    if (Usable(widget)) usable.push_back(widget);
  return usable;
}

// The focused widget is checked every frame, so its box is kept rather than looked up each time.
bool FocusNavigator::FocusStillUsable() const {
  const Selectable* widget = focused_.get();
  const RectTransform* rect = focusedRect_.get();
  const GameObject* page = OpenPage();
  // The Pressable test of Usable is left out: widgets pass it before they get the focus, and their
  // type cannot change.
  return widget && rect && widget->IsInteractable() && page && IsUnder(*widget->gameObject(), *page) && Visible(*rect);
}

// Null clears the focus but leaves the ring flag and the EventSystem's selection as they are;
// callers that want the ring gone clear it themselves.
void FocusNavigator::SetFocus(Selectable* widget) {
  focused_ = widget;
  focusedRect_ = widget ? widget->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!widget) return;
  ringShown_ = true;
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(widget->gameObject());
}

bool FocusNavigator::Focus(Selectable& widget) {
  if (!Usable(&widget)) return false;
  SetFocus(&widget);
  return true;
}

bool FocusNavigator::FocusFirst() {
  // The page's preferred widget is skipped when it is unset, hidden or not interactable, and the
  // first candidate is taken instead.
  if (const Page* page = OpenEntry(); page && Usable(page->first.get())) {
    SetFocus(page->first.get());
    return true;
  }
  std::vector<Selectable*> widgets = Candidates();
  SetFocus(widgets.empty() ? nullptr : widgets.front());
  // A page with nothing to focus shows no ring until the next key finds something.
  if (widgets.empty()) ringShown_ = false;
  return !widgets.empty();
}

void FocusNavigator::Move(Direction direction) {
  Selectable* from = focused();
  // After a touch has hidden the ring, the next direction starts from the page's first widget, not
  // from the one focused before.
  if (!ringShown_ || !Usable(from)) {
    FocusFirst();
    return;
  }
  const Vector2 unit = Unit(direction);
  const Vector2 origin = ScreenCentre(*from);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* widget : Candidates()) {
    if (widget == from) continue;
    const Vector2 offset = ScreenCentre(*widget) - origin;
    const float along = Vector2::Dot(offset, unit);
    if (along <= 1.0f) continue;  // not in that direction
    // Straight ahead beats the same distance off to the side.
    const float aside = (offset - unit * along).magnitude();
    // Sideways distance counts double. A widget 100 pixels straight ahead scores 100, while one 60
    // ahead and 30 aside scores 60 + 2 * 30 = 120 and loses although it is nearer.
    const float score = along + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = widget;
    }
  }
  // With nothing ahead the focus stays where it is.
  if (best) SetFocus(best);
}

void FocusNavigator::Step(bool backwards) {
  Selectable* from = focused();
  if (!ringShown_ || !Usable(from)) {
    FocusFirst();
    return;
  }
  std::vector<Selectable*> widgets = Candidates();
  if (widgets.empty()) return;
  std::size_t at = 0;
  while (at < widgets.size() && widgets[at] != from) ++at;
  const std::size_t n = widgets.size();
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 3 widgets,
  // going back from 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 0.
  SetFocus(widgets[backwards ? (at + n - 1) % n : (at + 1) % n]);
}

bool FocusNavigator::Submit() {
  Selectable* widget = focused();
  // The first press just reveals the ring, so nothing is pressed before the player can see what
  // has the focus.
  if (!ringShown_ || !Usable(widget)) {
    FocusFirst();
    return false;
  }
  auto* pressable = dynamic_cast<Pressable*>(widget);
  return pressable && pressable->Press();
}

bool FocusNavigator::Back() {
  const Page* page = OpenEntry();
  if (!page) return false;
  // A back button takes precedence, and its page entry is not read again after Press, which may
  // change the pages.
  if (page->back) {
    auto* pressable = dynamic_cast<Pressable*>(page->back.get());
    return page->back->IsInteractable() && pressable && pressable->Press();
  }
  if (!page->onBack) return false;
  // The action may switch pages and so register or drop entries: run a copy.
  std::function<void()> action = page->onBack;
  action();
  return true;
}

FocusNavigator::Direction FocusNavigator::HeldDirection() const {
  // Keys and d-pad come before the stick, and the earlier test wins when several are held: Up with
  // Right gives Up.
  if (Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(GamepadButton::DpadUp)) return Direction::Up;
  if (Input::GetKey(KeyCode::DownArrow) || Input::GetGamepadButton(GamepadButton::DpadDown)) return Direction::Down;
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetGamepadButton(GamepadButton::DpadLeft)) return Direction::Left;
  if (Input::GetKey(KeyCode::RightArrow) || Input::GetGamepadButton(GamepadButton::DpadRight)) return Direction::Right;
  const float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
  const float y = Input::GetGamepadAxis(GamepadAxis::LeftY);
  // Each axis is tested by itself, so with a threshold of 0.5 a stick at (0.4, 0.4) is at rest.
  // Beyond that the larger axis decides, and a tie goes to the vertical.
  if (std::fabs(x) < stickThreshold && std::fabs(y) < stickThreshold) return Direction::None;
  if (std::fabs(y) >= std::fabs(x)) return y > 0 ? Direction::Up : Direction::Down;
  return x > 0 ? Direction::Right : Direction::Left;
}

// Moves at once on a new direction, then after repeatDelay, then at every repeatInterval: with the
// defaults at about 0, 0.4, 0.55 and 0.7 seconds. The next time is counted from now, so one slow
// frame causes one step, not a burst.
void FocusNavigator::FollowHeldDirection() {
  const Direction direction = HeldDirection();
  const float now = Time::unscaledTime;
  if (direction == Direction::None) {
    held_ = Direction::None;
    return;
  }
  if (direction != held_) {
    held_ = direction;
    nextRepeat_ = now + repeatDelay;
    Move(direction);
  } else if (now + 1e-4f >= nextRepeat_) {
    nextRepeat_ = now + repeatInterval;
    Move(direction);
  }
}

void FocusNavigator::Update() {
  if (Input::touchCount() > 0) {
    ringShown_ = false;
    // A direction still held when the touch ends then counts as a new press.
    held_ = Direction::None;
    return;
  }
  // A page that opened or closed takes the focus along to its own first widget.
  GameObject* page = OpenPage();
  if (page != lastPage_.get()) {
    lastPage_ = page;
    // While the ring is hidden the old focus is dropped instead of moved, so opening a page does
    // not make a ring appear.
    if (ringShown_)
      FocusFirst();
    else
      SetFocus(nullptr);
  } else if (ringShown_ && !FocusStillUsable()) {
    FocusFirst();
  }
  // Placed after the page check, so the focus still follows the open page during typing.
  if (Input::textInputActive()) return;

  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::B)) {
    Back();
    // One action per frame: Back may have switched pages, and the next Update moves the focus
    // before another key is handled.
    return;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetGamepadButtonDown(GamepadButton::A)) {
    Submit();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Tab)) {
    Step(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
    return;
  }
  FollowHeldDirection();
}

bool FocusNavigator::RingCorners(Vector2 (&corners)[4]) const {
  Selectable* widget = focused();
  const RectTransform* rect = focusedRect_.get();
  if (!ringShown_ || !widget || !widget->isActiveAndEnabled() || !rect) return false;
  const Affine2 m = rect->LocalToScreenMatrix();
  const float localToScreen = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  // A widget collapsed to nothing has no ring, and the division below would blow up.
  if (localToScreen <= 1e-6f) return false;
  const Canvas* canvas = rect->rootCanvas();
  // Turns canvas units into the widget's own units, so the gap does not grow with the widget's
  // scale. With padding 10, canvas scale 2 and a widget enlarged 1.5 times, localToScreen is 3 and
  // pad is 20 / 3, which is 20 pixels on screen again.
  const float pad = ringPadding * (canvas ? canvas->scaleFactor() : 1.0f) / localToScreen;
  const Rect r = rect->rect();
  const Rect box{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
  corners[0] = m.Apply({box.x, box.y});
  corners[1] = m.Apply({box.x, box.y + box.height});
  corners[2] = m.Apply({box.x + box.width, box.y + box.height});
  corners[3] = m.Apply({box.x + box.width, box.y});
  return true;
}

int FocusNavigator::ScreenSortingOrder() const {
  const Canvas* canvas = canvas_.get();
  return canvas ? canvas->sortingOrder : 0;
}

bool FocusNavigator::ScreenLayerVisible() const {
  const Canvas* canvas = canvas_.get();
  // A navigator without a canvas can still show its ring; a disabled canvas hides it.
  return isActiveAndEnabled() && ringShown() && (!canvas || canvas->isActiveAndEnabled());
}

void FocusNavigator::DrawScreen(RenderContext& context) {
  Vector2 corners[4];
  if (!RingCorners(corners)) return;
  // Corners are screen pixels; the target may be another size (a screenshot).
  const Vector2 target = context.targetSize();
  const float sx = target.x / static_cast<float>(Application::ScreenWidth());
  const float sy = target.y / static_cast<float>(Application::ScreenHeight());
  Vector2 points[4];
  for (int i = 0; i < 4; ++i) points[i] = {corners[i].x * sx, corners[i].y * sy};
  const Canvas* canvas = canvas_.get();
  // Asked for the target's size, not the screen's, so the ring's thickness shrinks or grows along
  // with the corners.
  const float scale = canvas ? canvas->ScaleFactorFor(target) : 1.0f;
  const float width = ringWidth * scale;
  // Upright means the left edge is vertical and the bottom edge level, within half a pixel. A
  // rotated widget cannot be described by a Rect, so its four corners are stroked as a line
  // without rounding.
  const bool upright = std::fabs(points[0].x - points[1].x) < 0.5f && std::fabs(points[0].y - points[3].y) < 0.5f;
  if (!upright) {
    context.StrokePolyline(points, width, ringColor, true);
    return;
  }
  const Rect box{points[0].x, points[0].y, points[2].x - points[0].x, points[2].y - points[0].y};
  context.StrokeRoundedRect(box, ringCornerRadius * scale, width, ringColor);
}

}  // namespace engine
