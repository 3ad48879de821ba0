#pragma once
// The app-open half of the second mediation SDK: one app-open ad at a time. Load requests an ad for a unit
// (after the settings' latency, filling as their seeded rate says) and reports the result; a loaded ad is
// shown once, full screen above the game ("AppOpenAd"), with a close button ("AppOpenClose") after a short
// wait. The ad's events reach the listener on the main thread, through the main-thread queue.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class AppOpenEventType { Paid, Impression, Clicked, FullScreenOpened, FullScreenClosed, FullScreenFailed };

struct AppOpenEvent {
  AppOpenEventType type = AppOpenEventType::Impression;
  std::string unit;
  std::string error;             // FullScreenFailed
  std::int64_t valueMicros = 0;  // Paid: revenue in millionths of the currency unit
  std::string currency;          // Paid
};

class AppOpenSdk {
 public:
  // The result of a request: true with no error, or false and why.
  using LoadCallback = std::function<void(bool loaded, const std::string& error)>;
  using Listener = std::function<void(const AppOpenEvent&)>;

  // Drops any ad held or requested, then requests one for `unit`.
  static void Load(std::string unit, LoadCallback done);
  static bool IsLoaded();
  // Loaded, not shown yet and nothing on screen.
  static bool CanShow();
  // Shows the loaded ad; an ad that cannot show raises FullScreenFailed. False when nothing was shown.
  static bool Show();
  static bool IsShowing();
  // Drops the held ad (and takes it off the screen without a closed event).
  static void Destroy();
  // The events of the held ad and of the ads loaded later.
  static void SetListener(Listener listener);

  // Runs every frame from the SDK's ticker.
  static void Tick();
  // Forgets the ad, the request and the listener (tests).
  static void Reset();
};

}  // namespace engine
