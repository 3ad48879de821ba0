#pragma once
#include "platform/engine/Scene.hpp"

namespace game {

// A tiny scene for checking the automation and the drivers: a counter button with its label, and an object
// that appears after a second.
void BuildAutomationTestScene(engine::Scene& scene);

}  // namespace game
