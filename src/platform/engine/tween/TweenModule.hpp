#pragma once
// Runs every tween after LateUpdate, in the order they were made. A tween made during a frame first
// advances in the next one, so its delay and duration count from the moment it was made, like a routine's
// wait. A tween of 0 s without delay takes effect at once. A tween follows scaled time unless it ignores the
// time scale, and stands still while its object is inactive in the hierarchy. When a tween starts (its delay
// over) it stops the running tweens of the same kind on the same target: the one that started last wins.
// Construct one after the engine; it registers itself and unregisters when destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/tween/TweenParams.hpp"
#include "platform/engine/tween/TweenTrack.hpp"

namespace engine {

class Engine;
class GameObject;

class TweenModule final : public EngineModule {
 public:
  TweenModule();  // joins Engine::Get()
  explicit TweenModule(Engine& engine);
  ~TweenModule() override;
  TweenModule(const TweenModule&) = delete;
  TweenModule& operator=(const TweenModule&) = delete;

  // The module the Tween facade uses; null when none exists.
  static TweenModule* Current();

  // targetKey names what the track drives (an instance id); tweens of one kind on one key replace each other.
  TweenHandle Add(TweenKind kind, std::uint64_t targetKey, std::unique_ptr<TweenTrack> track, TweenParams params);

  void Stop(TweenHandle handle);
  void Stop(const GameObject& object, bool includeChildren);
  bool IsRunning(TweenHandle handle) const;
  bool IsTweening(const GameObject& object) const;
  std::size_t runningCount() const;

  void LateFrame(float dt, float unscaledDt) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct Entry {
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Value;
    std::uint64_t targetKey = 0;
    std::unique_ptr<TweenTrack> track;
    TweenParams params;
    const Scene* scene = nullptr;  // owner-less tweens end with the scene they were made in
    int createdFrame = 0;
    double delayLeft = 0;
    double elapsed = 0;  // into the current pass
    long passes = 0;     // passes completed
    bool forward = true;
    bool started = false;
    bool dead = false;
  };

  void Start(Entry& e);
  void Advance(Entry& e, double step);
  void Finish(Entry& e);
  void Call(const Entry& e, const char* what, const std::function<void()>& call);
  static bool Belongs(const GameObject* owner, const GameObject& object, bool includeChildren);
  const Entry* Find(TweenHandle handle) const;

  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
