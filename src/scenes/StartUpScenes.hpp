#pragma once
// The start-up scenes: "StartUp", which holds build position 0 and hands on to "AdsInitialization" after a
// few seconds; "AdsInitialization", which starts the ad service, the advertisement policy, the remote
// configuration and the consent step and hands on to build position 1 (after the first run's welcome gift);
// "Splash" at build position 1, the splash page with the first run's privacy notice and the loading page that
// asks for acceptance of the privacy policy and opens the menu; and "PushController", the push-notification
// opt-in the policy opens on request.
namespace engine {
class Scene;
}

namespace game {

void BuildStartUpScene(engine::Scene& scene);
void BuildAdsInitializationScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);
void BuildPushControllerScene(engine::Scene& scene);

}  // namespace game
