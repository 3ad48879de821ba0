// One engine frame with many objects: lifecycle dispatch, routines and delayed calls, on a manual clock.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace {

class Spinner final : public engine::Behaviour {
 public:
  void Update() override { transform().localEulerAngles.z += 90.0f * engine::Time::deltaTime; }
  void FixedUpdate() override { transform().localPosition.x += 0.01f; }
};

class Ticker final : public engine::Behaviour {
 public:
  Ticker() { RegisterInvokable("Tick", [this] { ++ticks; }); }
  void Start() override {
    InvokeRepeating("Tick", 0.1f, 0.1f);
    StartRoutine(Loop());
  }
  int ticks = 0;

 private:
  engine::Routine Loop() {
    for (;;) co_await engine::Wait(0.05f);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock* manual = clock.get();
  engine::EngineConfig config;
  config.clock = std::move(clock);
  engine::Engine e(std::move(config));
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    auto& root = e.activeScene().CreateObject("Object");
    root.AddComponent<Spinner>();
    auto& child = e.activeScene().CreateObject("Child", &root.transform());
    if (i % 10 == 0) child.AddComponent<Ticker>();
  }
  for (auto _ : state) {
    manual->Advance(1.0 / 60.0);
    e.Frame();
  }
  state.SetItemsProcessed(state.iterations() * objects);
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
  engine::Log::SetEcho(false);
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock* manual = clock.get();
  engine::EngineConfig config;
  config.clock = std::move(clock);
  engine::Engine e(std::move(config));
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto& obj = e.activeScene().CreateObject("Temp");
      obj.AddComponent<Spinner>();
      engine::Destroy(&obj);
    }
    manual->Advance(1.0 / 60.0);
    e.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
