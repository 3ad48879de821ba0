// The game's own scenes walked the way a later start walks them: the build list agrees with the hand-offs by
// position, and the objects kept across loads are made once however many scenes follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "ads/TimerClass.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "scenes/SceneRegistry.hpp"
#include "support/EngineFixture.hpp"
#include "support/RunBinary.hpp"

namespace {

class StartUpChain : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dataDir_ = testsupport::MakeTempDir("chain-data");
    engine::Application::SetPersistentDataPath(dataDir_);
    engine::Prefs::Bind(&prefs_);
    game::RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    engine_->Shutdown();
    engine::Prefs::Bind(nullptr);
    engine::Application::SetPersistentDataPath("");
    EngineFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Components of each kind on the objects of the active scene and of the kept ones.
  std::map<std::string, int> Kept() {
    std::map<std::string, int> counts;
    auto count = [&counts](engine::GameObject& object) {
      if (object.GetComponent<game::AdsManager>()) ++counts["AdsManager"];
      if (object.GetComponent<game::AdManager>()) ++counts["AdManager"];
      if (object.GetComponent<game::TimerClass>()) ++counts["TimerClass"];
    };
    engine_->activeScene().ForEachObject(count);
    engine_->persistentScene().ForEachObject(count);
    return counts;
  }
  void RunUntilScene(const std::string& name, double seconds) {
    for (int frame = 0; frame < seconds * 60 && engine_->activeScene().name() != name; ++frame) Step();
  }

  std::string dataDir_;
  engine::PrefsStore prefs_;
};

TEST_F(StartUpChain, TheBuildListPutsTheSplashAtOneAndTheMenuAtThree) {
  const auto& list = engine::SceneManager::BuildList();
  ASSERT_GE(list.size(), 5u);
  EXPECT_EQ(list[1], "Splash");
  EXPECT_EQ(list[2], "AdsInitialization");
  EXPECT_EQ(list[3], "MainMenu");
  EXPECT_EQ(list[4], "InGame");
  EXPECT_EQ(list[static_cast<std::size_t>(game::AdManager::kNextStartUpBuildIndex)], "Splash");
  for (const std::string& name : list) EXPECT_TRUE(engine_->IsRegistered(name)) << name;
  for (const char* name : {"PushController", "LevelSelectionSample", game::StartScene()})
    EXPECT_TRUE(engine_->IsRegistered(name)) << name;
}

TEST_F(StartUpChain, ALaterStartKeepsOneOfEachServiceFromTheStartUpSceneToTheRace) {
  engine::Prefs::SetString("IsGotWelcomeGift", "true");
  engine::Prefs::SetInt("privacy", 1);
  engine::Prefs::SetInt("privacyPanel", 1);
  engine::Prefs::SetInt("LanguageSelected", 1);
  engine_->LoadSceneNow(game::StartScene());
  // The language scene goes on after 6 s; the data folder is new, so the consent form asks once.
  for (int frame = 0; frame < 11 * 60 && !engine::GameObject::Find("ConsentAccept"); ++frame) Step();
  ASSERT_TRUE(engine::Ui::PressByName("ConsentAccept"));
  const std::map<std::string, int> once{{"AdManager", 1}, {"AdsManager", 1}, {"TimerClass", 1}};
  RunUntilScene("Splash", 16);
  ASSERT_EQ(engine_->activeScene().name(), "Splash");
  EXPECT_EQ(Kept(), once);
  // The loading page shows the app-open ad the service holds; it holds the game until closed.
  for (int frame = 0; frame < 4 * 60 && !engine::GameObject::Find("AppOpenClose"); ++frame) Step();
  if (engine::GameObject::Find("AppOpenClose")) {
    ASSERT_TRUE(engine::Ui::PressByName("AppOpenClose"));
  }
  RunUntilScene("MainMenu", 8);
  ASSERT_EQ(engine_->activeScene().name(), "MainMenu");
  Step(2);
  EXPECT_EQ(Kept(), once);
  engine::SceneManager::LoadScene("InGame");
  Step(3);
  ASSERT_EQ(engine_->activeScene().name(), "InGame");
  EXPECT_EQ(Kept(), once);
  engine::SceneManager::LoadScene(3);
  Step(3);
  EXPECT_EQ(engine_->activeScene().name(), "MainMenu") << "the race's home action opens position 3";
  EXPECT_EQ(Kept(), once);
}

}  // namespace
