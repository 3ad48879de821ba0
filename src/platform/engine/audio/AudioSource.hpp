#pragma once
// Plays clips on its object. One main voice (Play, Stop, loop, time) plus any number of one-shots
// (PlayOneShot) that overlap it and each other. Volume, pitch and mute apply to all of them and may change
// while they play. Playback runs on real time: the game's time scale does not slow or stop it; Pause and
// AudioListener::pause do. A source that is disabled, or whose object is inactive, does not play, and
// disabling it stops it; with playOnAwake it starts its clip each time it becomes enabled.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioEvent.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioMixer.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  // Overlapping one-shots kept per source; the oldest gives way beyond this.
  static constexpr std::size_t maxOneShots = 16;
  static constexpr float maxPitch = 3.0f;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed, 0..3: 2 plays an octave up in half the time; 0 holds still
  bool mute = false;    // plays on in silence
  bool playOnAwake = true;
  AudioChannel channel = AudioChannel::Effects;  // whose level of the listener applies

  // Starts `clip` from the beginning (or from the time set while stopped).
  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position of the main voice in the clip, seconds.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Audio system: moves every voice on by `seconds` of real time, ending those that ran out.
  void Advance(double seconds);
  void CollectVoices(std::vector<AudioMixer::Voice>& out) const;
  bool HasVoices() const { return main_.has_value() || !shots_.empty(); }
  std::uint64_t trackedBy = 0;  // id of the audio system that moves this source on

 private:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double position = 0;
    float scale = 1;
    std::uint32_t seek = 0;
  };
  bool CanPlay(const char* what) const;
  void Record(AudioEventKind kind, const AudioClip* which, float scale) const;
  void Track();
  float EffectivePitch() const;

  std::optional<Voice> main_;
  std::vector<Voice> shots_;
  bool paused_ = false;
  double startAt_ = 0;
};

}  // namespace engine
