// Cost of the 2D physics per fixed step in a race-sized world: six two-wheeled bikes (chassis box, rider
// circle, two wheels on sprung wheel joints) riding a 2 km track made of one edge chain with a point every
// 0.5 m. Measured: one step with its transform sync and contact delivery; one ground probe ray; building the
// track's collider (level load).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/EdgeCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"

namespace {

using namespace engine;

constexpr int kBikes = 6;
constexpr float kTrackLength = 2000.0f;
constexpr float kSpacing = 0.5f;
constexpr int kBikeLayer = 8;

// The ground's height at x, used for the track and for placing the bikes on it, so the two agree.
// The slope stays below 2/25 + 0.6/7, about 0.17.
float Height(float x) { return 2.0f * std::sin(x / 25.0f) + 0.6f * std::sin(x / 7.0f); }

std::vector<Vector2> TrackPoints() {
  std::vector<Vector2> points;
  // x comes from the index, not from a running sum, so no rounding builds up. The end is included:
  // 2000 / 0.5 gives 4000 gaps and 4001 points.
  for (int i = 0; static_cast<float>(i) * kSpacing <= kTrackLength; ++i) {
    float x = static_cast<float>(i) * kSpacing;
    points.push_back({x, Height(x)});
  }
  return points;
}

// Plain pointers to objects the scene owns; they are valid only while the engine lives. wheels[0]
// is the rear wheel, wheels[1] the front one.
struct Bike {
  GameObject* root;
  Rigidbody2D* chassis;
  Rigidbody2D* wheels[2];
};

class RaceWorld {
 public:
  RaceWorld() {
    Log::SetEcho(false);
    EngineConfig config;
    config.clock = std::make_unique<ManualClock>();
    engine_ = std::make_unique<Engine>(std::move(config));
    world_ = std::make_unique<PhysicsWorld>();
    // Keeps bikes from hitting each other and also their own parts: a wheel's top is at -0.5 +
    // 0.35 = -0.15, above the chassis box's lower edge at -0.2, so those shapes overlap from the
    // start.
    Physics2D::IgnoreLayerCollision(kBikeLayer, kBikeLayer);
    Scene& scene = engine_->activeScene();
    scene.CreateObject("Track").AddComponent<EdgeCollider2D>()->SetPoints(TrackPoints());
    for (int i = 0; i < kBikes; ++i) bikes_.push_back(MakeBike(scene, i));
  }
  ~RaceWorld() {
    // Shut down while the physics world still exists, so components can let go of it; then the
    // world goes before the engine it was made after.
    engine_->Shutdown();
    world_.reset();
    engine_.reset();
    Log::SetEcho(true);
  }

  // Steps the world directly, without an engine frame, so no script dispatch is timed. The push is
  // given anew each step because Box2D drops forces after a step; it acts along the chassis, 600
  // over a total mass of 76.
  void Step() {
    for (auto& bike : bikes_) bike.chassis->AddRelativeForce({600.0f, 0.0f});
    world_->FixedStep(0.02f);
    world_->AfterFixedStep();
  }
  // Puts the bikes back at the start before they run off the end of the track.
  void RestartIfNeeded() {
    for (auto& bike : bikes_) {
      // One bike beyond 1800 m sends all six back, which keeps their spacing.
      if (bike.chassis->position().x < kTrackLength - 200.0f) continue;
      for (int i = 0; i < kBikes; ++i) Place(bikes_[static_cast<std::size_t>(i)], i);
      return;
    }
  }
  const std::vector<Bike>& bikes() const { return bikes_; }

 private:
  // Starts at 10, 13, up to 25 m. A bike is 2.1 m long over its wheels, so neighbours begin apart.
  static float StartX(int i) { return 10.0f + 3.0f * static_cast<float>(i); }

  static void Place(Bike& bike, int i) {
    float x = StartX(i);
    // The wheels' lowest point is 0.5 + 0.35 = 0.85 below the root, which leaves 0.35 m of air.
    // Over the 0.7 m to an axle the ground rises by less than 0.12, so neither wheel starts in the
    // track.
    bike.root->transform().localPosition = {x, Height(x) + 1.2f, 0};
    bike.root->transform().localEulerAngles = {};
    bike.chassis->SetVelocity({});
    for (auto* w : bike.wheels) w->SetVelocity({});
  }

