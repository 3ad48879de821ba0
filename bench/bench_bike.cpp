// Cost of one physics step of a race with six real bikes on level 2: the player's bike (ground probes,
// input step with a finger on the throttle through the overlay camera and a held key, pushes, visuals) and
// five computer riders (probes, throttle and the balance rays in the air), then the Box2D step. Measured:
// a whole engine frame holding exactly one fixed step, and the six bikes' own step work alone.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "race/BikeController.hpp"
#include "race/RaceManager.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/controls/ControlsOverlay.hpp"

namespace {

using namespace engine;
using game::BikeController;

constexpr int kBikes = 6;

class BikeRace {
 public:
  BikeRace() {
    Log::SetEcho(false);
    Application::SetScreenSize(1920, 1080);
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    EngineConfig config;
    config.clock = std::move(clock);
    engine_ = std::make_unique<Engine>(std::move(config));
    world_ = std::make_unique<PhysicsWorld>();
    input_ = std::make_unique<InputModule>(*engine_);
    game::ControlsOverlay::Register();
    engine_->RegisterScene("Race", [this](Scene& s) { Build(s); });
    engine_->LoadSceneNow("Race");
    Frame();
    race_->StartRace();
    Input::InjectKey(KeyCode::W, true);
    Vector2 throttle;
    if (Input::ScreenPointOf(BikeController::kForwardInput, throttle))
      Input::InjectTouch(1, throttle, TouchPhase::Began);
    for (int i = 0; i < 50; ++i) Frame();  // up to speed
  }
  ~BikeRace() {
    engine_->Shutdown();
    Resources::UnregisterPrefab(BikeController::kControlsAsset);
    input_.reset();
    world_.reset();
    engine_.reset();
    Time::Reset();
    Log::SetEcho(true);
  }

  // One frame of exactly one fixed step.
  void Frame() {
    clock_->Advance(Time::fixedDeltaTime);
    engine_->Frame();
  }
  void BikeSteps() {
    for (BikeController* bike : bikes_) bike->FixedUpdate();
  }
  // Back to the start line before the leader runs out of track.
  void RestartIfNeeded() {
    if (bikes_.front()->body->position().x < finishX_ - 20) return;
    for (std::size_t i = 0; i < bikes_.size(); ++i) {
      GameObject& chassis = *bikes_[i]->gameObject();
      chassis.transform().SetPosition({static_cast<float>(i) * -1.5f, game::BikeBuilder::RestHeight(), 0});
      chassis.transform().SetEulerAngles({});
      for (Rigidbody2D* b : {bikes_[i]->body.get(), bikes_[i]->frontwheel.get(), bikes_[i]->backwheel.get()})
        b->SetVelocity({});
    }
  }
  float leaderX() const { return bikes_.front()->body->position().x; }

 private:
  void Build(Scene& s) {
    race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
    game::LevelLibrary library;
    library.Load();
    const game::LevelFile& level = library.levels().at(1);
    finishX_ = level.finishPoint.x - level.start.x;
    game::LevelBuilder::Build(s, level).root->SetActive(true);
    const game::BikeCatalog catalog = game::BikeCatalog::Load();
    for (int i = 0; i < kBikes; ++i) {
      const bool player = i == 0;
      const game::BikeSpec& spec = player ? catalog.playerBikes.front()
                                          : catalog.rivals.at(static_cast<std::size_t>(i - 1) % catalog.rivals.size());
      game::BuiltBike bike = game::BikeBuilder::Build(s, fmt::format("Bike{}", i), spec, nullptr, true, level.theme,
                                                      player ? game::controlType::PLAYER : game::controlType::AI);
      bike.chassis->transform().localPosition = {static_cast<float>(i) * -1.5f, game::BikeBuilder::RestHeight(),
                                                 static_cast<float>(i)};
      bikes_.push_back(bike.controller);
    }
  }

  ManualClock* clock_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::unique_ptr<InputModule> input_;
  game::RaceManager* race_ = nullptr;
  std::vector<BikeController*> bikes_;
  float finishX_ = 0;
};

void BM_BikeRacePhysicsStep(benchmark::State& state) {
  BikeRace race;
  int steps = 0;
  for (auto _ : state) {
    race.Frame();
    if (++steps % 500 == 0) {
      state.PauseTiming();
      race.RestartIfNeeded();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["leaderX"] = race.leaderX();
}
BENCHMARK(BM_BikeRacePhysicsStep)->Unit(benchmark::kMicrosecond);

// The six controllers' own step (probes, input, pushes, visuals) without the world step.
void BM_BikeControllerSteps(benchmark::State& state) {
  BikeRace race;
  for (auto _ : state) race.BikeSteps();
}
BENCHMARK(BM_BikeControllerSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
