/*
 * Prepares the state the language tests share and puts it back afterwards. SetUp binds an empty
 * preference store, restarts the localisation service and creates the tween module over the
 * engine, while a listener collects the codes of newly selected locales in changes_. The helpers
 * then inspect the result: objects by name even when hidden, the selected locale's code and the
 * number of matching warnings. Much of this state is global, so TearDown has to undo it or the
 * next test would start with it.
 */
#pragma once
// The language panels on the headless engine: the shipped locales, a preference store of the test's own, the
// tweens the panels pop in with, and a stand-in "AdsInitialization" scene to move on to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/localization/Localization.hpp"
#include "scenes/kit/UiKit.hpp"

namespace languagetest {

class LanguageFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::Prefs::Bind(&prefs_);
    engine::Resources::SetRoot({});
    engine::Localization::Reset();
    engine::Localization::Initialize();
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    engine_->RegisterScene("AdsInitialization", [](engine::Scene& s) { s.CreateObject("AdsStandIn"); });
    localeChanges_ =
        engine::Localization::AddLocaleChanged([this](const engine::Locale& l) { changes_.push_back(l.code); });
  }
  void TearDown() override {
    // The engine shuts down first, while the tween module built over it and the bound preference
    // store still exist, so nothing in the scene outlives what it was using.
    engine_->Shutdown();
    tweens_.reset();
    engine::Prefs::Bind(nullptr);
    engine::Localization::Reset();
    engine::Application::SetSystemMemoryOverride(std::nullopt);
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    UiFixture::TearDown();
  }

  engine::GameObject& CanvasRoot() { return *game::kit::MakeCanvas(scene(), "Canvas", 0).gameObject(); }
  static engine::GameObject* Named(const std::string& name) { return engine::GameObject::FindIncludingInactive(name); }
  static bool Shown(const std::string& name) {
    engine::GameObject* object = Named(name);
    // A missing object counts as not shown, and so does an active one under an inactive parent.
    return object && object->activeInHierarchy();
  }
  static std::string Selected() {
    const engine::Locale* locale = engine::Localization::SelectedLocale();
    return locale ? locale->code : "";
  }
  // Locale-change notices since the test began (and since the last re-initialisation's listener).
  void ListenAgain() {
    // Needed after a test resets the service itself; later notices are added to the same changes_
    // list, which is not cleared here.
    localeChanges_ =
        engine::Localization::AddLocaleChanged([this](const engine::Locale& l) { changes_.push_back(l.code); });
  }
  int Warnings(std::string_view needle) const {
    int n = 0;
    for (auto& [type, line] : logLines_)
      if (type == engine::LogType::Warning && line.find(needle) != std::string::npos) ++n;
    return n;
  }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::vector<std::string> changes_;
  engine::Localization::ListenerId localeChanges_ = 0;
};

}  // namespace languagetest
