/*
 * Owns the running tweens and moves them on once per frame. Add stores a track as an Entry;
 * LateFrame counts down its delay, calls Start, and then lets Advance apply the progress until
 * Finish sets the final value. Stopping, replacing and scene unloading only mark an entry dead,
 * and LateFrame erases dead entries after its loop. That rule lets callbacks add or stop tweens
 * while the list is being walked.
 */
#include "platform/engine/tween/TweenModule.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
namespace {

// The module constructed last. An older module that is destroyed later leaves it alone, because
// the destructor clears it only when it points to itself.
TweenModule* gCurrent = nullptr;

// Frame deltas are floats; without some slack a 1 s tween over 60 frames of 1/60 s could end a frame late.
constexpr double kEpsilon = 1e-6;

}  // namespace

TweenModule::TweenModule() : TweenModule(Engine::Get()) {}

TweenModule::TweenModule(Engine& engine) : engine_(&engine) {
  engine.AddModule(this);
  gCurrent = this;
}

TweenModule::~TweenModule() {
  // The pointers are compared first, so engine_ is not used when the engine is already gone or
  // another has taken its place.
  if (Engine::TryGet() == engine_) engine_->RemoveModule(this);
  if (gCurrent == this) gCurrent = nullptr;
}

TweenModule* TweenModule::Current() { return gCurrent; }

TweenHandle TweenModule::Add(TweenKind kind, std::uint64_t targetKey, std::unique_ptr<TweenTrack> track,
                             TweenParams params) {
  if (!track) return {};
  auto entry = std::make_unique<Entry>();
  Entry& e = *entry;
  e.id = nextId_++;
  e.kind = kind;
  e.targetKey = targetKey;
  e.track = std::move(track);
  e.params = std::move(params);
  e.params.duration = std::max(0.0f, e.params.duration);
  e.delayLeft = std::max(0.0f, e.params.delay);
  e.createdFrame = Time::frameCount;
  // A tween without an owner has no object to end it, so it is tied to the scene active now and
  // OnSceneUnloading ends it.
  if (!e.track->Owner() && engine_) e.scene = &engine_->activeScene();
  // The reference e stays valid when the vector grows, since only the unique_ptrs move and not the
  // entries.
  entries_.push_back(std::move(entry));

  // A snap (0 s, no delay) shows in the frame it was asked for, not one frame late.
  GameObject* owner = e.track->Owner();
  if (e.delayLeft <= 0 && e.params.duration <= 0 && (!owner || owner->activeInHierarchy())) {
    Start(e);
    // onStart may already have stopped this tween, in which case it must not set its end value.
    if (!e.dead) Finish(e);
  }
  return {e.id};
}

void TweenModule::Start(Entry& e) {
  // The newest tween of a kind wins for a target. This happens at the start and not in Add, so a
  // delayed tween leaves the running one alone until its own delay is over. Value tweens are
  // exempt.
  if (e.kind != TweenKind::Value)
    for (auto& other : entries_)
      if (other.get() != &e && !other->dead && other->started && other->kind == e.kind &&
          other->targetKey == e.targetKey)
        other->dead = true;
  e.started = true;
  e.track->Begin();
  if (e.params.onStart) Call(e, "onStart", e.params.onStart);
}

void TweenModule::Advance(Entry& e, double step) {
  const double d = e.params.duration;
  // A tween of zero length that had to wait arrives here; finishing now also avoids the division
  // by d below.
  if (d <= 0) {
    Finish(e);
    return;
  }
  e.elapsed += std::max(0.0, step);
  if (e.elapsed + kEpsilon < d) {
    float t = static_cast<float>(e.elapsed / d);
    if (!e.forward) t = 1.0f - t;
    e.track->Apply(e.params.ease, t);
    if (e.params.onUpdate) Call(e, "onUpdate", [&] { e.params.onUpdate(t); });
    return;
  }
  if (e.params.loop == LoopType::none) {
    Finish(e);
    return;
  }
  // A long frame may cross several passes at once.
  auto done = static_cast<long>(std::floor((e.elapsed + kEpsilon) / d));
  const bool pingPong = e.params.loop == LoopType::pingPong;
  if (e.params.loops > 0) {
    // One ping-pong loop is there and back, so loops = 2 needs 4 passes. With loops at 0 or below
    // the tween repeats until it is stopped.
    const long needed = pingPong ? 2L * e.params.loops : e.params.loops;
    if (e.passes + done >= needed) {
      Finish(e);
      return;
    }
  }
  // Example with d = 0.5, elapsed = 1.7 and ping-pong going forward: done = 3, 0.2 s remain, the
  // odd count flips the direction, and t = 0.4 becomes 0.6.
  e.passes += done;
  // The slack can count a pass just before it is full, which would leave a tiny negative rest.
  e.elapsed = std::max(0.0, e.elapsed - static_cast<double>(done) * d);
  if (pingPong && done % 2 == 1) e.forward = !e.forward;
  float t = static_cast<float>(e.elapsed / d);
  if (!e.forward) t = 1.0f - t;
  e.track->Apply(e.params.ease, t);
  if (e.params.onUpdate) Call(e, "onUpdate", [&] { e.params.onUpdate(t); });
}

