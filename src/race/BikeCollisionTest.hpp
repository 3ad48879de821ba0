#pragma once
// On a collider of each bike (the rider's): a crash of the rider. The player's crash only plays the crash
// sound, once per race and never after the finish; a crashed computer rider is lifted and set upright on the
// next frame so it rides on.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Math.hpp"

namespace game {

class BikeController;

class BikeCollisionTest : public engine::Behaviour {
 public:
  static constexpr float kLift = 2.0f;
  static constexpr int kCrashSound = 5;

  static inline engine::Vector3 aiCrashedPos{};  // where the last computer rider crashed
  bool isCollided = false;                       // a crash is being handled (for good, for the player)

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Routine Recover(engine::Ref<BikeController> bike);
};

}  // namespace game
