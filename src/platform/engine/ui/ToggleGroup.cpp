/*
 * Holds weak membership of toggles and switches the others off when one goes on. Registering and
 * unregistering also drop references that have become empty. The other methods loop over the
 * separate list that toggles() builds, so a listener that joins or leaves the group does not
 * disturb a loop in progress.
 */
#include "platform/engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "platform/engine/ui/Toggle.hpp"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (Toggle* p = t.get()) out.push_back(p);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : toggles()) {
    if (t == &toggle || !t->isOn()) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  auto all = toggles();
  return std::any_of(all.begin(), all.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

// The flag is lifted while the toggles go off, then put back to its former value, so a group that
// forbids switching off forbids it again.
void ToggleGroup::SetAllTogglesOff() {
  bool old = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->SetIsOn(false);
  allowSwitchOff = old;
}

}  // namespace engine