void TweenModule::Finish(Entry& e) {
  // A ping-pong ends where it began.
  const float t = e.params.loop == LoopType::pingPong && e.params.duration > 0 ? 0.0f : 1.0f;
  e.track->Apply(e.params.ease, t);
  // Set before the callbacks, so code in onComplete already sees this tween as not running.
  e.dead = true;
  if (e.params.onUpdate) Call(e, "onUpdate", [&] { e.params.onUpdate(t); });
  if (e.params.onComplete) Call(e, "onComplete", e.params.onComplete);
}

void TweenModule::Call(const Entry& e, const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    // The callback may have destroyed the owner before it threw, so Alive is asked before the name
    // is read.
    GameObject* owner = e.track->Alive() ? e.track->Owner() : nullptr;
    Log::Exception(ex, fmt::format("tween {} of {}", what, owner ? owner->name : std::string("(no object)")));
  } catch (...) {
    Log::Error("unknown exception in tween {}", what);
  }
}

void TweenModule::LateFrame(float dt, float unscaledDt) {
  const int frame = Time::frameCount;
  const std::size_t count = entries_.size();  // tweens made by callbacks wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    // Reached by index because a callback may add a tween and reallocate the vector, which would
    // break iterators.
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (!e.track->Alive()) {
      e.dead = true;
      continue;
    }
    // The time of the frame in which a tween was made passed before it existed, so it is not
    // counted.
    if (e.createdFrame == frame) continue;
    // An inactive owner pauses the tween, its delay included; it goes on when the owner is active
    // again.
    if (GameObject* owner = e.track->Owner(); owner && !owner->activeInHierarchy()) continue;
    double step = e.params.ignoreTimeScale ? unscaledDt : dt;
    if (!e.started) {
      if (e.delayLeft - step > kEpsilon) {
        e.delayLeft -= step;
        continue;
      }
      // Time beyond the delay goes to the tween itself: with 0.04 s left and a step of 0.1 s, it
      // starts 0.06 s in.
      step = std::max(0.0, step - e.delayLeft);
      e.delayLeft = 0;
      Start(e);
      // onStart may stop the tween or destroy its target, so both are checked again before Advance
      // touches the track.
      if (e.dead || !e.track->Alive()) continue;
    }
    Advance(e, step);
  }
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

void TweenModule::OnSceneUnloading(Scene& scene) {
  // Owned tweens have no scene set and are not matched here; they end through Alive.
  for (auto& e : entries_)
    if (e->scene == &scene) e->dead = true;
}

bool TweenModule::Belongs(const GameObject* owner, const GameObject& object, bool includeChildren) {
  // Tweens without an owner are therefore not reached by Stop for an object, only by handle or
  // with their scene.
  if (!owner) return false;
  if (owner == &object) return true;
  return includeChildren && owner->transform().IsChildOf(object.transform());
}

void TweenModule::Stop(TweenHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id) e->dead = true;
}

void TweenModule::Stop(const GameObject& object, bool includeChildren) {
  for (auto& e : entries_)
    if (!e->dead && e->track->Alive() && Belongs(e->track->Owner(), object, includeChildren)) e->dead = true;
}

const TweenModule::Entry* TweenModule::Find(TweenHandle handle) const {
  // Finished entries are erased at the end of LateFrame, so an old handle finds nothing and counts
  // as not running.
  for (auto& e : entries_)
    if (e->id == handle.id) return e.get();
  return nullptr;
}

bool TweenModule::IsRunning(TweenHandle handle) const {
  const Entry* e = Find(handle);
  return e && !e->dead && e->track->Alive();
}

bool TweenModule::IsTweening(const GameObject& object) const {
  // Tweens still waiting for their delay count too, but those of child objects do not.
  for (auto& e : entries_)
    if (!e->dead && e->track->Alive() && e->track->Owner() == &object) return true;
  return false;
}

std::size_t TweenModule::runningCount() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return !e->dead && e->track->Alive(); }));
}

}  // namespace engine
