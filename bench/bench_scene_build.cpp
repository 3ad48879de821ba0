// Cost of building the race scene ("InGame") headless, as a retry or a continue does: six racers on level 10
// on a headless platform, the old scene unloaded first. The first build of a run also parses the level files,
// measured on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Driver.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Resources.hpp"
#include "race/GameManager.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/SceneRegistry.hpp"

namespace {

void BM_InGameSceneBuild(benchmark::State& state) {
  engine::Log::SetEcho(false);
  auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
  engine::PrefsStore prefs;
  engine::Prefs::Bind(&prefs);
  engine::Platform platform;
  engine::DriverOptions options;
  options.headless = true;
  platform.Create(*engine, options);
  game::RegisterGameScenes(*engine);
  game::GameManager::cameFromMenu = false;
  for (auto _ : state) {
    game::RaceLaunch::level = 10;
    game::RaceLaunch::racers = 6;
    engine->LoadSceneNow("InGame");
  }
  engine->Shutdown();
  platform.Destroy();
  engine::Prefs::Bind(nullptr);
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_InGameSceneBuild)->Unit(benchmark::kMillisecond);

void BM_LevelFilesParse(benchmark::State& state) {
  engine::Log::SetEcho(false);
  std::vector<std::string> texts;
  for (const std::string& file : engine::Resources::ListFolder(game::LevelLibrary::kFolder, {".json"}))
    if (auto text = engine::Resources::LoadText(file)) texts.push_back(std::move(*text));
  for (auto _ : state) {
    std::string error;
    for (const std::string& text : texts) benchmark::DoNotOptimize(game::ParseLevelFile(text, error));
  }
  state.counters["files"] = static_cast<double>(texts.size());
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_LevelFilesParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
