#pragma once
// The engine: owns the scenes, runs the frame loop and the lifecycle of every component, schedules routines,
// delayed calls and destruction. One instance at a time; the static facades (Time, SceneManager, ...) reach it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/EngineModule.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"

namespace engine {

struct EngineConfig {
  std::unique_ptr<Clock> clock;   // null: the steady clock
  int maxFixedStepsPerFrame = 5;  // a slow frame slows the game instead of spiralling
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Unloads every scene (running OnDisable/OnDestroy) while modules still exist; the destructor does it too.
  void Shutdown();
  // Runs at the end of every engine's Shutdown, after its scenes are gone: services that keep worker threads
  // stop them here, so no thread outlives the engine. Main thread; a hook may run more than once.
  static void AtEveryShutdown(std::function<void()> hook);

  static Engine& Get();
  static Engine* TryGet();

  Clock& clock() { return *clock_; }
  // Non-owning; modules run in the order added.
  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);

  void Frame();
  double scaledTime() const { return scaledTime_; }
  double realtime() const { return realtime_; }
  // How far (0..1) scaled time has moved past the last fixed step towards the next; drawing interpolates.
  float fixedAlpha() const {
    return Time::fixedDeltaTime > 0 ? static_cast<float>(std::min(1.0, accumulator_ / Time::fixedDeltaTime)) : 0.0f;
  }

  // Scenes.
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes();
  void RegisterScene(std::string name, SceneManager::Builder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  bool RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
  std::string SceneNameAt(int buildIndex) const;
  // Loads a scene now (outside any frame); for drivers and tests.
  void LoadSceneNow(const std::string& name);
  SceneManager::ListenerId AddSceneLoaded(std::function<void(Scene&)> listener);
  void RemoveSceneLoaded(SceneManager::ListenerId id);

  // Building: while depth > 0, lifecycle callbacks of new objects wait.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }
  void NoteCreated(GameObject& object);

  // Lifecycle.
  void OnComponentAttached(Component& component);
  void OnComponentEnabledChanged(Component& component);
  void OnActiveChanged(const std::vector<GameObject*>& changed);
  void Unregister(Component& component);
  void QueueDestroy(Object* target, bool isGameObject, float delay);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);

  // The app went to the background (true) or came back: OnApplicationPause of every enabled component on
  // an active object.
  void BroadcastApplicationPause(bool paused);

  // Routines and delayed calls.
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  void AddInvoke(Behaviour& owner, std::string name, float delay, float period, bool repeating);
  void CancelInvoke(const Behaviour& owner, const std::string* name);
  bool IsInvoking(const Behaviour& owner, const std::string* name) const;

  // Runs `call` and logs whatever it throws, naming the component and the callback.
  template <typename Call>
  static void Guard(const Component* component, const char* what, Call&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      LogFailure(component, what, &e);
    } catch (...) {
      LogFailure(component, what, nullptr);
    }
  }
  static void LogFailure(const Component* component, const char* what, const std::exception* error);

 private:
  struct RoutineEntry {
    std::uint64_t id;
    Ref<Behaviour> owner;
    Routine routine;
    RoutineState state;
    bool dead = false;
  };
  struct InvokeEntry {
    Ref<Behaviour> owner;
    const Behaviour* ownerKey;
    std::string name;
    double due;
    float period;
    bool repeating;
    bool dead = false;
  };
  struct PendingDestroy {
    std::weak_ptr<const void> life;
    Object* target;
    bool isGameObject;
    double due;
  };
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
  };

  void RunLifecycleOnActivate(GameObject& object);
  void RunLifecycleOnDeactivate(GameObject& object);
  void CallAwakeAndEnable(Component& component);
  void RunPendingStarts();
  template <typename Call>
  void ForEachLive(std::size_t hook, const char* what, Call call);
  // Visits the modules there were when it began; one removed meanwhile is skipped, one added waits.
  template <typename Call>
  void ForEachModule(Call call);
  void Drop(std::size_t hook, std::size_t slot);
  void MarkDestroyed(Component& component);
  void TickInvokes();
  void TickRoutines();
  void EndOfFrame();
  void ProcessLoads();
  void ProcessDestroys();
  void Compact();
  void UnloadScene(Scene& scene);
  void ResumeRoutine(RoutineEntry& entry);
  bool RoutineReady(RoutineEntry& entry);

  std::unique_ptr<Clock> clock_;
  int maxFixedSteps_;
  double startReal_ = 0, lastReal_ = 0, realtime_ = 0, scaledTime_ = 0, unscaledTime_ = 0, accumulator_ = 0;
  std::vector<EngineModule*> modules_;  // null: removed while being visited
  int modulesVisiting_ = 0;
  bool moduleHoles_ = false;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistent_;
  std::map<std::string, SceneManager::Builder, std::less<>> builders_;
  std::vector<std::string> buildList_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::pair<SceneManager::ListenerId, std::function<void(Scene&)>>> sceneLoaded_;
  SceneManager::ListenerId nextListener_ = 1;

  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> deferred_;

  // Per hook, the components that may override it, in registration order (null: gone, compacted at the end
  // of the frame). A component leaves a list once the hook's default runs for it.
  std::array<std::vector<Component*>, Component::LifeState::kHookCount> hooks_;
  bool hookHoles_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<PendingDestroy> destroyQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;
};

}  // namespace engine
