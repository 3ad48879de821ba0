#pragma once
#include "platform/engine/Scene.hpp"

namespace game {

// "LevelSelectionSample", where the sample menu page's Play leads: the sample pages' own coins ("MyCoins")
// and the ad policy's level-page calls, with a way back to the menu. Kept to what the sample menu needs.
void BuildLevelSelectionSampleScene(engine::Scene& scene);

}  // namespace game
