/*
 * Builds a fresh menu scene on request and keeps what the pages under test did, so that tests can
 * read it as plain data. A derived fixture fills buildPages_ after the base set-up and then calls
 * LoadMenu, which creates the page handler, the two ad fakes and finally the derived pages. When a
 * page loads the race scene, its builder records the chosen level and size.
 */
#pragma once
// The menu scene reduced to the career pages under test, on the headless engine: a preference store with the
// first-run keys, the tweens, the ad service and policy as counting fakes, and a race scene that notes what it
// was asked to race.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "support/AdServiceStandIn.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "career/ModeSelection.hpp"
#include "career/Upgrade.hpp"
#include "menu/PageHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "support/EngineFixture.hpp"

namespace careertest {

// The counts live in the component, so they start at zero with each menu load.
class CountingAds : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0;
  int bannersRemoved = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override {}
  void DestoryBannersmallnew() override { ++bannersRemoved; }
};

// Keeps the reported pages in order of arrival, so the last entry is the latest page.
class CountingPolicy : public game::AdManager {
 public:
  std::vector<game::PageType> pages;
  void RunActions(game::PageType page, int, int) override { pages.push_back(page); }
  void ShowRewardVideoWithCallback(game::RewardVideoCallback) override {}
};

class MenuPagesFixture : public testsupport::EngineFixture {
 protected:
  struct RaceStart {
    int level;
    game::ModeSelection::NoOfRacers size;
  };

  // The store is bound before the first-run keys are set, so they land in prefs_. The static
  // choices outlive a test and are put back to known values here.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    engine::Analytics::Clear();
    engine::RemoteConfig::Clear();
    game::GameEnum::SetFirstRunKeys();
    game::ModeSelection::noOfRacers = game::ModeSelection::NoOfRacers::two;
    game::LevelSelection::levelNumber = 1;
    game::Upgrade::carIndex = 0;
    engine_->RegisterScene("InGame", [this](engine::Scene& s) {
      raceStarts_.push_back({game::LevelSelection::levelNumber, game::ModeSelection::noOfRacers});
      s.CreateObject("Race");
    });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) {
      // The page handler and both ad instances exist before buildPages_ runs, so pages can reach
      // them from the moment they are created.
      pages_ = s.CreateObject("PageHandler").AddComponent<game::PageHandler>();
      ads_ = s.CreateObject("AdsManager").AddComponent<CountingAds>();
      game::AdsManager::_instance = ads_;
      policy_ = s.CreateObject("AdManager").AddComponent<CountingPolicy>();
      game::AdManager::_instance = policy_;
      if (buildPages_) buildPages_(s);
    });
  }
  // The engine shuts down while the tweens and the preferences are still there for its objects.
  // The tween module, built on the engine, goes before the base tear-down, and the store is
  // unbound before prefs_ is destroyed.
  void TearDown() override {
    engine_->Shutdown();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    EngineFixture::TearDown();
  }

  // Replaces pages_, ads_ and policy_, so references a test took from an earlier load must not be
  // used afterwards.
  void LoadMenu() {
    engine_->LoadSceneNow("MainMenu");
    Step();
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name, bool active = true) {
    return parent.scene().CreateObject(name, &parent.transform(), active);
  }
  engine::Text& Label(engine::GameObject& parent, const std::string& name) {
    return *Child(parent, name).AddComponent<engine::Text>();
  }
  // An empty reference counts as not shown.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  static int Wallet() { return engine::Prefs::GetInt(game::GameEnum::totalCoins); }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::function<void(engine::Scene&)> buildPages_;
  game::PageHandler* pages_ = nullptr;
  CountingAds* ads_ = nullptr;
  CountingPolicy* policy_ = nullptr;
  std::vector<RaceStart> raceStarts_;
};

}  // namespace careertest
