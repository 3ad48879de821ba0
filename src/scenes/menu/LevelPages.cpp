#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "platform/engine/GameObject.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

// Bare pages so the menu's way into a race can be walked; their contents are built separately.
engine::GameObject& BuildModeSelectionPage(engine::GameObject& canvasRoot, ModeSelection*& page) {
  engine::GameObject& object = kit::Box(canvasRoot, "modeSelectionPage", kit::Place::Fill());
  page = object.AddComponent<ModeSelection>();
  object.SetActive(false);
  return object;
}

engine::GameObject& BuildLevelSelectionPage(engine::GameObject& canvasRoot, LevelSelection*& page) {
  engine::GameObject& object = kit::Box(canvasRoot, "levelSelectionPage", kit::Place::Fill());
  page = object.AddComponent<LevelSelection>();
  object.SetActive(false);
  return object;
}

}  // namespace game
