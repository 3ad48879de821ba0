/*
 * Turns the raw static volumes into usable factors: NaN or infinity counts as 0, and master 0.5
 * with music at 3 gives 0.5.
 */
#include "platform/engine/audio/AudioListener.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Level(float value) { return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f; }

}  // namespace

float AudioListener::EffectiveVolume() { return Level(volume); }

float AudioListener::EffectiveVolume(AudioChannel channel) {
  return Level(volume) * Level(channel == AudioChannel::Music ? musicVolume : effectsVolume);
}

}  // namespace engine
