#pragma once
// "LanguageStart", the scene at build position 0: the title backdrop with the first run's panels over it,
// and the manager that sets the frame-rate policy and moves on to "AdsInitialization".
namespace engine {
class Scene;
}

namespace game {

void BuildLanguageStartScene(engine::Scene& scene);

}  // namespace game
