/*
 * Binds a test-owned preference store, tween module and headless audio to the engine, clears the
 * level result flags and registers the game's scenes. A test then calls LoadMenu before it presses
 * buttons by name, and the teardown resets the shared statics that the setup or the scene changed.
 */
#pragma once
// The "MainMenu" scene as the game builds it, for the profile pages placed in it. No ad is served.
#include <memory>
#include <string>

#include "ads/AdsManager.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/ads/AdNetwork.hpp"
#include "scenes/SceneRegistry.hpp"

namespace profiletest {

class ProfileMenuFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    store_ = std::make_unique<engine::PrefsStore>();
    engine::Prefs::Bind(store_.get());
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    game::LevelComplete::isLevelComplete = false;
    game::LevelFail::isLevelFail = false;
    game::RegisterGameScenes(*engine_);
    engine::AdNetwork::SetFillOverride(0.0);
  }
  void TearDown() override {
    // The engine shuts down while audio, tweens and preferences still exist, since scene objects
    // may use them as they go.
    engine_->Shutdown();
    engine::AdNetwork::SetFillOverride(std::nullopt);
    game::AdsManager::_instance = nullptr;
    engine::Time::timeScale = 1;
    audio_.reset();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }
  void LoadMenu() {
    engine_->LoadSceneNow("MainMenu");
    Step();
  }
  // ASSERT_TRUE returns from this helper only: a failed press skips the settling time, but the
  // calling test goes on.
  void Press(const std::string& name, double settle = 0.3) {
    ASSERT_TRUE(engine::Ui::PressByName(name)) << name;
    RunSeconds(settle);
  }
  engine::PrefsStore& prefs() { return *store_; }

  std::unique_ptr<engine::PrefsStore> store_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace profiletest
