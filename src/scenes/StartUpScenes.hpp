#pragma once
// The start-up scenes: "AdsInitialization", which starts the ad service, the advertisement policy, the
// remote configuration and the consent step and hands on to build position 1 (after the first run's welcome
// gift); and "Splash" at build position 1, which for now only shows the game's title while it opens the menu.
namespace engine {
class Scene;
}

namespace game {

void BuildAdsInitializationScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);

}  // namespace game
