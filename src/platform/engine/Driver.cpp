#include "platform/engine/Driver.hpp"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/DataFolderLock.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FileWrite.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/LogFile.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/ScriptRunner.hpp"

namespace engine {
namespace {

std::map<std::string, std::function<nlohmann::json()>>& Sections() {
  static std::map<std::string, std::function<nlohmann::json()>> sections;
  return sections;
}

constexpr double kHeadlessFrame = 1.0 / 60.0;

// Every download has its own time-outs; this only stops a stuck worker from holding the run for ever.
constexpr auto kOutsideWorkLimit = std::chrono::seconds(60);

void WaitForOutsideWork(const std::function<bool()>& pending) {
  const auto start = std::chrono::steady_clock::now();
  while (pending()) {
    if (std::chrono::steady_clock::now() - start > kOutsideWorkLimit) {
      Log::Warning("Headless: outside work still under way after {} s; the clock goes on",
                   std::chrono::duration_cast<std::chrono::seconds>(kOutsideWorkLimit).count());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int TargetFps() { return Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60; }

// Processor time of the whole process (every thread: audio, the renderer's helpers) since it started.
double ProcessCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// How long the frames took to make (update and drawing, without the wait for the next frame), in real time:
// what decides whether a window holds its frame rate. The processor time says what the run cost the machine
// (a window that sleeps between frames still shows what each frame asked of the cores).
nlohmann::json FrameWork(std::vector<float> ms, int fps, long frames, double cpuSeconds) {
  nlohmann::json out = nlohmann::json::object();
  out["cpuSeconds"] = cpuSeconds;
  out["framesPerCpuSecond"] = cpuSeconds > 0 ? static_cast<double>(frames) / cpuSeconds : 0.0;
  if (ms.empty()) return out;
  std::sort(ms.begin(), ms.end());
  auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
  const float budget = 1000.0f / static_cast<float>(fps);
  const auto over = static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), budget));
  out["medianMs"] = at(0.5);
  out["p90Ms"] = at(0.9);
  out["p99Ms"] = at(0.99);
  out["budgetMs"] = budget;
  out["overBudget"] = over / static_cast<double>(ms.size());
  return out;
}

int RefuseTakenFolder(const DataFolderLock& lock, const std::filesystem::path& dataDir, const DriverOptions& options,
                      const DriverHooks& hooks) {
  const std::string holder = lock.holder() ? fmt::format(" (pid {})", *lock.holder()) : std::string();
  const std::string message =
      fmt::format("dirtline: the data folder {} is in use by another Dirtline{}; close it or use another --data-dir",
                  dataDir.string(), holder);
  std::cerr << message << std::endl;
  if (!options.headless && hooks.showError) hooks.showError(message);
  return Driver::kExitDataFolderInUse;
}

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

void NoteStopSignal(int number) { stopSignal.store(number, std::memory_order_relaxed); }

// SIGTERM and SIGINT only note themselves while a run is on; the run loop ends the run at its next frame.
// Installed before the window so SDL keeps its own handlers out, restored afterwards.
class StopSignals {
 public:
  StopSignals() {
    stopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  static int Received() { return stopSignal.load(std::memory_order_relaxed); }

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};

}  // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)) {}

Driver::~Driver() { CloseLog(); }

// Kept apart so that the order at start stays plain: the data folder first, then the log, then the rest.
void Driver::OpenLog(const std::filesystem::path& dataDir) {
  logFile_ = LogFile::Open(dataDir / "dirtline.log");
  if (logFile_)
    logTap_ = Log::AddTap([file = logFile_.get()](LogType type, std::string_view line) { file->Line(type, line); });
}

void Driver::CloseLog() {
  if (logTap_) Log::RemoveTap(logTap_);
  logTap_ = 0;
  logFile_.reset();
}

void Driver::SayFailure(const std::string& line) {
  std::fprintf(stderr, "dirtline: %s\n", line.c_str());
  if (logFile_) logFile_->Line(LogType::Error, line);
}

bool Driver::WriteScreenshot() {
  if (options_.screenshot.empty()) return true;
  std::string why = "there is no renderer";
  if (hooks_.screenshot && hooks_.screenshot(options_.screenshot, &why)) return true;
  SayFailure(fmt::format("screenshot {} could not be written: {}", options_.screenshot, why));
  return false;
}

bool Driver::WriteReport(const nlohmann::json& report) {
  const auto failure = WriteWholeFile(options_.report, report.dump(2) + "\n");
  if (!failure) return true;
  SayFailure(fmt::format("report {} could not be written: {}", options_.report, *failure));
  return false;
}

void Driver::SetReportSection(const std::string& name, std::function<nlohmann::json()> section) {
  Sections()[name] = std::move(section);
}

void Driver::ClearReportSections() { Sections().clear(); }

nlohmann::json Driver::Report(Engine& engine, long frames, double simulated, double wall) const {
  nlohmann::json report;
  report["scene"] = engine.activeScene().name();
  report["frames"] = frames;
  report["simulatedSeconds"] = simulated;
  report["wallSeconds"] = wall;
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& e : Prefs::Entries()) {
    nlohmann::json v;
    v["type"] = PrefsTypeName(e.type);
    switch (e.type) {
      case PrefsType::Int: v["value"] = e.intValue; break;
      case PrefsType::Float: v["value"] = e.floatValue; break;
      case PrefsType::String: v["value"] = e.stringValue; break;
    }
    prefs[e.key] = v;
  }
  report["prefs"] = prefs;
  auto counts = Log::Counts();
  report["log"] = {{"info", counts[0]}, {"warning", counts[1]}, {"error", counts[2]}, {"exception", counts[3]}};
  for (auto& [name, section] : Sections()) {
    try {
      report[name] = section();
    } catch (const std::exception& e) {
      Log::Exception(e, "report section " + name);
    }
  }
  return report;
}

int Driver::Run(const std::function<void(Engine&)>& registerScenes) {
  auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  StopSignals stopSignals;

  Application::SetBatchMode(options_.headless);
  if (!options_.dataDir.empty()) Application::SetPersistentDataPath(options_.dataDir);
  std::filesystem::path dataDir = Application::persistentDataPath();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);

