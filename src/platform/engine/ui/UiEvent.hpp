#pragma once
// A list of listeners a widget notifies (a click, a new value). Listeners may add or remove listeners while
// it runs; those changes apply from the next notification. An exception from one listener is logged and the
// others still run.
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::size_t;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
      try {
        entry.call(args...);
      } catch (const std::exception& e) {
        Log::Exception(e, "interface event listener");
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
