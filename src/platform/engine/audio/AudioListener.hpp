#pragma once
// The ears of the scene (put it on the camera). The game is flat, so where it sits changes nothing; the two
// statics are the game's master controls: `volume` scales every sound (0 silences all), `pause` holds every
// source where it is until cleared. Both last until changed again or the game restarts. Below the master
// volume each source's channel has its own level (the player's music and effects settings).
#include "platform/engine/Component.hpp"

namespace engine {

enum class AudioChannel { Effects, Music };

class AudioListener : public Component {
 public:
  static inline float volume = 1.0f;
  static inline bool pause = false;
  static inline float musicVolume = 1.0f;
  static inline float effectsVolume = 1.0f;

  // Volume as applied: clamped to [0, 1].
  static float EffectiveVolume();
  // The master volume times the channel's level, each clamped to [0, 1].
  static float EffectiveVolume(AudioChannel channel);
};

}  // namespace engine
