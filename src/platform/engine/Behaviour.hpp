#pragma once
// The base of the game's components: a Component that can run timed routines and delayed calls by name.
// Routines belong to the behaviour and stop when its object is deactivated or destroyed. Delayed calls go on
// while the object is inactive; only CancelInvoke or destruction stops them. Both follow scaled time except
// WaitRealtime.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Component.hpp"
#include "platform/engine/Routine.hpp"

namespace engine {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Behaviour : public Component {
 public:
  Behaviour() { life().behaviour = true; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  // Operations that Invoke may call by name; register them when the component is made.
  void RegisterInvokable(std::string name, std::function<void()> operation);
  void Invoke(std::string_view name, float delay);
  void InvokeRepeating(std::string_view name, float delay, float period);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Called by the scheduler.
  void CallByName(const std::string& name);

 private:
  std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace engine
