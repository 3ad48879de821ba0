#pragma once
// An object of a scene: name, tag, active flag, a Transform, child objects and components, all owned here.
//
// GetComponent<T> is called every frame by the UI and the game, so each object remembers its answers: a
// small table from type to the first live match (or to none) in attach order. The dynamic_cast scan runs
// once per object and type; the table is emptied whenever a component is attached, removed or marked
// destroyed, which are the only things that can change an answer. A table per object (instead of bases
// registered at AddComponent) keeps working for interfaces and for bases nobody listed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(std::string name, Scene& scene);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    const void* type = &kTypeKey<T>;
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->life_.destroyed) {
        found = t;
        break;
      }
    lookups_.push_back({type, found});
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    if (!GetComponent<T>()) return out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->life_.destroyed) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (g->activeInHierarchy_ || g == this)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Finds an active object by name (or path "a/b") in every loaded scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Also finds inactive objects; for automation and scene wiring.
  static GameObject* FindIncludingInactive(std::string_view name);
  // Visits the objects of every loaded scene (active ones only unless includeInactive); stop by returning false.
  static void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = false);
  // The first enabled component of type T on an active object of any loaded scene.
  template <typename T>
  static T* FindObjectOfType() {
    T* found = nullptr;
    ForEachObject([&](GameObject& g) {
      for (T* t : g.GetComponents<T>())
        if (t->enabled()) {
          found = t;
          return false;
        }
      return true;
    });
    return found;
  }

  // Engine internals.
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);
  void ReparentTo(GameObject* newParent, Scene* newScene);
  std::unique_ptr<GameObject> DetachFromOwner();
  void RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
  // Call after marking one of its components destroyed.
  void ForgetLookups() { lookups_.clear(); }
  bool destroyed = false;
  bool lifecycleDeferred = false;  // true while a builder is still wiring it

 private:
  friend class Transform;
  friend class Scene;
  template <typename T>
  static constexpr char kTypeKey = 0;  // its address names the type
  struct Lookup {
    const void* type;
    void* found;  // already converted to the asked type, or null
  };
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  mutable std::vector<Lookup> lookups_;
};

}  // namespace engine
