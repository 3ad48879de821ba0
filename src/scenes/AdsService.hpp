#pragma once
// The advertisement service's object: the service with its unit identifiers from the settings file and its
// ad-break overlays on a canvas of its own. The service keeps the first one made; later copies go away.
namespace engine {
class Scene;
}

namespace game {

void BuildAdsService(engine::Scene& scene);
// The race keeps the adaptive banner off its controls.
void KeepAdaptiveBannerOff(engine::Scene& scene);

}  // namespace game
