#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Prefs.hpp"

namespace engine {
namespace {
Engine* instance = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<SteadyClock>()),
      maxFixedSteps_(std::max(1, config.maxFixedStepsPerFrame)) {
  if (instance) throw std::logic_error("only one Engine may exist at a time");
  instance = this;
  Time::Reset();
  startReal_ = lastReal_ = clock_->Now();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->SetLoaded(true);
  activeScene_ = std::make_unique<Scene>("Untitled", -1);
  activeScene_->SetLoaded(true);
}

Engine::~Engine() {
  Shutdown();
  activeScene_.reset();
  persistent_.reset();
  instance = nullptr;
}

void Engine::Shutdown() {
  if (activeScene_->isLoaded()) UnloadScene(*activeScene_);
  if (persistent_->isLoaded()) UnloadScene(*persistent_);
  routines_.clear();
  invokes_.clear();
  pendingLoads_.clear();
}

Engine& Engine::Get() {
  if (!instance) throw std::logic_error("no Engine exists");
  return *instance;
}

Engine* Engine::TryGet() { return instance; }

void Engine::AddModule(EngineModule* module) {
  if (module && std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) { std::erase(modules_, module); }

void Engine::Guard(const Component* component, const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::string where = component && component->gameObject() ? component->gameObject()->name : std::string("?");
    Log::Exception(e, fmt::format("{} ({})", where, what));
  } catch (...) {
    Log::Error("unknown exception in {}", what);
  }
}

// ---------------------------------------------------------------- frame

void Engine::Frame() {
  double now = clock_->Now();
  double real = std::max(0.0, now - lastReal_);
  lastReal_ = now;
  realtime_ = now - startReal_;
  float unscaled = static_cast<float>(std::min<double>(real, Time::maximumDeltaTime));
  float scale = std::max(0.0f, Time::timeScale);
  Time::unscaledDeltaTime = unscaled;
  Time::deltaTime = unscaled * scale;
  scaledTime_ += Time::deltaTime;
  unscaledTime_ += unscaled;
  Time::time = static_cast<float>(scaledTime_);
  Time::unscaledTime = static_cast<float>(unscaledTime_);
  Time::realtimeSinceStartup = static_cast<float>(realtime_);
  Time::frameCount++;

  MainThreadQueue::Main().Drain();
  for (EngineModule* m : std::vector(modules_)) m->BeginFrame();
  RunPendingStarts();

  accumulator_ += Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  int steps = 0;
  while (accumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    if (steps == maxFixedSteps_) {
      accumulator_ = 0;
      break;
    }
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    ForEachLive([](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
    for (EngineModule* m : std::vector(modules_)) m->FixedStep(Time::fixedDeltaTime);
    for (EngineModule* m : std::vector(modules_)) m->AfterFixedStep();
    Time::fixedTime += Time::fixedDeltaTime;
    accumulator_ -= Time::fixedDeltaTime;
    Time::inFixedTimeStep = false;
    ++steps;
  }
  Time::deltaTime = frameDelta;
  for (EngineModule* m : std::vector(modules_)) m->PreUpdate();

  RunPendingStarts();
  ForEachLive([](Component& c) { c.Update(); }, "Update");
  TickInvokes();
  TickRoutines();
  ForEachLive([](Component& c) { c.LateUpdate(); }, "LateUpdate");
  for (EngineModule* m : std::vector(modules_)) m->LateFrame(Time::deltaTime, Time::unscaledDeltaTime);
  for (EngineModule* m : std::vector(modules_)) m->Render();
  EndOfFrame();
}

void Engine::ForEachLive(const std::function<void(Component&)>& call, const char* what) {
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    Component* c = registry_[i];
    if (!c || !c->life().started || !c->isActiveAndEnabled()) continue;
    Guard(c, what, [&] { call(*c); });
  }
}

void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->life().started || !c->isActiveAndEnabled()) continue;
      c->life().started = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

void Engine::EndOfFrame() {
  ProcessDestroys();
  ProcessLoads();
  Compact();
  Prefs::Commit();  // a crash loses at most this frame's changes
  for (EngineModule* m : std::vector(modules_)) m->EndFrame();
}

void Engine::Compact() {
  if (!registryHoles_) return;
  std::erase(registry_, nullptr);
  for (std::size_t i = 0; i < registry_.size(); ++i) registry_[i]->life().registryIndex = i;
  registryHoles_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  auto created = std::move(deferred_);
  deferred_.clear();
  for (auto& ref : created)
    if (GameObject* g = ref.get()) g->lifecycleDeferred = false;
  for (auto& ref : created) {
    GameObject* g = ref.get();
    if (!g || g->destroyed || !g->activeInHierarchy()) continue;
    RunLifecycleOnActivate(*g);
  }
}

void Engine::NoteCreated(GameObject& object) {
  object.lifecycleDeferred = true;
  deferred_.emplace_back(&object);
}

void Engine::OnComponentAttached(Component& component) {
  component.life().registryIndex = registry_.size();
  registry_.push_back(&component);
  GameObject* owner = component.gameObject();
  if (!owner || owner->lifecycleDeferred || !owner->activeInHierarchy()) return;
  CallAwakeAndEnable(component);
}

void Engine::CallAwakeAndEnable(Component& c) {
  Ref<Component> alive(&c);
  if (c.life().destroyed) return;
  if (!c.life().awoken) {
    c.life().awoken = true;
    Guard(&c, "Awake", [&c] { c.Awake(); });
  }
  if (!alive || !c.isActiveAndEnabled() || c.life().enableCalled) return;
  c.life().enableCalled = true;
  Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
  if (alive && !c.life().started) pendingStart_.emplace_back(&c);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  GameObject* owner = c.gameObject();
  if (!owner || owner->lifecycleDeferred || c.life().destroyed) return;
  if (c.enabled()) {
    if (owner->activeInHierarchy()) CallAwakeAndEnable(c);
  } else if (c.life().enableCalled) {
    c.life().enableCalled = false;
    Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
  }
}

void Engine::RunLifecycleOnActivate(GameObject& object) {
  std::vector<Ref<Component>> comps;
  for (auto& c : object.components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !object.activeInHierarchy()) continue;
    CallAwakeAndEnable(*c);
  }
}

