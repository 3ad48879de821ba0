#pragma once
// Scene loading by name or build index, synchronous (takes effect at the end of the frame) or asynchronous.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using ListenerId = std::size_t;

  static void RegisterScene(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // Build list: position i is build index i. Registered scenes not in the list get no index (-1).
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& BuildList();
  static int sceneCountInBuildSettings();

  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene& GetActiveScene();
  static ListenerId AddSceneLoaded(std::function<void(Scene&)> listener);
  static void RemoveSceneLoaded(ListenerId id);
};

}  // namespace engine
