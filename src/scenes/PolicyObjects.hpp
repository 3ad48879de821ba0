#pragma once
// The start-up scene's policy objects: the advertisement policy with its loading panel, the promotion file
// reader, the remote configuration starter, the consent step and the games-services facade. Those that other
// scenes reach are kept across scene loads, and a second start-up scene adds none of them again.
namespace engine {
class Scene;
}

namespace game {

void BuildRemoteConfiguration(engine::Scene& scene);

}  // namespace game
