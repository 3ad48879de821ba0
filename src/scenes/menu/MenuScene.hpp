#pragma once
#include "platform/engine/Scene.hpp"

namespace game {

// The "MainMenu" scene: the camera, the menu and garage backdrops, and the canvas with every menu page under
// the page switcher.
void BuildMenuScene(engine::Scene& scene);

}  // namespace game
