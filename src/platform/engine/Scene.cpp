/*
 * Creates objects, hands over their ownership and forwards destruction requests to the engine. A
 * scene owns its roots and each object owns its children, so an object sits in exactly one of
 * those lists. Creation is bracketed by BeginBuild and EndBuild, which must stay paired on every
 * path, exceptions from prefabs included.
 */
#include "platform/engine/Scene.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

Scene::~Scene() { roots_.clear(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent, bool active) {
  Engine* e = Engine::TryGet();
  if (e) e->BeginBuild();
  auto owned = std::make_unique<GameObject>(std::move(name), *this);
  GameObject& obj = *owned;
  if (parent) {
    // The parent's scene wins over the one this was called on, so a child and its parent agree on
    // their scene.
    Scene& target = parent->gameObject().scene();
    obj.scene_ = &target;
    obj.parent_ = &parent->gameObject();
    parent->gameObject().children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  obj.activeSelf_ = active;
  // Needs the parent link set above: an active child of an inactive parent starts inactive in the
  // hierarchy.
  obj.activeInHierarchy_ = active && (!obj.parent_ || obj.parent_->activeInHierarchy());
  if (e) {
    // Reported inside the build bracket, once scene, parent and active flags are final.
    e->NoteCreated(obj);
    e->EndBuild();
  }
  return obj;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

// Ownership passes to the caller, who must keep the result or the object is destroyed. Null means
// the object is not a root here.
std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
  VisitObjects(
      [&visit](GameObject& g) {
        visit(g);
        return true;
      },
      includeInactive);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->gameObject().scene() : Engine::Get().activeScene();
  return scene.CreateObject(std::move(name), parent);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  Engine& e = Engine::Get();
  Scene& scene = parent ? parent->gameObject().scene() : e.activeScene();
  e.BeginBuild();
  GameObject* made = nullptr;
  try {
    made = &prefab(scene, parent);
  } catch (...) {
    e.EndBuild();
    throw;
  }
  e.EndBuild();
  return *made;
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Vector3 eulerAngles, Transform* parent) {
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* made = nullptr;
  try {
    Scene& scene = parent ? parent->gameObject().scene() : e.activeScene();
    made = &prefab(scene, parent);
    // Placed before EndBuild, so callbacks held back by the build already see the final position
    // and rotation.
    made->transform().SetPosition(position);
    made->transform().SetEulerAngles(eulerAngles);
  } catch (...) {
    e.EndBuild();
    throw;
  }
  e.EndBuild();
  return *made;
}

void Destroy(GameObject* object, float delay) {
  // The flag tells the engine what the pointer is: true for a whole object, false for a single
  // component. Null is ignored.
  if (object) Engine::Get().QueueDestroy(object, true, delay);
}

void Destroy(Component* component, float delay) {
  if (component) Engine::Get().QueueDestroy(component, false, delay);
}

void DontDestroyOnLoad(GameObject& object) {
  Engine& e = Engine::Get();
  // Only roots can move, since a child is owned by its parent's list.
  if (object.parentObject()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  if (&object.scene() == &e.persistentScene()) return;
  object.ReparentTo(nullptr, &e.persistentScene());
}

}  // namespace engine
