#pragma once
// The entry of the banner and app-open SDK: initialisation with its completion step, and one reset of
// every part of it for tests. Main thread only.
#include <functional>

namespace engine {

class MediationSdk {
 public:
  // Reads the settings and starts the SDK; `done` runs on the main thread once it is ready (at the next
  // frame). A second call completes at once the same way.
  static void Initialize(std::function<void()> done);
  static bool IsInitialized();
  // Forgets the views, the app-open ad, the app-state listeners, the settings and the initialisation.
  static void Reset();
};

}  // namespace engine
