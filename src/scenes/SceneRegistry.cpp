#include "scenes/SceneRegistry.hpp"

#include <algorithm>

#include "art/LazyArt.hpp"
#include "platform/engine/Engine.hpp"
#include "race/AutoPilot.hpp"
#include "scenes/AdsService.hpp"
#include "scenes/AutomationTestScene.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/InGameScene.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/SampleScenes.hpp"
#include "scenes/StartUpScenes.hpp"
#include "scenes/language/LanguageStartScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace game {
namespace {

// Position 0 belongs to the first-run language choice. Until the game has it, a title screen holds the place
// and hands on to "AdsInitialization", and a plain start begins at "AdsInitialization" itself.
constexpr const char* kTimedStartUpScene = "StartUp";

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
  BikeBuilder::ShareCatalogLooks();
  // Pictures the scene just built did not ask for are let go now that the old scene is gone.
  engine.AddSceneLoaded([](engine::Scene&) { LazyArt::SceneBuilt(); });
  engine.RegisterScene("AutomationTest", BuildAutomationTestScene);
  // The game may open on the menu or the race without the start-up scene (--scene), so each brings the ad
  // service too; the first one made stays for the rest of the run.
  engine.RegisterScene("MainMenu", [](engine::Scene& scene) {
    BuildAdsService(scene);
    BuildMenuScene(scene);
  });
  engine.RegisterScene("LevelSelectionSample", BuildLevelSelectionSampleScene);
  engine.RegisterScene("LanguageStart", BuildLanguageStartScene);
  engine.RegisterScene(kTimedStartUpScene, BuildStartUpScene);
  engine.RegisterScene("AdsInitialization", BuildAdsInitializationScene);
  engine.RegisterScene("Splash", BuildSplashScene);
  engine.RegisterScene("PushController", BuildPushControllerScene);
  engine.RegisterScene("InGame", [](engine::Scene& scene) {
    // An autoplayed career rides on: the level a continue led to replaces the command line's level.
    if (RaceLaunch::autoplay && AutoPilot::continuedTo > 0) RaceLaunch::level = AutoPilot::continuedTo;
    BuildAdsService(scene);
    KeepAdaptiveBannerOff(scene);
    BuildInGameScene(scene);
    if (RaceLaunch::autoplay) scene.CreateObject("AutoPilot").AddComponent<AutoPilot>();
  });
  // The shipped order: the start-up language scene, then the ad policy leaves "AdsInitialization" for position 1
  // and the race's home action opens position 3. "StartUp" (a timed title that opens "AdsInitialization")
  // stays reachable for builds that skip the language choice.
  engine.SetBuildList({"LanguageStart", "Splash", "AdsInitialization", "MainMenu", "InGame", "PushController",
                       "LevelSelectionSample", kTimedStartUpScene});
}

const char* StartScene() { return "LanguageStart"; }

int LevelCount() {
  LevelLibrary library;
  library.Load();
  return library.levels().empty() ? 0 : library.levels().back().number;
}

bool LevelExists(int number) {
  LevelLibrary library;
  library.Load();
  return library.Find(number) != nullptr;
}

int BikeCount() { return static_cast<int>(BikeCatalog::Load().playerBikes.size()); }

}  // namespace game
