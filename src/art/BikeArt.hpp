#pragma once
// Dresses a bike's objects with its drawables, for the race's scene builders: the frame ("BikeBody", holding
// the fork "FSuspension" and the swing arm "BWheelRod") and the rider ("Rider", with the far limbs) as children
// of the chassis, a wheel on each wheel body. All parts share one sorting order and keep their order through small
// z offsets from the chassis, so several bikes, each at its own z, never interleave.
#include "art/BikeLook.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class BikeDrawable;
class ForkDrawable;
class SwingArmDrawable;
class WheelDrawable;
class RiderDrawable;
class RiderBackDrawable;

struct BikeParts {
  BikeDrawable* body = nullptr;
  ForkDrawable* fork = nullptr;
  SwingArmDrawable* swingArm = nullptr;
  WheelDrawable* frontWheel = nullptr;
  WheelDrawable* rearWheel = nullptr;
  RiderDrawable* rider = nullptr;
  RiderBackDrawable* riderBack = nullptr;
  engine::GameObject* bodyObject = nullptr;      // "BikeBody": the frame, holding the fork and swing arm
  engine::GameObject* forkObject = nullptr;      // "FSuspension"
  engine::GameObject* swingArmObject = nullptr;  // "BWheelRod"
  engine::GameObject* riderObject = nullptr;     // "Rider"
};

class BikeArt {
 public:
  static constexpr int kSortingOrder = 20;
  // Depth offsets from the chassis (larger is further back).
  static constexpr float kRiderBackZ = 0.05f;
  static constexpr float kWheelZ = 0.04f;
  static constexpr float kSwingArmZ = 0.02f;
  static constexpr float kForkZ = -0.01f;
  static constexpr float kRiderZ = -0.02f;

  // Adds the drawables. The wheel objects are given the chassis's z plus kWheelZ. The fork and swing arm
  // objects start at the rest positions of the axle and the pivot (BikeGeometry).
  static BikeParts Dress(engine::GameObject& chassis, engine::GameObject& frontWheel, engine::GameObject& rearWheel,
                         const BikeLook& look, int sortingOrder = kSortingOrder);
};

}  // namespace game
