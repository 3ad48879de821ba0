// Whole runs of the game without a window, as `dirtline --headless` makes them: a run that stops after its
// first frame (store, modules, the "InGame" scene's build; bench_scene_build measures a rebuild alone), and a six-racer race on level 10 ridden by the autoplay bot from the countdown to the player's
// finish (86 s of play, slow-motion stunts included). The counter "xRealTime" says how many times faster
// than real time the run went.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/Driver.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Platform.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kRaceSeconds = 86.0;  // the bot crosses the line of level 10 at about 85 s

double RunHeadless(double seconds, const fs::path& dataDir) {
  fs::remove_all(dataDir);
  game::RaceLaunch::level = 10;
  game::RaceLaunch::racers = 6;
  game::RaceLaunch::bike = 1;
  game::RaceLaunch::autoplay = true;
  engine::DriverOptions options;
  options.headless = true;
  options.dataDir = dataDir.string();
  options.scene = "InGame";
  options.seed = 1;
  options.seconds = seconds;
  engine::Platform platform;
  engine::Driver driver(options);
  driver.SetHooks(platform.Hooks());
  const auto start = std::chrono::steady_clock::now();
  if (driver.Run(game::RegisterGameScenes) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports the wall time of each run; with a counter, also how many simulated seconds each wall second made.
void Measure(benchmark::State& state, double seconds, const char* counter = nullptr) {
  engine::Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / "dirtline-bench-race";
  double total = 0;
  for (auto _ : state) {
    const double wall = RunHeadless(seconds, dir);
    if (wall < 0) {
      state.SkipWithError("the run failed");
      break;
    }
    state.SetIterationTime(wall);
    total += wall;
  }
  fs::remove_all(dir);
  if (counter && total > 0) state.counters[counter] = seconds * static_cast<double>(state.iterations()) / total;
}

void BM_HeadlessRunToFirstFrame(benchmark::State& state) {
  // One frame: the build, Awake/Start of every object and the first update.
  Measure(state, 1.0 / 60.0);
}
BENCHMARK(BM_HeadlessRunToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessRaceLevel10SixRacers(benchmark::State& state) {
  Measure(state, kRaceSeconds, "xRealTime");
}
BENCHMARK(BM_HeadlessRaceLevel10SixRacers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
