/*
 * Forwards routines and delayed calls to the engine, naming this behaviour as their owner, and
 * keeps a table of the operations that can be called by name. Invoke passes on just the name,
 * which CallByName looks up when the call falls due, so an unregistered name shows up then and not
 * at Invoke.
 */
#include "platform/engine/Behaviour.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutines(*this); }
bool Behaviour::IsRunning(RoutineHandle handle) const { return Engine::Get().IsRunning(handle); }

void Behaviour::RegisterInvokable(std::string name, std::function<void()> operation) {
  // Registering a name again replaces the earlier operation.
  invokables_[std::move(name)] = std::move(operation);
}

void Behaviour::Invoke(std::string_view name, float delay) {
  Engine::Get().AddInvoke(*this, std::string(name), delay, 0, false);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period) {
  Engine::Get().AddInvoke(*this, std::string(name), delay, period, true);
}

void Behaviour::CancelInvoke(std::string_view name) {
  std::string key(name);
  // The pointer narrows the request to one name; the overload without a name passes nullptr
  // instead.
  Engine::Get().CancelInvoke(*this, &key);
}

void Behaviour::CancelInvoke() { Engine::Get().CancelInvoke(*this, nullptr); }

bool Behaviour::IsInvoking(std::string_view name) const {
  std::string key(name);
  return Engine::Get().IsInvoking(*this, &key);
}

bool Behaviour::IsInvoking() const { return Engine::Get().IsInvoking(*this, nullptr); }

void Behaviour::CallByName(const std::string& name) {
  auto it = invokables_.find(name);
  if (it == invokables_.end()) {
    Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", gameObject() ? gameObject()->name : "?", name);
    return;
  }
  it->second();
}

}  // namespace engine
