#pragma once
// The promotion pages as the menu scene builds them, on a headless interface with tweens, a policy made in a
// test scene (so it leaves the scenes alone), the shipped texts, preferences in memory and links caught
// instead of opened.
#include <memory>
#include <string>

#include "ads/AdManager.hpp"
#include "ads/PolicySettings.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/localization/Localization.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace promotest {

class PromoFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    game::PolicySettings::Reset();
    engine::Application::ClearOpenedUrls();
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    engine::Application::SetClipboardText("");
    engine::RemoteConfig::Clear();
    engine::Localization::Initialize();
  }
  void TearDown() override {
    engine_->Shutdown();
    engine::Time::timeScale = 1;
    engine::Application::SetUrlOpener(nullptr);
    engine::Application::SetReachabilityOverride(std::nullopt);
    engine::RemoteConfig::Clear();
    engine::Localization::Reset();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    game::AdManager::_instance = nullptr;
    UiFixture::TearDown();
  }

  // A new empty scene in place of the current one, for the next case of a table.
  void FreshScene() {
    engine_->RegisterScene("Case", [](engine::Scene&) {});
    engine_->LoadSceneNow("Case");
  }
  game::AdManager& MakePolicy() {
    policy_ = scene().CreateObject("AdManager").AddComponent<game::AdManager>();
    return *policy_;
  }
  // Every promotion page of the menu scene under a canvas, with a bare main menu page to carry the strip.
  void BuildMenuPromotion() {
    canvas_ = &MakeCanvas("MenuCanvas");
    menuPage_ = &scene().CreateObject("menuPage", &canvas_->transform());
    game::BuildMenuPromotion(*canvas_->gameObject(), *menuPage_);
    Step();
  }
  engine::GameObject& Find(const std::string& path) {
    engine::Transform* found = canvas_->transform().Find(path);
    if (!found) throw std::runtime_error("no " + path);
    return found->gameObject();
  }
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  // Runs `seconds` of the frame clock.
  void Run(double seconds) { RunSeconds(seconds); }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  engine::Ref<game::AdManager> policy_;
  engine::Canvas* canvas_ = nullptr;
  engine::GameObject* menuPage_ = nullptr;
};

}  // namespace promotest
