#pragma once
// The real race scene ("InGame") on a headless platform with a preference store of its own, entered
// directly as the command line would.
#include "platform/services/ads/AdNetwork.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Prefs.hpp"
#include "race/GameManager.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/SceneRegistry.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

class RaceSceneFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    platform_.Create(*engine_, PlatformOptions());
    game::RegisterGameScenes(*engine_);
    // The scenes bring the live ad service; a shown ad would hold the game, and these tests are not about
    // ads: none is served unless a test asks.
    engine::AdNetwork::SetFillOverride(0.0);
    game::GameManager::cameFromMenu = false;
  }
  void TearDown() override {
    engine_->Shutdown();
    engine::AdNetwork::SetFillOverride(std::nullopt);
    platform_.Destroy();
    engine::Prefs::Bind(nullptr);
    game::RaceLaunch::level = 1;
    game::RaceLaunch::racers = 2;
    EngineFixture::TearDown();
  }
  // Headless; a fixture may give its screen another size.
  virtual engine::DriverOptions PlatformOptions() const {
    engine::DriverOptions options;
    options.headless = true;
    return options;
  }
  // Loads the race on `level` with `racers` and runs its first frame.
  game::GameManager& Enter(int level, int racers = 2) {
    game::RaceLaunch::level = level;
    game::RaceLaunch::racers = racers;
    engine_->LoadSceneNow("InGame");
    Step();
    return *game::GameManager::_instance;
  }
  static engine::GameObject& Named(const char* name) { return *engine::GameObject::FindIncludingInactive(name); }
  static bool Active(const char* name) { return engine::GameObject::Find(name) != nullptr; }

  engine::PrefsStore prefs_;
  engine::Platform platform_;
};

}  // namespace testsupport
