#pragma once
// One thing that happened to a sound, as the audio system records it (headless runs and tests read these;
// nothing needs a sound card to know what would have been heard).
#include <string>

namespace engine {

enum class AudioEventKind {
  Play,     // Play() of a clip that does not loop
  Loop,     // Play() of a looping clip
  OneShot,  // PlayOneShot()
  Stop,     // stopped by Stop(), by disabling the source or deactivating its object, or by its destruction
  End,      // a clip that does not loop reached its end
  Pause,
  UnPause,
};

const char* AudioEventKindName(AudioEventKind kind);

struct AudioEvent {
  float time = 0;  // seconds of real time since start-up (Time::realtimeSinceStartup)
  std::string clip;
  std::string source;  // name of the source's object
  AudioEventKind kind = AudioEventKind::Play;
  float volume = 0;    // as heard: source volume x one-shot scale x listener volume
  bool muted = false;  // the source's mute, or the listener's volume at 0
  // Would anyone hear it: not muted and louder than nothing.
  bool audible() const { return !muted && volume > 0; }
};

}  // namespace engine
