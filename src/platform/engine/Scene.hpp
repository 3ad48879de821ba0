#pragma once
// A loaded scene: its name, build index and root objects. Objects are created through the scene (or through
// CreateGameObject at run time) so the engine can run their lifecycle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  // Creates an object under `parent` (a root when null). Active unless `active` is false. While a scene
  // builder or prefab runs, callbacks wait until it has finished wiring everything.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Engine internals.
  void AdoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive = true) const;
  // The same walk (depth first, parents before children, in order); stops when `visit` returns false and
  // then returns false itself.
  template <typename Visit>
  bool VisitObjects(Visit&& visit, bool includeInactive = true) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!includeInactive && !g->activeInHierarchy()) continue;
      if (!visit(*g)) return false;
      auto& kids = g->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
    return true;
  }

 private:
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds a copy of a template object at run time (the game's prefabs are builder functions).
using Prefab = std::function<GameObject&(Scene& scene, Transform* parent)>;

// Creates an object in the parent's scene (or the active scene) with its lifecycle run at once.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Vector3 eulerAngles, Transform* parent = nullptr);
// Destruction takes effect at the end of the frame in which `delay` (scaled seconds) has passed.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Keeps a root object (its hierarchy) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
