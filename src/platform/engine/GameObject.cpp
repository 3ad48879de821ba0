/*
 * Keeps the tree of game objects: each is owned by its parent or, as a root, by its scene, and
 * caches whether it is active in the hierarchy. Tree and cache are settled first, and only then
 * does the engine hear which objects flipped, so its callbacks see a consistent state. Without an
 * engine the tree still changes, but nobody is notified and searches find nothing.
 */
#include "platform/engine/GameObject.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Scene.hpp"

namespace engine {

GameObject::GameObject(std::string name_, Scene& scene) : name(std::move(name_)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives the object it hangs on. A component's slot reads
  // null before it goes, so a look-up from a sibling's destructor skips it instead of meeting freed memory.
  children_.clear();
  for (auto& c : components_) c.reset();
  components_.clear();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A root has no parent to switch it off, so it counts as having an active one.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  std::vector<GameObject*> changed;
  RefreshActiveInHierarchy(parentActive, changed);
  if (!changed.empty())
    if (Engine* e = Engine::TryGet()) e->OnActiveChanged(changed);
}

// Collects only objects whose effective state flips, parents before children. If A has children B
// (on) and C (off), switching A off lists A and B; C was inactive already.
void GameObject::RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (auto& child : children_) child->RefreshActiveInHierarchy(now, changed);
}

// Owner and list are set before the engine is told, so whatever it calls can already reach the
// object. The cached look-ups are dropped because they may lack the new component.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  lookups_.clear();
  if (Engine* e = Engine::TryGet()) e->OnComponentAttached(c);
}

void GameObject::RemoveComponent(Component* component) {
  // The list owns its components, so erasing destroys this one and the caller's pointer dangles
  // afterwards.
  std::erase_if(components_, [component](auto& c) { return c.get() == component; });
  lookups_.clear();
}

// Hands ownership to the caller, who must keep the result: letting it go destroys this object and
// its subtree. Null means the parent did not hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    auto self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
  }
  return scene_->ReleaseRoot(this);
}

// Moves the whole subtree. newParent must lie outside it, or the object would end up owning
// itself. A null newScene keeps the present scene, so a parent in another scene needs that scene
// passed too.
void GameObject::ReparentTo(GameObject* newParent, Scene* newScene) {
  auto self = DetachFromOwner();
  if (!self) return;
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    all.push_back(g);
    for (auto& c : g->children_) stack.push_back(c.get());
  }
  Scene* target = newScene ? newScene : scene_;
  for (GameObject* g : all) g->scene_ = target;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    target->AdoptRoot(std::move(self));
  }
  // Runs only once the new parent and owner are in place.
  transform_.Reparented();
  std::vector<GameObject*> changed;
  RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true, changed);
  if (!changed.empty())
    if (Engine* e = Engine::TryGet()) e->OnActiveChanged(changed);
}

namespace {

// Stops at the first match instead of walking the rest of every scene.
template <typename Match>
GameObject* FindInScenes(const Match& match, bool includeInactive) {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  GameObject* found = nullptr;
  for (Scene* s : e->loadedScenes()) {
    s->VisitObjects(
        [&](GameObject& g) {
          // Returning false ends the walk, so the first match is kept and not overwritten by a
          // later one.
          if (!g.destroyed && (includeInactive || g.activeInHierarchy()) && match(g)) found = &g;
          return !found;
        },
        includeInactive);
    if (found) break;
  }
  return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) return FindInScenes([&](GameObject& g) { return g.name == nameOrPath; }, false);
  // For "A/B/C" the first active object named "A", at any depth, is taken and its transform is
  // asked for "B/C". Other objects named "A" are not tried if that fails.
  std::string_view head = nameOrPath.substr(0, slash);
  GameObject* root = FindInScenes([&](GameObject& g) { return g.name == head; }, false);
  if (!root) return nullptr;
  Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
  // The head was active, but an object further down may not be, so it is checked again.
  return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindIncludingInactive(std::string_view name) {
  return FindInScenes([&](GameObject& g) { return g.name == name; }, true);
}

void GameObject::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
  Engine* e = Engine::TryGet();
  if (!e) return;
  for (Scene* s : e->loadedScenes()) {
    // Destroyed or filtered objects yield true without reaching visit, which means carry on; false
    // from visit also skips the remaining scenes.
    bool goOn = s->VisitObjects(
        [&](GameObject& g) { return g.destroyed || (!includeInactive && !g.activeInHierarchy()) || visit(g); },
        includeInactive);
    if (!goOn) break;
  }
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return FindInScenes([&](GameObject& g) { return g.tag == t; }, false);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  Engine* e = Engine::TryGet();
  if (!e) return out;
  for (Scene* s : e->loadedScenes())
    s->VisitObjects(
        [&](GameObject& g) {
          if (!g.destroyed && g.activeInHierarchy() && g.tag == t) out.push_back(&g);
          return true;
        },
        false);
  return out;
}

}  // namespace engine
