#include "platform/engine/audio/AudioListener.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioListener::EffectiveVolume() { return std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f; }

}  // namespace engine
