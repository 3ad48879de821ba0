#pragma once
namespace engine {
class Engine;
}

namespace game {

// Registers every scene builder of the game and the build list.
void RegisterGameScenes(engine::Engine& engine);
// The scene a plain start opens.
const char* StartScene();

// What the asset folder holds, for the command line: the highest level number that exists, whether a level
// of this number exists, and how many garage bikes there are.
int LevelCount();
bool LevelExists(int number);
int BikeCount();

}  // namespace game
