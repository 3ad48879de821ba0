#pragma once
// RIFF/WAVE reading and writing. Reading accepts PCM (8, 16, 24, 32 bit), IEEE float (32, 64 bit) and
// WAVE_FORMAT_EXTENSIBLE with those sub-formats; more than two channels are folded to stereo. Every size
// in the file is checked against the bytes that are really there. Writing makes 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavFile {
 public:
  struct Audio {
    int channels = 0;   // 1 or 2
    int frequency = 0;  // frames per second
    std::vector<float> samples;  // interleaved, [-1, 1]
  };

  static bool LooksLikeWav(std::span<const std::uint8_t> bytes);
  // nullopt with `error` set when the data is not a WAV file this reader understands, or is longer than
  // `maxSeconds`.
  static std::optional<Audio> Decode(std::span<const std::uint8_t> bytes, std::string& error,
                                     double maxSeconds = 600.0);
  // Samples are clamped to [-1, 1] and rounded to 16 bits.
  static std::vector<std::uint8_t> Encode16(std::span<const float> samples, int channels, int frequency);
  static bool Write16(const std::filesystem::path& file, std::span<const float> samples, int channels, int frequency,
                      std::string& error);
};

}  // namespace engine
