// One engine frame with many objects: lifecycle dispatch, routines and delayed calls, on a manual clock;
// component look-up by type and world matrices of a deep hierarchy.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

namespace {

// Writes its transform in both callbacks, so a frame pays for the changed transforms as well as
// for the calls. At 1/60 s a frame the turn is 90 / 60 = 1.5 degrees.
class Spinner final : public engine::Behaviour {
 public:
  void Update() override { transform().localEulerAngles.z += 90.0f * engine::Time::deltaTime; }
  void FixedUpdate() override { transform().localPosition.x += 0.01f; }
};

class Ticker final : public engine::Behaviour {
 public:
  Ticker() {
    // The name must match the string that Start gives to InvokeRepeating; registering it in the
    // constructor makes sure it is known by then.
    RegisterInvokable("Tick", [this] { ++ticks; });
  }
  void Start() override {
    InvokeRepeating("Tick", 0.1f, 0.1f);
    StartRoutine(Loop());
  }
  int ticks = 0;

 private:
  engine::Routine Loop() {
    // Never ends by itself. With frames of 1/60 s the wait lasts about three frames and Tick's 0.1
    // s about six, so many frames find nothing due here.
    for (;;) co_await engine::Wait(0.05f);
  }
};

// A quiet engine on a manual clock; Frame() is one 1/60 s frame.
struct BenchEngine {
  // Relies on clock being declared before engine: clock is set to null first, then MakeConfig
  // fills it in while engine is built. With the two members swapped, the null initializer would
  // run last and wipe the pointer.
  BenchEngine() : engine(MakeConfig(clock)) {}
  ~BenchEngine() { engine::Log::SetEcho(true); }
  // A copy would hold a clock pointer into the other object's engine, so copying is ruled out.
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;
  static engine::EngineConfig MakeConfig(engine::ManualClock*& clock) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    auto owned = std::make_unique<engine::ManualClock>();
    // Taken before the move, which leaves owned empty. The config carries the clock into the
    // engine; the raw pointer is only for advancing it.
    clock = owned.get();
    config.clock = std::move(owned);
    return config;
  }
  void Frame() {
    clock->Advance(1.0 / 60.0);
    engine.Frame();
  }
  engine::ManualClock* clock = nullptr;
  engine::Engine engine;
};

// The argument counts root objects. Each has a child, so 1000 means 2000 objects with 1000
// Spinners and, on every tenth child, 100 Tickers. Items are counted per root too.
void BM_EngineFrame(benchmark::State& state) {
  BenchEngine bench;
  engine::Engine& e = bench.engine;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    auto& root = e.activeScene().CreateObject("Object");
    root.AddComponent<Spinner>();
    auto& child = e.activeScene().CreateObject("Child", &root.transform());
    if (i % 10 == 0) child.AddComponent<Ticker>();
  }
  for (auto _ : state) {
    bench.Frame();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
  BenchEngine bench;
  engine::Engine& e = bench.engine;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto& obj = e.activeScene().CreateObject("Temp");
      obj.AddComponent<Spinner>();
      engine::Destroy(&obj);
    }
    // The frame belongs to the timed work, so clean-up that is left to a frame is paid for in the
    // iteration that caused it.
    bench.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

// Components as the game stacks them on a UI object: several types, an interface, one behaviour.
class Hoverable {
 public:
  virtual ~Hoverable() = default;
  virtual void Hover() = 0;
};
class Sizer final : public engine::Component {};
class Tinter final : public engine::Component {};
class Fader final : public engine::Component {};
// Hoverable is not a Component, so finding a Button through it means reaching a second, unrelated
// base class.
class Button final : public engine::Behaviour, public Hoverable {
 public:
  void Hover() override {}
};
class Absent final : public engine::Component {};

// Button is added last, behind three components of other types. bench must stay declared before
// object, whose initializer creates the widget in bench's scene.
struct LookupObject {
  LookupObject() : object(bench.engine.activeScene().CreateObject("Widget")) {
    object.AddComponent<Sizer>();
    object.AddComponent<Tinter>();
    object.AddComponent<Fader>();
    object.AddComponent<Button>();
  }
  BenchEngine bench;
  engine::GameObject& object;
};

template <typename T>
void BM_GetComponent(benchmark::State& state) {
  LookupObject fixture;
  for (auto _ : state) benchmark::DoNotOptimize(fixture.object.GetComponent<T>());
}
// All four look-ups run on the same widget: by the exact type, by a base that only Button has
// among the four added components, by the interface, and by a type that was not added.
BENCHMARK(BM_GetComponent<Button>)->Name("BM_GetComponent/hit");
BENCHMARK(BM_GetComponent<engine::Behaviour>)->Name("BM_GetComponent/base");
BENCHMARK(BM_GetComponent<Hoverable>)->Name("BM_GetComponent/interface");
BENCHMARK(BM_GetComponent<Absent>)->Name("BM_GetComponent/miss");

class Idle final : public engine::Behaviour {};
class Busy final : public engine::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(++count); }
  int count = 0;
};

// A frame of N components; arg 1 says how many in a hundred override Update (the rest keep the defaults).
void BM_FrameOfComponents(benchmark::State& state) {
  BenchEngine bench;
  engine::Engine& e = bench.engine;
  const int count = static_cast<int>(state.range(0));
  const int busyPercent = static_cast<int>(state.range(1));
  for (int i = 0; i < count; ++i) {
    auto& obj = e.activeScene().CreateObject("Object");
    // Spreads the busy ones evenly: with 10 percent, objects 0 to 9, 100 to 109 and so on get a
    // Busy, 100 of 1000 in all.
    if (i % 100 < busyPercent)
      obj.AddComponent<Busy>();
    else
      obj.AddComponent<Idle>();
  }
  for (auto _ : state) {
    bench.Frame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfComponents)->Args({1000, 100})->Args({1000, 10})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// The renderer's reads (LocalToWorld and position) at the bottom of a chain; arg 1 moves the root each time.
void BM_DeepChainWorld(benchmark::State& state) {
  LookupObject fixture;
  const int depth = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  engine::Transform* leaf = &fixture.object.transform();
  // Each link hangs below the last, starting at the widget. Turn and uneven scale keep every local
  // matrix from being trivial; twelve links add up to 84 degrees.
  for (int i = 0; i < depth; ++i) {
    auto& child = fixture.bench.engine.activeScene().CreateObject("Link", leaf);
    child.transform().localPosition = {1.0f, 0.5f, 0.1f};
    child.transform().localEulerAngles = {0, 0, 7.0f};
    child.transform().localScale = {1.01f, 0.99f, 1};
    leaf = &child.transform();
  }
  engine::Transform& root = fixture.object.transform();
  for (auto _ : state) {
    // Changing the root makes the world matrix of the whole chain out of date before each read.
    // With arg 1 at 0 nothing changes between reads.
    if (moving) root.localEulerAngles.z += 0.5f;
    benchmark::DoNotOptimize(leaf->LocalToWorld());
    benchmark::DoNotOptimize(leaf->position());
  }
}
BENCHMARK(BM_DeepChainWorld)->Args({12, 0})->Args({12, 1});

}  // namespace

BENCHMARK_MAIN();
