/*
 * Subtracts each frame's turn and wraps with fmod, so the angle stays within one turn.
 */
#include "art/ui/Spin.hpp"

#include <cmath>

#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace game {

void Spin::Update() {
  float& z = transform().localEulerAngles.z;
  z = std::fmod(z - degreesPerSecond * engine::Time::unscaledDeltaTime, 360.0f);
}

}  // namespace game
