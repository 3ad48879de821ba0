/*
 * Tracks which pointers hold the widget and turns that into a drawing scale and a state on the
 * target graphic. Pointer events edit pressers_ and refresh the look at once, while Update eases
 * visualScale_ and refreshes again, which picks up changes to interactable or the canvas groups
 * that arrive without an event.
 */
#include "platform/engine/ui/Selectable.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/PointerEventData.hpp"

namespace engine {
namespace {

constexpr float kPressSeconds = 0.06f;  // time to reach the pressed scale

}  // namespace

Graphic* Selectable::ResolvedTargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(*gameObject());
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = ResolvedTargetGraphic();
  RefreshLook();
}

void Selectable::Update() {
  // Forgets held pointers, so a widget that becomes usable again does not come back pressed.
  if (!IsInteractable()) pressers_.clear();
  float target = isPressed() ? pressedScale : 1.0f;
  // The speed covers the full distance in kPressSeconds: 0.94 gives 0.06 / 0.06 = 1 per second.
  // The floor of 0.01 keeps the scale moving when pressedScale is 1.
  float rate = std::max(0.01f, std::fabs(1.0f - pressedScale)) / kPressSeconds;
  visualScale_ = Mathf::MoveTowards(visualScale_, target, rate * Time::unscaledDeltaTime);
  RefreshLook();
}

void Selectable::OnDisable() {
  pressers_.clear();
  visualScale_ = 1.0f;
  RefreshLook();
}

void Selectable::RefreshLook() {
  Graphic* g = ResolvedTargetGraphic();
  if (!g) return;
  if (!IsInteractable()) {
    g->stateTint = disabledTint;
    g->stateGrey = disabledGrey;
    g->statePressed = false;
  } else if (isPressed()) {
    g->stateTint = pressedTint;
    g->stateGrey = 0;
    g->statePressed = true;
  } else {
    g->stateTint = Color::white();
    g->stateGrey = 0;
    g->statePressed = false;
  }
}

void Selectable::OnPointerDown(const PointerEventData& event) {
  if (!IsInteractable()) return;
  if (std::find(pressers_.begin(), pressers_.end(), event.pointerId) == pressers_.end())
    pressers_.push_back(event.pointerId);
  RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData& event) {
  // Not gated by IsInteractable, so a release still counts on a disabled widget. With two fingers
  // down it stays pressed until both are up.
  std::erase(pressers_, event.pointerId);
  RefreshLook();
}

void Selectable::SelectSelf() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

}  // namespace engine
