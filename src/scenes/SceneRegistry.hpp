#pragma once
namespace engine {
class Engine;
}

namespace game {

// Registers every scene builder of the game and the build list.
void RegisterGameScenes(engine::Engine& engine);
// The scene a plain start opens: the start-up chain that leads to the menu.
const char* StartScene();

// What the asset folder holds, for checking a launch before the engine starts: the highest level number
// among the valid level files (0 when there is none), whether that number has a valid file, and the
// garage bikes of the catalog.
int LevelCount();
bool LevelExists(int number);
int BikeCount();

}  // namespace game
