#pragma once
// A component is a piece of behaviour or data attached to a GameObject. The engine calls the lifecycle
// operations: Awake when the object is first active, OnEnable/OnDisable as it becomes active/inactive in the
// hierarchy (or the component is switched), Start once before the first Update, Update/LateUpdate every
// frame, FixedUpdate every physics step, OnDestroy when it goes. Exceptions thrown from them are caught and
// logged by the engine.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Object.hpp"

namespace engine {

class GameObject;
class Transform;
class Engine;
struct Collision2D;
class Collider2D;
struct PointerEventData;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults note that they ran, and the engine then stops calling a component that does not override
  // them. So an override must not call down to them, directly or through a base class that does not override.
  virtual void FixedUpdate() { life_.defaultHooks |= LifeState::kFixedUpdate; }
  virtual void Update() { life_.defaultHooks |= LifeState::kUpdate; }
  virtual void LateUpdate() { life_.defaultHooks |= LifeState::kLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnApplicationPause(bool) {}

  // Engine bookkeeping.
  struct LifeState {
    // Per-frame hooks, in the order a frame runs them; also the bits of defaultHooks.
    enum Hook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    static constexpr std::size_t kHookCount = 3;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool destroyed = false;
    bool behaviour = false;         // is a Behaviour (set by its constructor; spares the engine a cast)
    std::uint8_t defaultHooks = 0;  // hooks whose empty default ran: not overridden
    std::array<std::size_t, kHookCount> hookSlot{kNoSlot, kNoSlot, kNoSlot};  // index in the engine's lists
  };
  LifeState& life() { return life_; }

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  LifeState life_;
};

}  // namespace engine
