/*
 * Holds an on/off value, shows it by enabling a graphic, and keeps it in step with an optional
 * ToggleGroup. Clicks, Press and the setters all end in Set, which settles the value with the
 * group before telling listeners.
 */
#include "platform/engine/ui/Toggle.hpp"

#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/ToggleGroup.hpp"

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_ = group;
  if (!group) return;
  group->RegisterToggle(*this);
  if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) {
    ShowGraphic();
    return;
  }
  bool before = isOn_;
  isOn_ = value;
  ToggleGroup* g = group_.get();
  // In a group that must keep one on, the last one on stays on.
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // Switching off the last one on flips isOn_ back to true here, so it equals `before` and
    // onValueChanged stays silent.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

bool Toggle::Press() {
  // Unlike a click, this also selects the toggle, and it reports whether the press was taken.
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  SelectSelf();
  SetIsOn(!isOn_);
  return true;
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::Start() { ShowGraphic(); }

}  // namespace engine
