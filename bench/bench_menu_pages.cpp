// One engine frame of the lucky-wheel page over a canvas at 1280 x 720 and 1920 x 1080, drawn through SDL's
// software renderer (headless): the wheel at rest, and turning (its angle written every frame, as a spin
// does); and of the daily-reward page at rest. The pages are built as the menu builds them; the first
// frames, which make the kept pictures, are left out.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "career/SpinWheelManager.hpp"
#include "career/spintimer.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "scenes/menu/MenuPages.hpp"

using namespace engine;

namespace {

void PageFrame(benchmark::State& state, const std::function<GameObject&(GameObject& canvas)>& build, bool turning) {
  Log::SetEcho(false);
  const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
  PrefsStore prefs;
  Prefs::Bind(&prefs);
  auto clock = std::make_unique<ManualClock>();
  ManualClock& time = *clock;
  EngineConfig config;
  config.clock = std::move(clock);
  auto engine = std::make_unique<Engine>(std::move(config));
  Application::SetScreenSize(width, height);
  auto input = std::make_unique<InputModule>(*engine);
  auto ui = std::make_unique<UiModule>(*engine);
  auto renderer = std::make_unique<Renderer>(width, height);
  renderer->renderEveryFrame = true;  // headless renderers draw on request otherwise
  Scene& scene = engine->activeScene();
  scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvas = scene.CreateObject("MenuCanvas");
  canvas.AddComponent<Canvas>();
  build(canvas).SetActive(true);
  for (int i = 0; i < 10; ++i) {
    time.Advance(1.0 / 60.0);
    engine->Frame();
  }
  GameObject* wheel = game::SpinWheelManager::instance() ? game::SpinWheelManager::instance()->wheel.get() : nullptr;
  float angle = 0;
  double made = 0;
  for (auto _ : state) {
    if (turning && wheel) wheel->transform().localEulerAngles.z = angle -= 6.7f;
    time.Advance(1.0 / 60.0);
    engine->Frame();
    made += renderer->lastStats().picturesMade;
  }
  // Pictures made again in a frame that should only copy them: above zero, the budget is too small for them.
  state.counters["picturesMade"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  state.counters["keptMB"] = static_cast<double>(renderer->keptPictureBytes()) / (1 << 20);
  state.SetLabel(turning ? "turning" : "at rest");
  engine->Shutdown();
  renderer.reset();
  ui.reset();
  input.reset();
  engine.reset();
  Prefs::Bind(nullptr);
  Log::SetEcho(true);
  Application::SetScreenSize(1920, 1080);
}
void BM_SpinWheelPageFrame(benchmark::State& state) {
  PageFrame(
      state,
      [](GameObject& canvas) -> GameObject& {
        game::spintimer* page = nullptr;
        return game::BuildSpinWheelPage(canvas, page);
      },
      state.range(1) != 0);
}
BENCHMARK(BM_SpinWheelPageFrame)
    ->Args({1280, 0})
    ->Args({1280, 1})
    ->Args({1920, 0})
    ->Args({1920, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DailyRewardPageFrame(benchmark::State& state) {
  PageFrame(
      state,
      [](GameObject& canvas) -> GameObject& {
        game::DailyRewardNew* page = nullptr;
        return game::BuildDailyRewardPage(canvas, page);
      },
      false);
}
BENCHMARK(BM_DailyRewardPageFrame)->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
