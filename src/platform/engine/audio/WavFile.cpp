/*
 * Reads RIFF/WAVE bytes into interleaved floats and writes floats back as 16-bit PCM. Decode first
 * walks the chunks to find the format and the data, then validates the format fields, and only
 * after that sizes the output and converts frame by frame through ReadSample. Encode16 fills a
 * buffer of known size through Writer, and Write16 puts that buffer into a file. Decode's later
 * steps lean on the earlier checks, so their order matters.
 */
#include "platform/engine/audio/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Put together byte by byte, so neither the alignment of p nor the byte order of the machine
// matters. The caller makes sure that 4 bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Writes little-endian fields into a buffer sized up front.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  // The array of 5 is four letters plus the terminating zero, which is not written.
  void Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out_[pos_++] = static_cast<std::uint8_t>(tag[i]);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    out_[pos_++] = static_cast<std::uint8_t>(v);
    out_[pos_++] = static_cast<std::uint8_t>(v >> 8);
  }

 private:
  std::vector<std::uint8_t>& out_;
  // Next byte to write. It is not checked against the buffer, so the size reserved in Encode16 has
  // to match the fields written.
  std::size_t pos_ = 0;
};

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;

// Needed for float input, where a file can hold NaN, infinity or values beyond full scale; the
// integer formats cannot leave [-1, 1].
float Clean(double v) {
  if (!std::isfinite(v)) return 0.f;
  return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

// One sample of `bytes` width at p, as [-1, 1].
float ReadSample(const std::uint8_t* p, int bytes, bool isFloat) {
  if (isFloat) {
    if (bytes == 4) {
      std::uint32_t bits = U32(p);
      float f;
      std::memcpy(&f, &bits, 4);
      return Clean(f);
    }
    std::uint64_t bits = static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    return Clean(d);
  }
  switch (bytes) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // about 0.992.
    case 1: return (static_cast<int>(p[0]) - 128) / 128.f;
    case 2: return static_cast<std::int16_t>(U16(p)) / 32768.f;
    case 3: {
      // The three bytes go into the top of the 32-bit value so that their highest bit becomes the
      // sign; shifting right by 8 then spreads it. FF FF FF becomes FFFFFF00 and then -1.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v / 8388608.0);
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

bool WavFile::LooksLikeWav(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Walks the chunks from byte 12, just behind the RIFF header. The order of the format and data
// chunks does not matter, because both are just remembered here and read after the walk.
std::optional<WavFile::Audio> WavFile::Decode(std::span<const std::uint8_t> bytes, std::string& error,
                                               double maxSeconds) {
  if (!LooksLikeWav(bytes)) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t declared = U32(chunk + 4);
    // Cannot wrap below 0, as the loop condition guarantees the 8 header bytes.
    const std::size_t available = bytes.size() - pos - 8;
    const std::size_t size = std::min(declared, available);  // a truncated last chunk keeps what is there
    // The first chunk of each kind counts; later ones and unknown chunks are skipped.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
      data = chunk + 8;
      dataSize = size;
    }
    if (declared > available) break;
    // Chunks are padded to an even length and the pad byte is not part of the size: a chunk of 5
    // bytes takes 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  // The fields read below reach up to byte 15 of the chunk.
  if (!fmt || fmtSize < 16) {
    error = "no format chunk";
    return std::nullopt;
  }
  if (!data) {
    error = "no data chunk";
    return std::nullopt;
  }
  std::uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  const std::uint32_t rate = U32(fmt + 4);
  const int blockAlign = U16(fmt + 12);
  const int bits = U16(fmt + 14);
  if (format == kExtensible) {
    if (fmtSize < 40) {
      error = "extensible format chunk too short";
      return std::nullopt;
    }
    format = U16(fmt + 24);  // first field of the sub-format GUID
  }
  const bool isFloat = format == kFloat;
  if (format != kPcm && !isFloat) {
    error = "unsupported sample format " + std::to_string(format);
    return std::nullopt;
  }
  const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) {
    error = "unsupported sample width " + std::to_string(bits);
    return std::nullopt;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = "unsupported channel count " + std::to_string(channels);
    return std::nullopt;
  }
  if (rate < 1 || rate > 384000) {
    error = "unsupported sample rate " + std::to_string(rate);
    return std::nullopt;
  }
  const int bytesPerSample = bits / 8;
  // This ties the frame size to the sample offsets used below, so a read stays inside its frame;
  // 16-bit stereo needs 4. It also rules out 0, by which the next step would divide.
  if (blockAlign != bytesPerSample * channels) {
    error = "block size does not match the channels and sample width";
    return std::nullopt;
  }
  // An incomplete last frame is dropped: 10 data bytes at 4 per frame make 2 frames. The length is
  // tested before the output is allocated.
  std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
  if (static_cast<double>(frames) > maxSeconds * rate) {
    error = "too long";
    return std::nullopt;
  }

  Audio audio;
  audio.channels = std::min(channels, 2);
  audio.frequency = static_cast<int>(rate);
  audio.samples.resize(frames * static_cast<std::size_t>(audio.channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = data + f * static_cast<std::size_t>(blockAlign);
    if (channels <= 2) {
      for (int c = 0; c < channels; ++c)
        audio.samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
            ReadSample(frame + c * bytesPerSample, bytesPerSample, isFloat);
      continue;
    }
    // Even channels to the left, odd to the right, averaged.
    double sum[2] = {0, 0};
    // Neither count can be 0 here, as there are at least 3 channels. With 3, the left is the
    // average of channels 0 and 2 and the right is channel 1 alone.
    int count[2] = {0, 0};
    for (int c = 0; c < channels; ++c) {
      sum[c & 1] += ReadSample(frame + c * bytesPerSample, bytesPerSample, isFloat);
      ++count[c & 1];
    }
    audio.samples[f * 2] = static_cast<float>(sum[0] / count[0]);
    audio.samples[f * 2 + 1] = static_cast<float>(sum[1] / count[1]);
  }
  return audio;
}

std::vector<std::uint8_t> WavFile::Encode16(std::span<const float> samples, int channels, int frequency) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // 44 is the whole header: 12 bytes for RIFF and WAVE, 24 for the format chunk and 8 for the head
  // of the data chunk.
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  Writer w(out);
  w.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(kPcm);
  w.U16(static_cast<std::uint16_t>(channels));
  w.U32(static_cast<std::uint32_t>(frequency));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  w.U32(static_cast<std::uint32_t>(frequency * channels * 2));
  w.U16(static_cast<std::uint16_t>(channels * 2));
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (float s : samples) {
    // Non-finite samples become silence, since lround has no defined result for them.
    const double v = std::isfinite(s) ? std::clamp(static_cast<double>(s), -1.0, 1.0) : 0.0;
    // Scaling by 32767 keeps +1 inside 16 bits: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives
    // 16384.
    w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))));
  }
  return out;
}

bool WavFile::Write16(const std::filesystem::path& file, std::span<const float> samples, int channels, int frequency,
                      std::string& error) {
  const auto bytes = Encode16(samples, channels, frequency);
  // An existing file is replaced; a missing directory is not created and ends in the error below.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open for writing";
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "write failed";
    return false;
  }
  return true;
}

}  // namespace engine
