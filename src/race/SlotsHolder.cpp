/*
 * Switches off each slot object that is set and active.
 */
#include "race/SlotsHolder.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void SlotsHolder::HideSlots() {
  for (auto& s : slot)
    if (s && s->activeSelf()) s->SetActive(false);
}

}  // namespace game
