/*
 * Both routes run onClick only while interactable; the by-name press also demands an active
 * component and selects it first.
 */
#include "platform/engine/ui/Button.hpp"

namespace engine {

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  SelectSelf();
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
