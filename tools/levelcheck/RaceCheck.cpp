#include "RaceCheck.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/input/KeyCode.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "race/AutoPilot.hpp"
#include "race/BikeController.hpp"
#include "race/RaceManager.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/controls/ControlsOverlay.hpp"

namespace levelcheck {
namespace {

using engine::KeyCode;

constexpr struct {
  Rider rider;
  const char* name;
} kRiders[] = {{Rider::throttle, "throttle"}, {Rider::easy, "easy"}, {Rider::medium, "medium"},
               {Rider::hard, "hard"},         {Rider::extrahard, "extrahard"}, {Rider::autoplay, "autoplay"}};

game::Difficulty StrengthOf(Rider rider) {
  switch (rider) {
    case Rider::medium: return game::Difficulty::medium;
    case Rider::hard: return game::Difficulty::hard;
    case Rider::extrahard: return game::Difficulty::extrahard;
    default: return game::Difficulty::easy;
  }
}

// The engine and the modules a race needs, headless; the globals they touch are put back on the way out.
class HeadlessRace {
 public:
  HeadlessRace() {
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine::EngineConfig config;
    config.clock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine::Application::SetScreenSize(1920, 1080);
    engine::Time::fixedDeltaTime = RaceCheck::kStep;
    world_ = std::make_unique<engine::PhysicsWorld>();
    input_ = std::make_unique<engine::InputModule>(*engine_);
    ui_ = std::make_unique<engine::UiModule>(*engine_);
    tweens_ = std::make_unique<engine::TweenModule>();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    game::ControlsOverlay::Register();
    game::BikeController::instance.reset();
  }
  ~HeadlessRace() {
    engine_->Shutdown();
    engine::Resources::UnregisterPrefab(game::BikeController::kControlsAsset);
    audio_.reset();
    tweens_.reset();
    ui_.reset();
    input_.reset();
    world_.reset();
    engine_.reset();
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Physics2D::SetGravity({0, -9.81f});
  }
  HeadlessRace(const HeadlessRace&) = delete;
  HeadlessRace& operator=(const HeadlessRace&) = delete;

  engine::Engine& engine() { return *engine_; }
  // One frame carrying exactly one physics step.
  void Step() {
    clock_->Advance(RaceCheck::kStep);
    engine_->Frame();
  }

 private:
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PhysicsWorld> world_;
  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiModule> ui_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace

const char* RiderName(Rider rider) {
  for (const auto& r : kRiders)
    if (r.rider == rider) return r.name;
  return "?";
}

std::optional<Rider> RiderNamed(const std::string& name) {
  for (const auto& r : kRiders)
    if (name == r.name) return r.rider;
  return std::nullopt;
}

RaceResult RaceCheck::Ride(const game::LevelFile& level, Rider rider, int bike, float timeLimit) {
  HeadlessRace race;
  const game::BikeCatalog catalog = game::BikeCatalog::Load();
  const bool computer = rider != Rider::throttle && rider != Rider::autoplay;
  const bool scripted = rider == Rider::throttle;
  game::BikeSpec spec;
  if (computer && !catalog.rivals.empty()) {
    spec = catalog.rivals.front();
  } else if (!catalog.playerBikes.empty()) {
    spec = catalog.playerBikes.at(static_cast<std::size_t>(std::clamp(bike, 0, static_cast<int>(catalog.playerBikes.size()) - 1)));
  }
  game::RaceManager* manager = nullptr;
  game::BikeController* controller = nullptr;
  race.engine().RegisterScene("LevelCheckRace", [&](engine::Scene& s) {
    manager = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
    s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    game::LevelBuilder::Build(s, level).root->SetActive(true);
    game::BuiltBike built = game::BikeBuilder::Build(s, computer ? "AIBike0" : "PlayerBike", spec, nullptr, true, level.theme,
                                                     computer ? game::controlType::AI : game::controlType::PLAYER);
    built.chassis->transform().localPosition.y = game::BikeBuilder::RestHeight();
    controller = built.controller;
    if (computer) controller->difficulty = StrengthOf(rider);
    if (rider == Rider::autoplay) {
      auto* pilot = s.CreateObject("AutoPilot").AddComponent<game::AutoPilot>();
      pilot->bike = controller;
      pilot->pressContinue = false;
    }
  });
  race.engine().LoadSceneNow("LevelCheckRace");
  race.Step();
  manager->StartRace();
  if (scripted) engine::Input::InjectKey(KeyCode::W, true);

  RaceResult result;
  result.length = level.finishPoint.x - level.start.x;
  float lastHeadway = 0, headwayAt = 0;
  bool back = false, forward = false;
  const int steps = static_cast<int>(std::ceil(timeLimit / kStep));
  for (int step = 1; step <= steps; ++step) {
    race.Step();
    result.raceTime = static_cast<float>(step) * kStep;
    float tilt = controller->transform().eulerAngles().z;
    if (tilt > 180) tilt -= 360;
    result.worstTilt = std::max(result.worstTilt, std::abs(tilt));
    const float x = controller->body->position().x;
    result.distance = std::max(result.distance, x);
    if (x >= result.length) {
      result.finished = true;
      break;
    }
    if (result.distance >= lastHeadway + kHeadway) {
      lastHeadway = result.distance;
      headwayAt = result.raceTime;
    } else if (result.raceTime - headwayAt >= kStuckSeconds) {
      result.stuck = true;
      break;
    }
    if (!scripted) continue;
    // In the air, lean against where the tilt is heading.
    const bool airborne = !controller->rayHit_back && !controller->rayHit_front;
    const float heading = tilt + controller->body->angularVelocity() * 0.3f;
    const bool wantBack = airborne && heading < -15, wantForward = airborne && heading > 15;
    if (wantBack != back) engine::Input::InjectKey(KeyCode::A, back = wantBack);
    if (wantForward != forward) engine::Input::InjectKey(KeyCode::D, forward = wantForward);
  }
  if (rider == Rider::autoplay) game::AutoPilot::ResetCareer();
  if (scripted) {
    engine::Input::InjectKey(KeyCode::W, false);
    if (back) engine::Input::InjectKey(KeyCode::A, false);
    if (forward) engine::Input::InjectKey(KeyCode::D, false);
  }
  return result;
}

}  // namespace levelcheck
