#pragma once
// A video player on an object: plays a clip of a given length at a playback speed, on real time, looping
// or not. The game's ad screens use it for their moving pictures; nothing here decodes a file.
#include "platform/engine/Behaviour.hpp"

namespace engine {

class VideoPlayer : public Behaviour {
 public:
  float length = 0;  // seconds; 0 plays for ever
  bool isLooping = true;
  bool playOnAwake = true;
  float playbackSpeed = 1;
  double time = 0;  // seconds into the clip

  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  void Stop() {
    playing_ = false;
    time = 0;
  }
  bool isPlaying() const { return playing_; }

  void Awake() override;
  void Update() override;

 private:
  bool playing_ = false;
};

}  // namespace engine
