/*
 * Keeps the app's last known state and passes changes on to registered listeners. Notify compares
 * and stores the state under the mutex, then posts a notice; the posted code copies the listener
 * list under the same mutex and calls the copy after releasing it. Current can therefore already
 * give the new state before listeners have heard of it.
 */
#include "platform/services/banners/AppStateNotifier.hpp"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/MainThreadQueue.hpp"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  AppState current = AppState::Foreground;
  std::vector<std::pair<AppStateNotifier::ListenerId, AppStateNotifier::Listener>> listeners;
  AppStateNotifier::ListenerId nextId = 1;
  // Bumped by Reset so that a notice posted before it never reaches listeners added after it.
  unsigned generation = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

std::string_view AppStateName(AppState state) { return state == AppState::Foreground ? "foreground" : "background"; }

AppStateNotifier::ListenerId AppStateNotifier::AddListener(Listener listener) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void AppStateNotifier::RemoveListener(ListenerId id) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& l) { return l.first == id; });
}

void AppStateNotifier::Notify(AppState state) {
  auto& s = S();
  unsigned generation;
  {
    std::lock_guard lock(s.mutex);
    // Background, Background, Foreground therefore posts two notices, not three.
    if (s.current == state) return;
    s.current = state;
    generation = s.generation;
  }
  MainThreadQueue::Main().Post([state, generation] {
    auto& s = S();
    decltype(s.listeners) listeners;
    {
      std::lock_guard lock(s.mutex);
      if (s.generation != generation) return;
      listeners = s.listeners;  // a listener may add or remove listeners
    }
    // Runs without the lock, since std::mutex is not recursive and a listener that calls
    // AddListener would block itself. One removed during this loop is still called from the copy.
    for (auto& [id, listener] : listeners)
      if (listener) listener(state);
  });
}

AppState AppStateNotifier::Current() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.current;
}

// nextId is kept, so an id handed out before the reset cannot remove a listener added later.
void AppStateNotifier::Reset() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.listeners.clear();
  s.current = AppState::Foreground;
  ++s.generation;
}

}  // namespace engine
