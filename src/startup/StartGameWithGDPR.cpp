/*
 * Start only launches the routine; the wait and the asynchronous scene load happen later, inside
 * OpenNextScene.
 */
#include "startup/StartGameWithGDPR.hpp"

#include "platform/engine/SceneManager.hpp"

namespace game {

void StartGameWithGDPR::Start() { StartRoutine(OpenNextScene()); }

engine::Routine StartGameWithGDPR::OpenNextScene() {
  co_await engine::WaitRealtime(kWaitSeconds);
  engine::SceneManager::LoadSceneAsync(nextSceneName);
}

}  // namespace game
