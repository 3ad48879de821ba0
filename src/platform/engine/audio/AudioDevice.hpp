#pragma once
// The sound card: an SDL audio device whose callback pulls from an AudioMixer. Opening can fail (no sound
// card, no server, a driver that is not there); the caller then goes on without a device.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/audio/AudioMixer.hpp"

namespace engine {

class AudioDevice {
 public:
  // Null with `error` set when no device could be opened.
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioMixer& mixer() { return *output_->mixer; }
  const std::string& driverName() const { return driver_; }

  // What the callback reaches; the mixer is made once the device has said which rate it runs at.
  struct Output {
    std::unique_ptr<AudioMixer> mixer;
  };
  class Key {
    friend class AudioDevice;
    Key() = default;
  };
  AudioDevice(Key, std::uint32_t id, std::unique_ptr<Output> output, std::string driver);

 private:
  std::uint32_t id_;
  std::unique_ptr<Output> output_;
  std::string driver_;
};

}  // namespace engine
