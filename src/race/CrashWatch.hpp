#pragma once
// Beside the player's bike controller: decides when the bike blows up and respawns, so a rider is never stuck
// for good. A bike that lies on its back (tilted past 100 degrees and nearly still) for two seconds blows up
// where it lies; one that falls far below the track is brought back to the last place where it stood on its
// wheels and blows up there. Either way it stands upright again 4.5 s of race time later.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"

namespace game {

class BikeController;

class CrashWatch : public engine::Behaviour {
 public:
  static constexpr float kUpsideDownSeconds = 2.0f;
  static constexpr float kUpsideDownUpY = -0.17f;  // the bike's up axis points this far down: past ~100 degrees
  static constexpr float kStillSpeed = 2.0f;
  static constexpr float kFallDepth = 12.0f;  // below the lowest point of the track

  float upsideDownFor = 0;  // seconds
  int blowUps = 0;

  void FixedUpdate() override;

 private:
  void BlowUp(BikeController& bike);
  engine::Ref<BikeController> bike_;
  engine::Vector3 lastSafe_{};
  bool hasSafe_ = false;
};

}  // namespace game