void Engine::RunLifecycleOnDeactivate(GameObject& object) {
  std::vector<Ref<Component>> comps;
  for (auto& c : object.components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(*b);
    if (!c->life().enableCalled) continue;
    c->life().enableCalled = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void Engine::OnActiveChanged(const std::vector<GameObject*>& changed) {
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& ref : refs) {
    GameObject* g = ref.get();
    if (!g || g->lifecycleDeferred || g->destroyed) continue;
    if (g->activeInHierarchy())
      RunLifecycleOnActivate(*g);
    else
      RunLifecycleOnDeactivate(*g);
  }
}

void Engine::Unregister(Component& component) {
  std::size_t idx = component.life().registryIndex;
  if (idx < registry_.size() && registry_[idx] == &component) {
    registry_[idx] = nullptr;
    registryHoles_ = true;
  }
  component.life().registryIndex = static_cast<std::size_t>(-1);
}

void Engine::QueueDestroy(Object* target, bool isGameObject, float delay) {
  destroyQueue_.push_back({target->LifeToken(), target, isGameObject, scaledTime_ + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
  for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : destroyQueue_) {
      if (p.life.expired()) continue;
      (p.due <= scaledTime_ + kTimeEpsilon ? due : later).push_back(p);
    }
    destroyQueue_ = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      if (p.life.expired()) continue;
      if (p.isGameObject)
        DestroyNow(*static_cast<GameObject*>(p.target));
      else
        DestroyNow(*static_cast<Component*>(p.target));
    }
  }
}

namespace {
void Collect(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (auto& c : root.children()) Collect(*c, out);
}
}  // namespace

void Engine::DestroyNow(GameObject& object) {
  if (object.destroyed) return;
  std::vector<GameObject*> all;
  Collect(object, all);
  for (GameObject* g : all) g->destroyed = true;
  for (GameObject* g : all) {
    for (auto& c : g->components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        StopRoutines(*b);
        CancelInvoke(*b, nullptr);
      }
      if (!c->life().enableCalled) continue;
      c->life().enableCalled = false;
      Guard(c.get(), "OnDisable", [&c] { c->OnDisable(); });
    }
  }
  for (GameObject* g : all) {
    for (auto& c : g->components()) {
      c->life().destroyed = true;
      if (c->life().awoken) Guard(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    }
  }
  auto owned = object.DetachFromOwner();
  owned.reset();
}

void Engine::DestroyNow(Component& component) {
  if (component.life().destroyed) return;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    StopRoutines(*b);
    CancelInvoke(*b, nullptr);
  }
  if (component.life().enableCalled) {
    component.life().enableCalled = false;
    Guard(&component, "OnDisable", [&component] { component.OnDisable(); });
  }
  component.life().destroyed = true;
  if (component.life().awoken) Guard(&component, "OnDestroy", [&component] { component.OnDestroy(); });
  if (GameObject* owner = component.gameObject()) owner->RemoveComponent(&component);
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> Engine::loadedScenes() { return {activeScene_.get(), persistent_.get()}; }

void Engine::RegisterScene(std::string name, SceneManager::Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::string Engine::SceneNameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
  return buildList_[static_cast<std::size_t>(buildIndex)];
}

bool Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.", name);
    return false;
  }
  pendingLoads_.push_back({name, std::move(op), 0});
  return true;
}

void Engine::ProcessLoads() {
  if (pendingLoads_.empty()) return;
  std::size_t chosen = pendingLoads_.size();
  for (std::size_t i = 0; i < pendingLoads_.size(); ++i) {
    auto& p = pendingLoads_[i];
    if (!p.op) {
      chosen = std::min(chosen, i);
      continue;
    }
    p.framesWaited++;
    p.op->progress = std::min(0.9f, 0.3f * static_cast<float>(p.framesWaited));
    if (p.op->progress >= 0.9f && p.op->allowSceneActivation) chosen = std::min(chosen, i);
  }
  if (chosen == pendingLoads_.size()) return;
  PendingLoad load = pendingLoads_[chosen];
  pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(chosen));
  LoadSceneNow(load.name);
  if (load.op) {
    load.op->progress = 1.0f;
    load.op->isDone = true;
  }
}

