#pragma once
// A sound in memory: interleaved float samples in [-1, 1] at the clip's own rate, one or two channels.
// Clips are immutable once made, so the mixer thread may read them while the game holds them; share them
// as std::shared_ptr<AudioClip>.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Longest clip accepted from a file, so a damaged header cannot ask for gigabytes.
  static constexpr double maxLengthSeconds = 600.0;

  // Null (with a warning) when the layout is impossible: channels outside 1..2, a rate outside 1..384000,
  // or a sample count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);
  // WAV (PCM 8/16/24/32-bit, float 32/64) or Ogg Vorbis, chosen by content. Null with a warning on failure.
  // The name defaults to the file's stem.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file, std::string name = {});
  static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name);
  // A clip of the game's assets: "coin" finds audio/coin.wav or audio/coin.ogg; a path with an extension
  // ("audio/coin.wav") is taken as it is. Confined to the assets folder; loaded once while anyone holds it.
  static std::shared_ptr<AudioClip> Load(std::string_view nameOrPath);

  std::string name;

  float length() const { return frequency_ > 0 ? static_cast<float>(frames() / static_cast<double>(frequency_)) : 0.f; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  std::size_t frames() const { return channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0; }
  const std::vector<float>& data() const { return data_; }
  float Sample(std::size_t frame, int channel) const {
    return data_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }

  // Largest absolute sample value and the root mean square over all samples.
  float Peak() const;
  float Rms() const;

  // Made only through the factories above, which check the layout.
  class Key {
    friend class AudioClip;
    Key() = default;
  };
  AudioClip(Key, std::string clipName, std::vector<float> samples, int channels, int frequency);

 private:
  std::vector<float> data_;
  int channels_;
  int frequency_;
};

}  // namespace engine
