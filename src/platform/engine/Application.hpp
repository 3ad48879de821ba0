#pragma once
// Application-wide settings and services the game asks the platform for. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  // Returns true when the link was handed over and the opener accepted it.
  using UrlOpener = std::function<bool(const std::string& url)>;
  using FullScreenHook = std::function<void(bool fullScreen)>;
  using ClipboardHook = std::function<void(const std::string& text)>;

  // Only http, https and market links pass; anything else is refused with a warning.
  static bool OpenURL(std::string_view url);
  // Why a link would be refused (the scheme, or what is wrong with it); nullopt when it is allowed.
  static std::optional<std::string> UrlRefusal(std::string_view url);
  // nullptr restores the system opener.
  static void SetUrlOpener(UrlOpener opener);
  // Every link some opener accepted, oldest first.
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();
  // The desktop opener: starts `xdg-open <url>` directly (no shell) and reaps it in the background.
  static bool SystemUrlOpener(const std::string& url);
  // Opener processes started and not yet reaped.
  static std::size_t RunningOpenerProcesses();

  static void Quit();
  static bool QuitRequested();
  // Forgets the quit request and the quit error.
  static void ResetQuit();

  // A run that cannot do its job: quits as Quit does, and the driver then prints `reason` (one line) on
  // stderr and returns `exitCode` (never 0: 0 becomes 1). The first error of a run is the one kept.
  struct QuitError {
    int exitCode = 1;
    std::string reason;
  };
  static void QuitWithError(int exitCode, std::string reason);
  static std::optional<QuitError> quitError();

  // True when the run has no window and nobody to press a button (the headless driver sets it).
  static bool isBatchMode();
  static void SetBatchMode(bool batch);

  // Frames per second the driver aims at; -1 (or any value <= 0) means the platform default.
  static void SetTargetFrameRate(int frameRate);
  static int targetFrameRate();
  // 0 = no vsync, n = present every n-th vertical blank; clamped to 0..4.
  static void SetVSyncCount(int count);
  static int vSyncCount();

  // Physical memory in MB, or the override while one is set.
  static int SystemMemorySize();
  // Stands in for the device's memory (--system-ram), so memory-dependent policies can be tried on any
  // machine; nullopt reads the device again.
  static void SetSystemMemoryOverride(std::optional<int> megabytes);
  // What this process holds in memory now (its resident set) in KB; 0 where the system does not say.
  static long long ResidentMemoryKb();

  // A cheap local guess (an interface that is up), never a network round trip.
  static NetworkReachability internetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

  // Size of the drawable area in pixels; the window driver keeps it current (never below 1).
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  // The request is recorded and passed to the hook the windowed driver installs.
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
  static void SetFullScreenHook(FullScreenHook hook);
  // The driver reports the window's real state without raising the hook again.
  static void SetFullScreenState(bool fullScreen);

  // The text the game last copied. The windowed driver's hook puts it on the system clipboard too; without a
  // window it stays with the game.
  static void SetClipboardText(std::string text);
  static std::string ClipboardText();
  static void SetClipboardHook(ClipboardHook hook);

  // Per-user data folder: $XDG_DATA_HOME/dirtline or ~/.local/share/dirtline unless overridden;
  // an empty override restores the default.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string DefaultPersistentDataPath();
};

}  // namespace engine
