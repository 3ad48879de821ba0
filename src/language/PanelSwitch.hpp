#pragma once
// Showing and hiding the language and country panels, which a scene may leave out.
#include "platform/engine/GameObject.hpp"

namespace game::panels {

inline void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (engine::GameObject* object = panel.get()) object->SetActive(shown);
}

inline void ShowOnly(const engine::Ref<engine::GameObject>& shown, const engine::Ref<engine::GameObject>& hidden) {
  Show(shown, true);
  Show(hidden, false);
}

}  // namespace game::panels
