#pragma once
// The start-up chain as the policy sees it: "AdsInitialization" with the policy (kept across loads, as the
// start-up scene keeps it), its loading panel and the pages it opens, stand-ins that count what they are
// asked, and the scenes after it. Preferences in memory; the network reachable unless a test cuts it.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.hpp"
#include "ads/PlayServicesController.hpp"
#include "ads/PolicySettings.hpp"
#include "career/WelcomeGiftPage.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "promo/MenuAdPage.hpp"
#include "promo/RatePage.hpp"
#include "promo/SharePage.hpp"
#include "support/EngineFixture.hpp"

namespace policytest {

// The real policy with its empty ad hook counted, so the scheduled hooks can be seen.
class ProbePolicy : public game::AdManager {
 public:
  std::vector<double> adTimes;
  std::vector<int> scores;
  void ShowAd() override { adTimes.push_back(engine::Engine::Get().scaledTime()); }
  void SubmitScore(int score) override {
    scores.push_back(score);
    AdManager::SubmitScore(score);
  }
};

template <typename Page>
class Counting : public Page {
 public:
  std::vector<double> openTimes;
  void Awake() override { Page::instance = this; }
  void Open() override { openTimes.push_back(engine::Engine::Get().scaledTime()); }
};
using GiftPage = Counting<game::WelcomeGiftPage>;
using Rate = Counting<game::RatePage>;
using Share = Counting<game::SharePage>;
using MenuAd = Counting<game::MenuAdPage>;

struct StartOptions {
  bool giftPage = true;
  bool menuAdPicture = false;
};

class PolicyFixture : public testsupport::EngineFixture {
 protected:
  using Options = StartOptions;

  void SetUp() override {
    EngineFixture::SetUp();
    prefs_ = std::make_unique<engine::PrefsStore>();
    engine::Prefs::Bind(prefs_.get());
    game::PolicySettings::Reset();  // read from the shipped settings, whatever an earlier test left
    splashLoads_.clear();
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine_->SetBuildList({"LanguageStart", "Splash", "AdsInitialization", "MainMenu", "InGame"});
    engine_->RegisterScene("AdsInitialization", [this](engine::Scene& s) { BuildStartUp(s); });
    engine_->RegisterScene("Splash", [this](engine::Scene& s) {
      splashLoads_.push_back(engine::Engine::Get().scaledTime());
      s.CreateObject("SplashPage");
      menuAd_ = s.CreateObject("MenuAdPage").AddComponent<MenuAd>();
    });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) {
      s.CreateObject("Menu");
      rate_ = s.CreateObject("RatePage").AddComponent<Rate>();
      share_ = s.CreateObject("SharePage").AddComponent<Share>();
    });
  }
  void TearDown() override {
    engine_->Shutdown();
    engine::Application::SetReachabilityOverride(std::nullopt);
    engine::Prefs::Bind(nullptr);
    prefs_.reset();
    game::AdManager::_instance = nullptr;
    EngineFixture::TearDown();
  }

  void BuildStartUp(engine::Scene& s) {
    engine::GameObject& object = s.CreateObject("Policy");
    engine::DontDestroyOnLoad(object);
    policy_ = object.AddComponent<ProbePolicy>();
    engine::GameObject& loading = s.CreateObject("Loading", nullptr, false);
    engine::DontDestroyOnLoad(loading);
    loading_ = &loading;
    policy_->Loading = &loading;
    if (options_.menuAdPicture) {
      engine::GameObject& picture = s.CreateObject("MenuAdImg");
      engine::DontDestroyOnLoad(picture);
      policy_->menuAdImg = &picture;
    }
    if (options_.giftPage) gift_ = s.CreateObject("WelcomeGiftPage").AddComponent<GiftPage>();
  }

  // Loads the start-up scene; time 0 is its first frame.
  void StartUp(StartOptions options = StartOptions{}) {
    options_ = options;
    engine_->LoadSceneNow("AdsInitialization");
    start_ = engine_->scaledTime();
    Step();
  }
  double Since() const { return engine_->scaledTime() - start_; }
  // Runs until `seconds` after the start.
  void RunUntil(double seconds) {
    while (Since() < seconds - 1e-9) Step();
  }

  std::unique_ptr<engine::PrefsStore> prefs_;
  Options options_;
  double start_ = 0;
  engine::Ref<ProbePolicy> policy_;
  engine::Ref<engine::GameObject> loading_;
  engine::Ref<GiftPage> gift_;
  engine::Ref<MenuAd> menuAd_;
  engine::Ref<Rate> rate_;
  engine::Ref<Share> share_;
  std::vector<double> splashLoads_;
};

}  // namespace policytest
