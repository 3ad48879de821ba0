#pragma once
// Ogg Vorbis decoding from memory (libvorbisfile). More than two channels are folded to stereo.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/audio/WavFile.hpp"

namespace engine {

class OggFile {
 public:
  static bool LooksLikeOgg(std::span<const std::uint8_t> bytes);
  // Stops with an error once more than `maxSeconds` have been decoded.
  static std::optional<WavFile::Audio> Decode(std::span<const std::uint8_t> bytes, std::string& error,
                                              double maxSeconds = 600.0);
};

}  // namespace engine
