#pragma once
// A real bike of the race on Box2D in a headless engine with input, interface, tweens and sound, one physics
// step per frame. The ground is what a test makes of it: a level-like track, or triggers that the ground
// probes see while the bike floats free (so pushes can be measured exactly from the bike's momentum).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/EdgeCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "race/BikeController.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/StuntController.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/controls/ControlsOverlay.hpp"
#include "support/EngineFixture.hpp"

namespace biketest {

// Runs a callback in every physics step after the bike's own step: sees what the step left behind.
class StepProbe : public engine::Component {
 public:
  std::function<void()> onStep;
  void FixedUpdate() override {
    if (onStep) onStep();
  }
};

// The rider's animator, counting the poses the bike asks for.
class CountingStunts : public game::StuntController {
 public:
  void PerformRandomStunt() override { ++stunts; }
  void SittingIdle() override { ++idles; }
  void LeanBackwardStunt() override { ++leanBacks; }
  int stunts = 0, idles = 0, leanBacks = 0;
};

class BikeRig : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Application::SetScreenSize(1920, 1080);
    engine::Time::fixedDeltaTime = 1.0f / 60.0f;  // one physics step per frame
    world_ = std::make_unique<engine::PhysicsWorld>();
    input_ = std::make_unique<engine::InputModule>(*engine_);
    ui_ = std::make_unique<engine::UiModule>(*engine_);
    tweens_ = std::make_unique<engine::TweenModule>();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    game::ControlsOverlay::Register();
    game::BikeController::instance.reset();
  }
  void TearDown() override {
    engine_->Shutdown();
    engine::Resources::UnregisterPrefab(game::BikeController::kControlsAsset);
    audio_.reset();
    tweens_.reset();
    ui_.reset();
    input_.reset();
    world_.reset();
    engine::Time::timeScale = 1;
    engine::Time::fixedDeltaTime = 0.02f;
    engine::Physics2D::SetGravity({0, -9.81f});
    EngineFixture::TearDown();
  }

  // Builds the scene: the race tracker, an event system, `extra` and one bike with its chassis at `at`,
  // turned by `tilt` degrees.
  void Build(engine::Vector2 at = {0, 0}, game::controlType type = game::controlType::PLAYER,
             std::function<void(engine::Scene&)> extra = {}, float tilt = 0) {
    engine_->RegisterScene("BikeTest", [=, this](engine::Scene& s) {
      race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
      s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
      if (extra) extra(s);
      game::BikeSpec spec = game::BikeCatalog::Defaults().playerBikes.front();
      bike_ = game::BikeBuilder::Build(s, "PlayerBike", spec, nullptr, true, game::LevelTheme::desert, type);
      bike_.chassis->transform().localPosition = {at.x, at.y, 0};
      bike_.chassis->transform().localEulerAngles = {0, 0, tilt};
      controller_ = bike_.controller;
      // The counting stand-in replaces the rider's real stunt animator.
      if (auto* real = bike_.chassis->GetComponent<game::StuntController>()) engine::Destroy(real);
      stunts_ = bike_.chassis->AddComponent<CountingStunts>();
      probe_ = bike_.chassis->AddComponent<StepProbe>();
    });
    engine_->LoadSceneNow("BikeTest");
    Step();  // Awake, Start and a first (waiting) step
    controller_->stuntController = stunts_;
  }

  void StartRace() { race_->StartRace(); }
  // A shipped level (from 1) built and shown, the garage bike `bike` (from 0) standing at its start, the
  // physics stepping as in the game (0.02 s); returns the level's file.
  const game::LevelFile& BuildOnLevel(int levelNumber, int bike) {
    engine::Time::fixedDeltaTime = 0.02f;  // the game's step under 60 frames a second
    library_.Load();
    EXPECT_GE(library_.Count(), levelNumber);
    const game::LevelFile& level = library_.levels()[static_cast<std::size_t>(levelNumber - 1)];
    engine_->RegisterScene("Ride", [&, bike](engine::Scene& s) {
      race_ = s.CreateObject("RaceManager").AddComponent<game::RaceManager>();
      game::LevelBuilder::Build(s, level).root->SetActive(true);
      const game::BikeSpec spec = game::BikeCatalog::Load().playerBikes.at(static_cast<std::size_t>(bike));
      bike_ = game::BikeBuilder::Build(s, "PlayerBike", spec, nullptr, true, level.theme);
      bike_.chassis->transform().localPosition.y = game::BikeBuilder::RestHeight();
      controller_ = bike_.controller;
    });
    engine_->LoadSceneNow("Ride");
    return level;
  }
  // Floats the bike at y = 5 without gravity over a trigger that both ground probes see: "on the ground"
  // with nothing touching it.
  void BuildFloatingOnTheGround(float tilt = 0) {
    NoGravity();
    Build(
        {0, 5}, game::controlType::PLAYER,
        [this](engine::Scene& s) {
          GroundTrigger(s, {0, 4.0f}, {400, 1.4f});
        },
        tilt);
  }
  void BuildFloatingInTheAir() {
    NoGravity();
    Build({0, 5});
  }
  // A manager that is never woken: only its stunt button and pause panel count.
  game::GameManager& Manager() {
    auto& s = engine_->activeScene();
    auto& object = s.CreateObject("GameManager", nullptr, false);
    auto* gm = object.AddComponent<game::GameManager>();
    gm->stuntBtn = &s.CreateObject("PerformStunts", nullptr, false);
    gm->PausePannel = &s.CreateObject("PausePannel", nullptr, false);
    game::GameManager::_instance = gm;
    return *gm;
  }
  void NoGravity() { engine::Physics2D::SetGravity({0, 0}); }

  // A flat track like a level's: a two-sided chain with the track's edge radius, its surface at y = top.
  void FlatTrack(engine::Scene& s, float top = 0, float from = -50, float to = 3000) {
    auto& g = s.CreateObject("Track");
    auto* edge = g.AddComponent<engine::EdgeCollider2D>();
    edge->SetPoints({{from, top}, {to, top}});
    edge->SetEdgeRadius(0.02f);
  }
  // A trigger the ground probes meet but the wheels pass through.
  engine::GameObject& GroundTrigger(engine::Scene& s, engine::Vector2 centre, engine::Vector2 size) {
    auto& g = s.CreateObject("GroundTrigger");
    g.transform().localPosition = {centre.x, centre.y, 0};
    auto* box = g.AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g;
  }

  // Linear momentum of the chassis and both wheels.
  engine::Vector2 Momentum() const {
    engine::Vector2 p;
    for (engine::Rigidbody2D* b :
         {controller_->body.get(), controller_->frontwheel.get(), controller_->backwheel.get()})
      p += b->velocity() * b->mass();
    return p;
  }
  float TotalMass() const {
    return controller_->body->mass() + controller_->frontwheel->mass() + controller_->backwheel->mass();
  }
  // Sets the whole bike's velocity (chassis and wheels alike).
  void SetBikeVelocity(engine::Vector2 v) {
    for (engine::Rigidbody2D* b :
         {controller_->body.get(), controller_->frontwheel.get(), controller_->backwheel.get()})
      b->SetVelocity(v);
  }

  engine::Vector2 ScreenPointOf(const std::string& name) {
    engine::Vector2 p;
    EXPECT_TRUE(engine::Input::ScreenPointOf(name, p)) << name;
    return p;
  }
  void Finger(int id, engine::Vector2 at, bool down) {
    engine::Input::InjectTouch(id, at, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
  }

  std::unique_ptr<engine::PhysicsWorld> world_;
  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiModule> ui_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
  game::RaceManager* race_ = nullptr;
  game::BuiltBike bike_;
  game::LevelLibrary library_;
  game::BikeController* controller_ = nullptr;
  CountingStunts* stunts_ = nullptr;
  StepProbe* probe_ = nullptr;
};

}  // namespace biketest
