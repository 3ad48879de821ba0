/*
 * Switches the scenery held by GameManager to this level's theme, once at start; without a
 * GameManager instance by then, the scene stays as it is.
 */
#include "race/LevelData.hpp"

#include "platform/engine/GameObject.hpp"
#include "race/GameManager.hpp"

namespace game {

void LevelData::Start() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  auto show = [](const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
  };
  switch (theme) {
    case Theme::desert:
      show(gm->greenTheme, false);
      show(gm->snowTheme, false);
      show(gm->desertTheme, true);
      break;
    case Theme::jungle:
      show(gm->greenTheme, true);
      show(gm->desertTheme, false);
      show(gm->snowTheme, false);
      break;
    case Theme::snow:
      show(gm->greenTheme, false);
      show(gm->desertTheme, false);
      show(gm->snowTheme, true);
      // Only the snow theme touches the particle effect; the others leave it as they find it.
      show(gm->snowParticleEffect, true);
      break;
  }
}

}  // namespace game