void Engine::UnloadScene(Scene& scene) {
  for (EngineModule* m : std::vector(modules_)) m->OnSceneUnloading(scene);
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots()) roots.emplace_back(r.get());
  for (auto& ref : roots)
    if (GameObject* g = ref.get()) DestroyNow(*g);
  scene.SetLoaded(false);
}

void Engine::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.", name);
    return;
  }
  UnloadScene(*activeScene_);
  int index = -1;
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) index = static_cast<int>(i);
  activeScene_ = std::make_unique<Scene>(name, index);
  activeScene_->SetLoaded(true);
  SceneManager::Builder builder = it->second;
  BeginBuild();
  try {
    builder(*activeScene_);
  } catch (const std::exception& e) {
    Log::Exception(e, fmt::format("building scene {}", name));
  }
  EndBuild();
  for (EngineModule* m : std::vector(modules_)) m->OnSceneLoaded(*activeScene_);
  for (auto& [id, listener] : std::vector(sceneLoaded_)) {
    try {
      listener(*activeScene_);
    } catch (const std::exception& e) {
      Log::Exception(e, "sceneLoaded");
    }
  }
}

SceneManager::ListenerId Engine::AddSceneLoaded(std::function<void(Scene&)> listener) {
  sceneLoaded_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Engine::RemoveSceneLoaded(SceneManager::ListenerId id) {
  std::erase_if(sceneLoaded_, [id](auto& e) { return e.first == id; });
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy() || owner.life().destroyed) {
    Log::Warning("Coroutine couldn't be started because the the game object '{}' is inactive!",
                 owner.gameObject() ? owner.gameObject()->name : "?");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Behaviour>(&owner);
  entry->routine = std::move(routine);
  auto h = entry->routine.handle();
  h.promise().state = &entry->state;
  entry->state.root = entry->state.current = h;
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  ResumeRoutine(e);
  return handle;
}

void Engine::ResumeRoutine(RoutineEntry& e) {
  e.state.wait = WaitKind::None;
  e.state.predicate = nullptr;
  e.state.current.resume();
  if (e.state.root.done()) {
    if (auto error = e.state.root.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        Log::Exception(ex, fmt::format("{} (routine)", e.owner ? e.owner->name() : std::string("?")));
      } catch (...) {
        Log::Error("unknown exception in a routine");
      }
    }
    e.dead = true;
  }
}

bool Engine::RoutineReady(RoutineEntry& e) {
  const RoutineState& s = e.state;
  bool nextFrame = Time::frameCount > s.frame;
  switch (s.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return nextFrame;
    case WaitKind::Scaled: return nextFrame && scaledTime_ + kTimeEpsilon >= s.until;
    case WaitKind::Realtime: return nextFrame && realtime_ + kTimeEpsilon >= s.until;
    case WaitKind::Until: {
      if (!nextFrame || !s.predicate) return nextFrame;
      bool ready = false;
      Guard(e.owner.get(), "WaitUntil", [&] { ready = s.predicate(); });
      return ready;
    }
  }
  return true;
}

void Engine::TickRoutines() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    if (!e.owner) {
      e.dead = true;
      continue;
    }
    if (RoutineReady(e) && !e.dead) ResumeRoutine(e);
  }
  std::erase_if(routines_, [](auto& e) { return e->dead; });
}

void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id) e->dead = true;
}

void Engine::StopRoutines(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e->owner.get() == &owner) e->dead = true;
}

bool Engine::IsRunning(RoutineHandle handle) const {
  for (auto& e : routines_)
    if (e->id == handle.id) return !e->dead && e->owner;
  return false;
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Behaviour& owner, std::string name, float delay, float period, bool repeating) {
  if (repeating && period <= 0) {
    Log::Warning("InvokeRepeating {} with a period of {}: called once", name, period);
    repeating = false;
  }
  invokes_.push_back({Ref<Behaviour>(&owner), &owner, std::move(name), scaledTime_ + std::max(0.0f, delay), period,
                      repeating});
}

void Engine::TickInvokes() {
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].dead) continue;
    Behaviour* owner = invokes_[i].owner.get();
    if (!owner) {
      invokes_[i].dead = true;
      continue;
    }
    if (scaledTime_ + kTimeEpsilon < invokes_[i].due) continue;
    std::string name = invokes_[i].name;
    if (invokes_[i].repeating)
      invokes_[i].due += invokes_[i].period;
    else
      invokes_[i].dead = true;
    Guard(owner, name.c_str(), [&] { owner->CallByName(name); });
  }
  std::erase_if(invokes_, [](auto& e) { return e.dead; });
}

void Engine::CancelInvoke(const Behaviour& owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e.ownerKey == &owner && (!name || e.name == *name)) e.dead = true;
}

bool Engine::IsInvoking(const Behaviour& owner, const std::string* name) const {
  for (auto& e : invokes_)
    if (!e.dead && e.ownerKey == &owner && (!name || e.name == *name)) return true;
  return false;
}

}  // namespace engine
