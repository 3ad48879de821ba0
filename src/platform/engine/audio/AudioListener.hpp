#pragma once
// The ears of the scene (put it on the camera). The game is flat, so where it sits changes nothing; the two
// statics are the game's master controls: `volume` scales every sound (0 silences all), `pause` holds every
// source where it is until cleared. Both last until changed again or the game restarts.
#include "platform/engine/Component.hpp"

namespace engine {

class AudioListener : public Component {
 public:
  static inline float volume = 1.0f;
  static inline bool pause = false;

  // Volume as applied: clamped to [0, 1].
  static float EffectiveVolume();
};

}  // namespace engine
