#pragma once
namespace engine {
class Engine;
}

namespace game {

// Registers every scene builder of the game and the build list.
void RegisterGameScenes(engine::Engine& engine);
// The scene a plain start opens.
const char* StartScene();

}  // namespace game