  // Needs a running engine, since it brackets the work with BeginBuild and EndBuild. Place is
  // called inside the bracket, so the bike is at its start position when the build closes.
  static Bike MakeBike(Scene& scene, int i) {
    Engine::Get().BeginBuild();
    Bike bike{};
    bike.root = &scene.CreateObject("Bike");
    bike.root->layer = kBikeLayer;
    bike.chassis = bike.root->AddComponent<Rigidbody2D>();
    bike.chassis->SetMass(60);
    bike.chassis->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    bike.root->AddComponent<BoxCollider2D>()->SetSize({1.6f, 0.4f});
    auto& rider = scene.CreateObject("Rider", &bike.root->transform());
    rider.layer = kBikeLayer;
    rider.transform().localPosition = {-0.1f, 0.6f, 0};
    rider.AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    for (int w = 0; w < 2; ++w) {
      float x = w == 0 ? -0.7f : 0.7f;
      auto& wheel = scene.CreateObject(w == 0 ? "Rear" : "Front", &bike.root->transform());
      wheel.layer = kBikeLayer;
      wheel.transform().localPosition = {x, -0.5f, 0};
      bike.wheels[w] = wheel.AddComponent<Rigidbody2D>();
      bike.wheels[w]->SetMass(8);
      bike.wheels[w]->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
      wheel.AddComponent<CircleCollider2D>()->SetRadius(0.35f);
      auto* joint = bike.root->AddComponent<WheelJoint2D>();
      joint->SetConnectedBody(bike.wheels[w]);
      // The same point as the wheel's local position, so the joint starts without any offset to
      // pull out.
      joint->SetAnchor({x, -0.5f});
      joint->SetSuspension({0.6f, 4.0f, 90.0f});
      // Only the rear wheel is driven; the front one rolls freely.
      if (w == 0) {
        joint->SetMotor({-900.0f, 400.0f});
        joint->SetUseMotor(true);
      }
    }
    Place(bike, i);
    Engine::Get().EndBuild();
    return bike;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Bike> bikes_;
};

void BM_PhysicsStepSixBikes(benchmark::State& state) {
  RaceWorld race;
  for (int i = 0; i < 100; ++i) race.Step();  // settle on the suspension first
  int steps = 0;
  for (auto _ : state) {
    race.Step();
    if (++steps % 500 == 0) {
      // The check and the move back stay off the clock. They come once in 500 steps, as pausing
      // the timer has a cost of its own.
      state.PauseTiming();
      race.RestartIfNeeded();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x"] = race.bikes().front().chassis->position().x;
}
BENCHMARK(BM_PhysicsStepSixBikes)->Unit(benchmark::kMicrosecond);

// One of the two short probes each bike casts below its wheels every step.
void BM_PhysicsGroundProbe(benchmark::State& state) {
  RaceWorld race;
  for (int i = 0; i < 100; ++i) race.Step();
  const Rigidbody2D* wheel = race.bikes()[3].wheels[0];
  // Starts 0.01 outside the wheel's radius of 0.35, so the ray does not begin inside the wheel's
  // own circle, and ends 0.72 below its centre. The world stands still during the loop, so each
  // ray is the same.
  Vector2 origin = wheel->position() - Vector2{0, 0.36f};
  int hits = 0;
  for (auto _ : state) {
    RaycastHit2D hit = Physics2D::Raycast(origin, {0, -1}, 0.36f);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  // Tells whether the time shown is that of a ray that found something.
  state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_PhysicsGroundProbe)->Unit(benchmark::kNanosecond);

// Building the collider of a 2 km track (4001 points) and the first step that pairs it, as a level load does.
void BM_PhysicsBuildTrack(benchmark::State& state) {
  Log::SetEcho(false);
  EngineConfig config;
  config.clock = std::make_unique<ManualClock>();
  Engine engine(std::move(config));
  PhysicsWorld world;
  auto points = TrackPoints();
  for (auto _ : state) {
    auto& track = engine.activeScene().CreateObject("Track");
    track.AddComponent<EdgeCollider2D>()->SetPoints(points);
    world.FixedStep(0.02f);
    // Removing the track is not timed, but must happen in each round: otherwise old tracks would
    // pile up and every later step would have more colliders to deal with.
    state.PauseTiming();
    Destroy(&track);
    engine.Frame();
    state.ResumeTiming();
  }
  engine.Shutdown();
  Log::SetEcho(true);
}
BENCHMARK(BM_PhysicsBuildTrack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
