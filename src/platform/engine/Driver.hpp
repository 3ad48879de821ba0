#pragma once
// Runs the game: the windowed driver paces frames to the target frame rate on the real clock; the headless
// driver advances exactly 1/60 s a frame and never sleeps, so runs are fast and repeatable. Both run the
// optional automation script, write the report and the screenshot, and return the process exit status.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Engine;
class LogFile;

struct DriverOptions {
  bool headless = false;
  std::string dataDir;  // empty: the platform's per-user data folder
  std::string scene;    // empty: the first scene of the build list
  std::optional<std::uint64_t> seed;
  double seconds = 0;  // quit after this many simulated seconds; 0: no limit
  std::string script;
  std::string report;
  std::string screenshot;  // written when the run ends
  // The screen size in pixels: the window's first size, or the headless screen's; 0 x 0: the window's saved
  // or fitted place, and 1280 x 720 headless.
  int screenWidth = 0;
  int screenHeight = 0;
};

// Optional parts that other modules plug in (window, renderer, input...); the driver runs without them.
struct DriverHooks {
  std::function<void(Engine&, const DriverOptions&)> createModules;
  std::function<void()> destroyModules;
  std::function<bool(const std::string& file, std::string* why)> screenshot;  // why: the reason it failed
  // Resizes the window, or the headless screen.
  std::function<bool(int width, int height, std::string* why)> resize;
  std::function<bool(const std::string& name, bool down)> touch;
  std::function<bool(const std::string& key, bool down)> key;
  std::function<void(double frameStart)> pace;  // windowed frame pacing; default sleeps to the target rate
  // Windowed: tells the player why the game does not start (stderr has it already).
  std::function<void(const std::string& message)> showError;
  // Headless: true while work outside the frame loop (downloads) is under way. The manual clock waits for
  // it, so a run sees the same answers at the same frames however busy the machine is.
  std::function<bool()> outsideWorkPending;
};

class Driver {
 public:
  // Another game holds the data folder; nothing of it was touched.
  static constexpr int kExitDataFolderInUse = 4;

  explicit Driver(DriverOptions options);
  void SetHooks(DriverHooks hooks) { hooks_ = std::move(hooks); }
  // Adds a section to the report, e.g. "race"; evaluated when the report is written.
  static void SetReportSection(const std::string& name, std::function<nlohmann::json()> section);
  static void ClearReportSections();

  // registerScenes registers builders and the build list on the fresh engine. SIGTERM and SIGINT end the
  // run the normal way (screenshot, report, store) with the status 128 + signal.
  int Run(const std::function<void(Engine&)>& registerScenes);

  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  ~Driver();

 private:
  nlohmann::json Report(Engine& engine, long frames, double simulated, double wall) const;
  void OpenLog(const std::filesystem::path& dataDir);
  void CloseLog();
  // One line on stderr and in the log file, whatever the log handler does.
  void SayFailure(const std::string& line);
  bool WriteScreenshot();
  bool WriteReport(const nlohmann::json& report);

  DriverOptions options_;
  DriverHooks hooks_;
  std::unique_ptr<LogFile> logFile_;
  std::size_t logTap_ = 0;
};

}  // namespace engine
