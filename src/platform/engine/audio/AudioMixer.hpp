#pragma once
// Mixes the voices that the game says are playing into an output stream: resampling to the output rate with
// the voice's pitch (cubic interpolation; pitch changes glide over ~10 ms, so an engine whose pitch the game
// sets once a frame does not step), gain ramps so volume changes, stops and pauses never click, and a
// limiter on the sum so many sounds at once never clip. The game thread submits the whole set of voices once
// a frame; the device thread mixes from its own copy and keeps its own play cursors.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/audio/AudioClip.hpp"

namespace engine {

class AudioMixer {
 public:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;     // seconds into the clip where a new voice starts or a seek lands
    std::uint32_t seek = 0;  // changes each time the game moves the position of a playing voice
    float gain = 1;          // everything applied: source volume, one-shot scale, listener volume, mute
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  // Highest output sample value: -1 dBFS.
  static constexpr float ceiling = 0.891f;

  AudioMixer(int frequency, int channels);
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // Game thread. Voices missing from the set fade out and go.
  void Submit(std::vector<Voice> voices);
  // Device thread: writes frames * channels interleaved samples.
  void Mix(float* out, std::size_t frames);
  // Voices the last Mix produced sound for (device thread's view, readable from any thread).
  std::size_t audibleVoices() const { return audible_.load(std::memory_order_relaxed); }

 private:
  struct Playing {
    Voice voice;
    double cursor = 0;  // clip frames
    double step = -1;   // clip frames per output frame, gliding to the pitch asked for; -1 until first mixed
    float gain = 0;     // where the ramp stands
    bool released = false;
    bool finished = false;
  };
  void Adopt(std::vector<Voice>& incoming);
  // Adds the voice into the left/right accumulators and moves its cursor.
  void Render(Playing& p, std::size_t frames);
  float Read(const AudioClip& clip, std::int64_t frame, int channel, bool loop) const;

  const int frequency_;
  const int channels_;
  std::mutex mutex_;
  std::vector<Voice> pending_;
  bool hasPending_ = false;
  std::vector<Playing> playing_;
  std::vector<float> left_, right_;
  float limiterGain_ = 1;
  std::atomic<std::size_t> audible_{0};
};

}  // namespace engine
