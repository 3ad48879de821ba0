#pragma once
// Builds a bike as the race expects it: the chassis object (rigid body, frame collider, centre-of-mass marker
// "COM", probe marker "rayCastPivote", dirt spray "dirtParticleEffect") with its two wheel bodies as children
// ("FrontWheel", "BackWheel") held by two wheel joints, dressed with the bike's drawings. Bikes live on their
// own layer, which does not collide with itself: racers ride through each other. The chassis carries the
// bike's controller, wired to its parts, with the bike's drive and boost factors.
#include <string>

#include "art/BikeLook.hpp"
#include "platform/engine/Scene.hpp"
#include "race/BikeEnums.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelFile.hpp"

namespace game {

class BikeController;

struct BuiltBike {
  engine::GameObject* chassis = nullptr;
  engine::GameObject* frontWheel = nullptr;
  engine::GameObject* backWheel = nullptr;
  engine::GameObject* com = nullptr;
  engine::GameObject* rayCastPivote = nullptr;
  engine::GameObject* dirt = nullptr;
  engine::GameObject* fork = nullptr;
  engine::GameObject* swingArm = nullptr;
  engine::GameObject* rider = nullptr;
  BikeController* controller = nullptr;
};

class BikeBuilder {
 public:
  static constexpr int kBikeLayer = 8;
  // Damps the chassis's spin so a kicker's launch does not turn into a flip on its own; leaning sets the
  // spin every step and is hardly slowed.
  static constexpr float kChassisAngularDrag = 3.0f;
  static BikeLook LookOf(const BikeSpec& spec);
  // Hands the catalog's looks to the pictures drawn of the bikes (portraits, bike stills).
  static void ShareCatalogLooks();
  static Difficulty DifficultyNamed(const std::string& name);
  // The chassis rests with its wheels on the ground at y = 0 when placed at (x, RestHeight()).
  static float RestHeight();
  static BuiltBike Build(engine::Scene& scene, const std::string& name, const BikeSpec& spec, engine::Transform* parent,
                         bool active, LevelTheme theme = LevelTheme::desert, controlType rider = controlType::PLAYER);
};

}  // namespace game
