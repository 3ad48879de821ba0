/*
 * Runs the game world one frame at a time: time values first, then fixed steps, updates, delayed
 * calls, routines and late updates, with destroys and scene loads held back to the end of the
 * frame. An attached component enters the per-frame lists at once, gets Awake and OnEnable when
 * its object is active, and waits in a queue for Start. Callbacks may create, disable or delete
 * objects while a list is being walked, so entries are nulled or marked dead and removed later,
 * and copied lists hold Ref handles that are checked again before use.
 */
#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ScreenHold.hpp"

namespace engine {
namespace {
Engine* instance = nullptr;
// Absorbs rounding in summed times: with a step of 0.02, an accumulator of 0.0199995 still runs
// the step.
constexpr double kTimeEpsilon = 1e-6;
// Indexes of the per-frame hooks' lists; the bit of hook i in LifeState::defaultHooks is 1 << i.
constexpr std::size_t kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2;

// Kept outside the engine object, so a hook registered once also runs when a later engine shuts
// down.
std::vector<std::function<void()>>& ShutdownHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<SteadyClock>()),
      maxFixedSteps_(std::max(1, config.maxFixedStepsPerFrame)) {
  // Tested before instance or Time is touched. The destructor does not run after a throwing
  // constructor, so instance goes on pointing at the first engine.
  if (instance) throw std::logic_error("only one Engine may exist at a time");
  instance = this;
  Time::Reset();
  ScreenHold::ReleaseAll();
  startReal_ = lastReal_ = clock_->Now();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->SetLoaded(true);
  activeScene_ = std::make_unique<Scene>("Untitled", -1);
  activeScene_->SetLoaded(true);
}

// The scenes must go while instance is still set: ~Component finds the engine through TryGet to
// take itself out of the hook lists.
Engine::~Engine() {
  Shutdown();
  activeScene_.reset();
  persistent_.reset();
  instance = nullptr;
}

// Driver calls this and the destructor calls it again. The isLoaded tests keep the scenes from
// being unloaded twice, but the shutdown hooks run on both calls and must bear that.
void Engine::Shutdown() {
  if (activeScene_->isLoaded()) UnloadScene(*activeScene_);
  if (persistent_->isLoaded()) UnloadScene(*persistent_);
  routines_.clear();
  invokes_.clear();
  pendingLoads_.clear();
  for (auto& hook : ShutdownHooks()) hook();
}

void Engine::AtEveryShutdown(std::function<void()> hook) {
  if (hook) ShutdownHooks().push_back(std::move(hook));
}

Engine& Engine::Get() {
  if (!instance) throw std::logic_error("no Engine exists");
  return *instance;
}

Engine* Engine::TryGet() { return instance; }

void Engine::AddModule(EngineModule* module) {
  if (module && std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) {
  if (!module) return;
  if (modulesVisiting_ == 0) {
    std::erase(modules_, module);
    return;
  }
  // Erasing now would shift the modules of the walk in progress.
  std::replace(modules_.begin(), modules_.end(), module, static_cast<EngineModule*>(nullptr));
  moduleHoles_ = true;
}

// Visit counts nested walks, and its destructor closes the holes left by RemoveModule when the
// outermost walk ends, also when a call throws. The size is read once, so a module added during a
// walk is first called by the next one.
template <typename Call>
void Engine::ForEachModule(Call call) {
  struct Visit {
    Engine& e;
    explicit Visit(Engine& engine) : e(engine) { ++e.modulesVisiting_; }
    ~Visit() {
      if (--e.modulesVisiting_ == 0 && e.moduleHoles_) {
        std::erase(e.modules_, nullptr);
        e.moduleHoles_ = false;
      }
    }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;
  } visit(*this);
  for (std::size_t i = 0, n = modules_.size(); i < n; ++i)
    if (EngineModule* m = modules_[i]) call(*m);
}

void Engine::LogFailure(const Component* component, const char* what, const std::exception* error) {
  if (!error) {
    Log::Error("unknown exception in {}", what);
    return;
  }
  std::string where = component && component->gameObject() ? component->gameObject()->name : std::string("?");
  Log::Exception(*error, fmt::format("{} ({})", where, what));
}

// ---------------------------------------------------------------- frame

void Engine::Frame() {
  double now = clock_->Now();
  // A clock that steps backwards counts as no time passed.
  double real = std::max(0.0, now - lastReal_);
  lastReal_ = now;
  realtime_ = now - startReal_;
  // With a cap of 0.1, a stall of 3 s moves the game by 0.1 s while realtime_ still moves by 3.
  float unscaled = static_cast<float>(std::min<double>(real, Time::maximumDeltaTime));
  // An overlay holding the game stops its world without touching the scale the game has set.
  float scale = ScreenHold::Active() ? 0.0f : std::max(0.0f, Time::timeScale);
  Time::unscaledDeltaTime = unscaled;
  Time::deltaTime = unscaled * scale;
  scaledTime_ += Time::deltaTime;
  unscaledTime_ += unscaled;
  Time::time = static_cast<float>(scaledTime_);
  Time::unscaledTime = static_cast<float>(unscaledTime_);
  Time::realtimeSinceStartup = static_cast<float>(realtime_);
  Time::frameCount++;

  MainThreadQueue::Main().Drain();
  ForEachModule([](EngineModule& m) { m.BeginFrame(); });
  RunPendingStarts();

  // What is left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01.
  accumulator_ += Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  int steps = 0;
  while (accumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    // Time beyond the step limit is thrown away, or slow frames would ask for ever more steps.
    // With a limit of 5, a step of 0.02 and 0.2 s waiting, five steps run and the other 0.1 s is
    // lost.
    if (steps == maxFixedSteps_) {
      accumulator_ = 0;
      break;
    }
    Time::inFixedTimeStep = true;
    // Code running inside a step reads the step length as deltaTime; the frame's own value is put
    // back after the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    ForEachLive(kFixedUpdateList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    ForEachModule([](EngineModule& m) { m.FixedStep(Time::fixedDeltaTime); });
    ForEachModule([](EngineModule& m) { m.AfterFixedStep(); });
    Time::fixedTime += Time::fixedDeltaTime;
    accumulator_ -= Time::fixedDeltaTime;
    Time::inFixedTimeStep = false;
    ++steps;
  }
  Time::deltaTime = frameDelta;
  ForEachModule([](EngineModule& m) { m.PreUpdate(); });

  // A second pass, so components enabled during the fixed steps or PreUpdate get Start before this
  // frame's Update.
  RunPendingStarts();
  ForEachLive(kUpdateList, "Update", [](Component& c) { c.Update(); });
  TickInvokes();
  TickRoutines();
  ForEachLive(kLateUpdateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  ForEachModule([](EngineModule& m) { m.LateFrame(Time::deltaTime, Time::unscaledDeltaTime); });
  ForEachModule([](EngineModule& m) { m.Render(); });
  EndOfFrame();
}

// The outer loop enters the try block again after a throw, and its ++i steps past the component
// that threw. The walk goes by index because an append may move the list's storage.
template <typename Call>
void Engine::ForEachLive(std::size_t hook, const char* what, Call call) {
  auto& list = hooks_[hook];
  const auto bit = static_cast<std::uint8_t>(1u << hook);
  // Components attached meanwhile are appended and seen by the same walk; one that throws is skipped over.
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      for (; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (c->life().defaultHooks & bit) {
          Drop(hook, i);
          continue;
        }
        if (!c->life().started || !c->isActiveAndEnabled()) continue;
        call(*c);
        // A default hook sets its bit, so a component without an override costs one empty call and
        // then leaves the list. The slot is compared first because the call may have deleted c;
        // Unregister has then nulled the slot, and c must not be read.
        if (list[i] == c && (c->life().defaultHooks & bit)) Drop(hook, i);
      }
    } catch (const std::exception& e) {
      // The slot is read again because the component may be gone by now; LogFailure prints "?" for
      // a null one.
      LogFailure(list[i], what, &e);
    } catch (...) {
      LogFailure(list[i], what, nullptr);
    }
  }
}

// Nulling instead of erasing keeps the other components' hookSlot values and the index of a
// running walk right until Compact.
void Engine::Drop(std::size_t hook, std::size_t slot) {
  hooks_[hook][slot]->life().hookSlot[hook] = Component::LifeState::kNoSlot;
  hooks_[hook][slot] = nullptr;
  hookHoles_ = true;
}

// Start may enable further components, which join pendingStart_ and are handled by the next turn
// of the loop, so the queue is empty on return.
void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      // A component that is inactive now loses its place, but started stays false, so its next
      // OnEnable queues it again. One queued twice is stopped by the started test.
      if (!c || c->life().started || !c->isActiveAndEnabled()) continue;
      c->life().started = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

// Destroys come before loads, and both before Compact, so the holes they leave are closed in the
// same frame. No hook list is being walked at this point, which Compact needs.
void Engine::EndOfFrame() {
  ProcessDestroys();
  ProcessLoads();
  Compact();
  Prefs::Commit();  // a crash loses at most this frame's changes
  ForEachModule([](EngineModule& m) { m.EndFrame(); });
}

void Engine::Compact() {
  if (!hookHoles_) return;
  for (std::size_t hook = 0; hook < hooks_.size(); ++hook) {
    auto& list = hooks_[hook];
    std::erase(list, nullptr);
    // Slots are renumbered to match: in a list of A, null, C, the slot of C goes from 2 to 1.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->life().hookSlot[hook] = i;
  }
  hookHoles_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::BeginBuild() { ++buildDepth_; }

// Only the outermost EndBuild does the work. The deferred flag is cleared on the whole batch
// before the first Awake runs, so an Awake that attaches to or switches a later object of the
// batch gets the normal lifecycle calls. Objects are looked up again in the second loop because an
// earlier callback may have destroyed them.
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

// While the flag is set, attaching, enabling and activating make no lifecycle calls for the
// object; EndBuild makes them up.
void Engine::NoteCreated(GameObject& object) {
  object.lifecycleDeferred = true;
  deferred_.emplace_back(&object);
}

// The component goes into each hook list whose default bit is not set, since whether it overrides
// a hook is learnt by calling it once. The lists are filled even for an inactive object; the walk
// skips it until it has started.
void Engine::OnComponentAttached(Component& component) {
  for (std::size_t hook = 0; hook < hooks_.size(); ++hook) {
    if (component.life().defaultHooks & (1u << hook)) continue;
    component.life().hookSlot[hook] = hooks_[hook].size();
    hooks_[hook].push_back(&component);
  }
  GameObject* owner = component.gameObject();
  if (!owner || owner->lifecycleDeferred || !owner->activeInHierarchy()) return;
  CallAwakeAndEnable(component);
}

// Flags are set before their callbacks, so a nested call does not repeat them. If Awake switches
// the component off and on, the nested call runs OnEnable and the outer one returns at
// enableCalled. The Ref guards against a callback deleting the component, and one that Awake
// leaves disabled gets no OnEnable.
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

// Switching off a component runs OnDisable but leaves its routines and delayed calls going;
// deactivating the object stops the routines too.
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

// Walks a copy because Awake and OnEnable may add or remove components. One attached meanwhile
// gets its calls from OnComponentAttached. An earlier callback may also deactivate the object,
// which ends the calls for the rest.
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
    // The behaviour flag is what makes this cast valid. Delayed calls are not cancelled here and
    // still fire on an inactive object.
    if (c->life().behaviour) StopRoutines(*static_cast<Behaviour*>(c));
    if (!c->life().enableCalled) continue;
    c->life().enableCalled = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

// Goes by each object's state at the time of its turn, not when the list was made, as a callback
// earlier in the list may have switched it again.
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
  for (std::size_t hook = 0; hook < hooks_.size(); ++hook) {
    std::size_t slot = component.life().hookSlot[hook];
    // kNoSlot is the largest size_t, so it fails the range test and a component already dropped
    // from a list is passed over.
    if (slot < hooks_[hook].size() && hooks_[hook][slot] == &component) Drop(hook, slot);
  }
}

void Engine::MarkDestroyed(Component& component) {
  component.life().destroyed = true;
  if (GameObject* owner = component.gameObject()) owner->ForgetLookups();
}

// The token says whether the bare pointer may still be used. The due time is in scaled time, so a
// delayed destroy waits while the game is paused; a delay of 0 falls due at the next
// ProcessDestroys.
void Engine::QueueDestroy(Object* target, bool isGameObject, float delay) {
  destroyQueue_.push_back({target->LifeToken(), target, isGameObject, scaledTime_ + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
  // OnDisable and OnDestroy may queue more destroys, which the next round takes. Eight rounds
  // bound the work of one frame; what is left stays queued for the next.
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
      // Tested again because destroying a parent earlier in this round may have deleted this
      // target too.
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

// Works in passes over the whole subtree: mark, OnDisable, OnDestroy, delete. Marking first makes
// a nested DestroyNow on the same objects return at once, and deleting last lets callbacks still
// reach the other objects of the subtree.
void Engine::DestroyNow(GameObject& object) {
  if (object.destroyed) return;
  std::vector<GameObject*> all;
  Collect(object, all);
  for (GameObject* g : all) g->destroyed = true;
  for (GameObject* g : all) {
    for (auto& c : g->components()) {
      if (c->life().behaviour) {
        auto& b = static_cast<Behaviour&>(*c);
        StopRoutines(b);
        CancelInvoke(b, nullptr);
      }
      if (!c->life().enableCalled) continue;
      c->life().enableCalled = false;
      Guard(c.get(), "OnDisable", [&c] { c->OnDisable(); });
    }
  }
  for (GameObject* g : all) {
    for (auto& c : g->components()) {
      MarkDestroyed(*c);
      // OnDestroy is paired with Awake: a component that never woke gets neither.
      if (c->life().awoken) Guard(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    }
  }
  auto owned = object.DetachFromOwner();
  owned.reset();
}

void Engine::DestroyNow(Component& component) {
  if (component.life().destroyed) return;
  if (component.life().behaviour) {
    auto& b = static_cast<Behaviour&>(component);
    StopRoutines(b);
    CancelInvoke(b, nullptr);
  }
  if (component.life().enableCalled) {
    component.life().enableCalled = false;
    Guard(&component, "OnDisable", [&component] { component.OnDisable(); });
  }
  MarkDestroyed(component);
  if (component.life().awoken) Guard(&component, "OnDestroy", [&component] { component.OnDestroy(); });
  // Must stay last, as the component may be deleted by this call.
  if (GameObject* owner = component.gameObject()) owner->RemoveComponent(&component);
}

// ---------------------------------------------------------------- scenes

void Engine::BroadcastApplicationPause(bool paused) {
  // Gathered first: a callback may create or destroy objects.
  std::vector<Ref<Component>> listeners;
  for (Scene* scene : loadedScenes()) {
    scene->VisitObjects(
        [&](GameObject& object) {
          for (auto& component : object.components())
            if (component->enabled()) listeners.emplace_back(component.get());
          return true;
        },
        false);
  }
  for (auto& listener : listeners)
    if (Component* c = listener.get()) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

std::vector<Scene*> Engine::loadedScenes() { return {activeScene_.get(), persistent_.get()}; }

void Engine::RegisterScene(std::string name, SceneManager::Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::string Engine::SceneNameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
  return buildList_[static_cast<std::size_t>(buildIndex)];
}

// Only queues the load. The switch happens in EndOfFrame, so the running frame's objects are not
// deleted beneath their own callbacks.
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
  // The size of the list stands for "none ready". At most one load is carried out per call, the
  // earliest ready one; the others keep waiting.
  std::size_t chosen = pendingLoads_.size();
  for (std::size_t i = 0; i < pendingLoads_.size(); ++i) {
    auto& p = pendingLoads_[i];
    if (!p.op) {
      chosen = std::min(chosen, i);
      continue;
    }
    p.framesWaited++;
    // Progress goes 0.3, 0.6, 0.9, so an asynchronous load is ready at the third call and then
    // stays at 0.9 for as long as allowSceneActivation is false.
    p.op->progress = std::min(0.9f, 0.3f * static_cast<float>(p.framesWaited));
    if (p.op->progress >= 0.9f && p.op->allowSceneActivation) chosen = std::min(chosen, i);
  }
  if (chosen == pendingLoads_.size()) return;
  // Copied and erased before loading, because the new scene's code may request another load and so
  // change the list.
  PendingLoad load = pendingLoads_[chosen];
  pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(chosen));
  LoadSceneNow(load.name);
  if (load.op) {
    load.op->progress = 1.0f;
    load.op->isDone = true;
  }
}

void Engine::UnloadScene(Scene& scene) {
  ForEachModule([&scene](EngineModule& m) { m.OnSceneUnloading(scene); });
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots()) roots.emplace_back(r.get());
  for (auto& ref : roots)
    if (GameObject* g = ref.get()) DestroyNow(*g);
  scene.SetLoaded(false);
}

// An unknown name leaves the current scene in place. Building is wrapped in BeginBuild and
// EndBuild so that Awake first runs when the scene is complete. If the builder throws a standard
// exception, the scene goes on with what was built so far.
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
  // A copy, so a builder that registers its own name again does not replace the function being
  // run.
  SceneManager::Builder builder = it->second;
  BeginBuild();
  try {
    builder(*activeScene_);
  } catch (const std::exception& e) {
    Log::Exception(e, fmt::format("building scene {}", name));
  }
  EndBuild();
  ForEachModule([this](EngineModule& m) { m.OnSceneLoaded(*activeScene_); });
  // Iterates over a copy, so listeners may add or remove listeners; one removed during the walk is
  // still called this time.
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
  // Allocated on the heap because the promise keeps a pointer to entry->state, which must not move
  // when routines_ grows.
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
  // Runs the routine up to its first wait before the caller gets the handle back.
  ResumeRoutine(e);
  return handle;
}

void Engine::ResumeRoutine(RoutineEntry& e) {
  e.state.wait = WaitKind::None;
  e.state.predicate = nullptr;
  // current is what gets resumed, but the entry ends when root is done, and the error is taken
  // from root.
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
  // With s.frame at 10, no wait of the kinds below other than None ends during frame 10, even if
  // its time is already up; frame 11 is the earliest.
  bool nextFrame = Time::frameCount > s.frame;
  switch (s.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return nextFrame;
    case WaitKind::Scaled:
      return nextFrame && scaledTime_ + kTimeEpsilon >= s.until;
    case WaitKind::Realtime:
      return nextFrame && realtime_ + kTimeEpsilon >= s.until;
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
  // The size is read again on each turn, as a resumed routine may start others.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    if (!e.owner) {
      e.dead = true;
      continue;
    }
    // The second test of dead matters because a WaitUntil predicate may stop its own routine.
    if (RoutineReady(e) && !e.dead) ResumeRoutine(e);
  }
  std::erase_if(routines_, [](auto& e) { return e->dead; });
}

// Marks the entry and leaves the erasing to TickRoutines: a routine may stop itself, and its
// coroutine frame must not be destroyed while it runs.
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
  // A period of 0 would leave the due time where it is, so the call would fire on every frame.
  if (repeating && period <= 0) {
    Log::Warning("InvokeRepeating {} with a period of {}: called once", name, period);
    repeating = false;
  }
  invokes_.push_back(
      {Ref<Behaviour>(&owner), &owner, std::move(name), scaledTime_ + std::max(0.0f, delay), period, repeating});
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
    // The name is copied and the entry updated before the call, since the callee may add calls and
    // move the list's storage. A single call is already marked dead by then, so IsInvoking no
    // longer counts it.
    std::string name = invokes_[i].name;
    if (invokes_[i].repeating)
      invokes_[i].due += invokes_[i].period;
    else
      invokes_[i].dead = true;
    Guard(owner, name.c_str(), [&] { owner->CallByName(name); });
  }
  std::erase_if(invokes_, [](auto& e) { return e.dead; });
}

// A null name matches every delayed call of the owner. Entries are only marked, as this may be
// called from within TickInvokes.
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
