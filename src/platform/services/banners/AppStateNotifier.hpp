#pragma once
// Tells listeners when the app goes to the background or comes back to the foreground (window focus lost
// or gained, or a script command). Only changes are raised: a second focus loss in a row says nothing.
// Listeners run on the main thread, through the main-thread queue, so any thread may Notify.
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

enum class AppState { Foreground, Background };

std::string_view AppStateName(AppState state);  // "foreground", "background"

class AppStateNotifier {
 public:
  using Listener = std::function<void(AppState)>;
  using ListenerId = std::size_t;

  static ListenerId AddListener(Listener listener);
  static void RemoveListener(ListenerId id);
  static void Notify(AppState state);
  // The state last notified (the app starts in the foreground).
  static AppState Current();
  // Forgets the listeners and the state (tests).
  static void Reset();
};

}  // namespace engine
