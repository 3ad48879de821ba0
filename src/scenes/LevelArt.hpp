#pragma once
// Dresses a level with its art, for the race scene's builder: the backdrop, the track's ground, the solids,
// the props, coin looks, the start stand, the finish arch with its (inactive) celebration, the foreground
// accents and, in snow, the snowfall on the camera. Colliders, triggers and game components are the race's;
// the coin objects are returned so the builder can add them.
#include <string>
#include <vector>

#include "art/PropDrawable.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Camera.hpp"
#include "scenes/LevelFile.hpp"

namespace game {

class Backdrop;
class TerrainDrawable;
class ForegroundAccents;

// Sorting orders of the world's layers, back to front. Bikes sit at BikeArt::kSortingOrder (20).
struct ArtOrder {
  static constexpr int kBackdrop = -100;
  static constexpr int kTerrain = 0;
  static constexpr int kSolids = 2;
  static constexpr int kPropsBehind = -10;  // scenery standing behind the track (stand, arch, trees)
  static constexpr int kPropsFront = 5;     // small things on the track's edge
  static constexpr int kCoins = 10;
  static constexpr int kEffects = 30;
  static constexpr int kForeground = 40;
};

struct LevelArtObjects {
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* track = nullptr;
  engine::GameObject* foreground = nullptr;
  engine::GameObject* startStand = nullptr;
  engine::GameObject* finishArch = nullptr;
  engine::GameObject* snowfall = nullptr;  // on the camera; null outside snow levels or without a camera
  std::vector<engine::GameObject*> solids;
  std::vector<engine::GameObject*> props;
  std::vector<engine::GameObject*> coins;
  std::vector<engine::GameObject*> celebration;  // inactive; show them at the finish
};

class LevelArt {
 public:
  // `camera` carries the snowfall (it may be null). The view size is the camera's at build time.
  static LevelArtObjects Build(engine::Scene& scene, const LevelFile& level, engine::Camera* camera);
  // A distance marker's text for a point `metres` before the finish ("150m").
  static std::string MarkerLabel(float metres);
  // Tall scenery stands behind the track; small things sit on its edge in front of it.
  static bool StandsBehind(PropDrawable::Kind kind);
};

}  // namespace game