  // Before the log file and the store, so a refused start leaves the other game's files alone.
  DataFolderLock folderLock(dataDir);
  if (folderLock.state() == DataFolderLock::State::Taken)
    return RefuseTakenFolder(folderLock, dataDir, options_, hooks_);
  if (folderLock.state() == DataFolderLock::State::Failed)
    Log::Warning("Cannot lock the data folder {}: {}; another game could use it at the same time", dataDir.string(),
                 folderLock.failure());

  // Every line also goes to a log file in the data folder, whatever the handler does.
  OpenLog(dataDir);
  Log::Info("Assets: {}", Resources::Root().string());

  PrefsStore store(dataDir / "prefs.sqlite");
  Prefs::Bind(&store);

  if (options_.seed)
    Random::Seed(*options_.seed);
  else if (options_.headless)
    Random::Seed(1);  // headless runs repeat exactly unless told otherwise

  ManualClock* manual = nullptr;
  EngineConfig config;
  if (options_.headless) {
    auto clock = std::make_unique<ManualClock>();
    manual = clock.get();
    config.clock = std::move(clock);
  }

  int exitCode = 0;
  {
    Engine engine(std::move(config));
    if (hooks_.createModules) hooks_.createModules(engine, options_);
    registerScenes(engine);

    std::string first = options_.scene.empty() && !engine.buildList().empty() ? engine.buildList().front() : options_.scene;
    if (!engine.IsRegistered(first)) {
      Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.", first);
      exitCode = 2;
    } else {
      engine.LoadSceneNow(first);
    }

    std::unique_ptr<ScriptRunner> script;
    if (exitCode == 0 && !options_.script.empty()) {
      std::string error;
      script = ScriptRunner::FromFile(options_.script, error);
      if (!script) {
        std::cerr << error << "\n";
        exitCode = 1;
      } else {
        script->SetHooks({hooks_.touch, hooks_.key, hooks_.screenshot, hooks_.resize});
      }
    }

    long frames = 0;
    double simulated = 0;
    double deadline = 0;  // when the next windowed frame is due
    std::vector<float> workMs;
    while (exitCode == 0 && !Application::QuitRequested()) {
      if (const int signal = StopSignals::Received()) {
        exitCode = 128 + signal;
        break;
      }
      if (script) {
        auto status = script->BeforeFrame(simulated);
        if (status == ScriptRunner::Status::Failed) {
          std::cerr << script->failure() << "\n";
          exitCode = 1;
          break;
        }
        if (status == ScriptRunner::Status::Finished) break;
      }
      if (options_.seconds > 0 && simulated + 1e-9 >= options_.seconds) {
        if (script) {
          std::cerr << "script stopped by --seconds at " << script->Position() << "\n";
          exitCode = 1;
        }
        break;
      }
      if (manual && hooks_.outsideWorkPending) WaitForOutsideWork(hooks_.outsideWorkPending);
      double frameStart = engine.clock().Now();
      if (manual) manual->Advance(kHeadlessFrame);
      const auto workStart = std::chrono::steady_clock::now();
      engine.Frame();
      if (frames > 0 && workMs.size() < (1u << 20))  // the first frame builds the scene
        workMs.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - workStart).count());
      ++frames;
      simulated = manual ? frames * kHeadlessFrame : engine.realtime();
      if (!manual) {
        if (hooks_.pace) {
          hooks_.pace(frameStart);
        } else {
          // Frames keep to a schedule rather than each waiting a whole period from its own start, so a
          // late frame or a sleep that overshoots is made up by the next one instead of lowering the rate.
          const double period = 1.0 / TargetFps();
          deadline = deadline > 0 ? deadline + period : frameStart + period;
          double now = engine.clock().Now();
          if (now > deadline + period)
            deadline = now;  // far behind (a load, a stall): carry on from here instead of racing to catch up
          else if (deadline > now)
            std::this_thread::sleep_for(std::chrono::duration<double>(deadline - now));
        }
      }
    }

    bool written = WriteScreenshot();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!options_.report.empty()) {
      nlohmann::json report = Report(engine, frames, simulated, wall);
      report["frameWork"] = FrameWork(std::move(workMs), TargetFps(), frames, ProcessCpuSeconds() - cpuStart);
      written = WriteReport(report) && written;
    }
    if (!written && exitCode == 0) exitCode = 1;
    engine.Shutdown();
    store.Flush();
    if (hooks_.destroyModules) hooks_.destroyModules();
  }
  Prefs::Bind(nullptr);
  // A run that gave up says why last, once everything is saved and reported.
  if (auto error = Application::quitError(); error && exitCode == 0) {
    std::cerr << error->reason << "\n";
    if (logFile_) logFile_->Line(LogType::Error, error->reason);
    exitCode = error->exitCode;
  }
  CloseLog();
  return exitCode;
}

}  // namespace engine
