/*
 * A static front for the engine's scene registry, build list and load requests; it holds no state
 * itself. Loads by index are turned into names first, so both forms share one request path. Apart
 * from listener removal, the calls go through Engine::Get.
 */
#include "platform/engine/SceneManager.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

void SceneManager::RegisterScene(std::string name, Builder builder) { Engine::Get().RegisterScene(std::move(name), std::move(builder)); }
bool SceneManager::IsRegistered(std::string_view name) { return Engine::Get().IsRegistered(std::string(name)); }
void SceneManager::SetBuildList(std::vector<std::string> names) { Engine::Get().SetBuildList(std::move(names)); }
const std::vector<std::string>& SceneManager::BuildList() { return Engine::Get().buildList(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Get().buildList().size()); }

void SceneManager::LoadScene(std::string_view name) { Engine::Get().RequestLoad(std::string(name), nullptr); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = Engine::Get().SceneNameAt(buildIndex);
  // An empty name is how the lookup reports an index outside the build list.
  if (name.empty()) {
    Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list.", buildIndex);
    return;
  }
  LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // A rejected request marks the operation done at once, so code polling isDone does not wait for
  // a load that will never start. Done alone therefore does not prove that the scene loaded.
  if (!Engine::Get().RequestLoad(std::string(name), op)) op->isDone = true;
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = Engine::Get().SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list.", buildIndex);
    // Returns a finished operation rather than null, so callers can use the result without a
    // check.
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

SceneManager::ListenerId SceneManager::AddSceneLoaded(std::function<void(Scene&)> listener) {
  return Engine::Get().AddSceneLoaded(std::move(listener));
}

void SceneManager::RemoveSceneLoaded(ListenerId id) {
  // TryGet makes removal a no-op once there is no engine, so late clean-up may still call it.
  if (Engine* e = Engine::TryGet()) e->RemoveSceneLoaded(id);
}

}  // namespace engine
