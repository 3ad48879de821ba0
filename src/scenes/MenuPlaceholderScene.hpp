#pragma once
#include "platform/engine/Scene.hpp"

namespace game {

// Stands at build position 3 until the menu is built: a title and a button back into a race.
void BuildMenuPlaceholderScene(engine::Scene& scene);

}  // namespace game
