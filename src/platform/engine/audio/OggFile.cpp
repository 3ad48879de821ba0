/*
 * Decodes an Ogg Vorbis file held in memory into the interleaved float samples of WavFile::Audio.
 * libvorbisfile pulls its input through the read, seek and tell callbacks, which share one
 * MemoryStream and its position. Decode opens the stream, checks its layout, then takes block
 * after block until the end, folding each to mono or stereo, and gives up with an error text on
 * damage, a rate change or too much sound.
 */
#include "platform/engine/audio/OggFile.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

// Works like fread: it hands out whole items and returns their number, 0 at the end of the data.
// With 10 bytes left, size 4 and count 5 it copies 2 items and leaves 2 bytes unread.
std::size_t ReadCallback(void* out, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (stream->bytes.size() - stream->pos) / size);
  std::memcpy(out, stream->bytes.data() + stream->pos, items * size);
  stream->pos += items * size;
  return items;
}

// The base stays 0 for SEEK_SET. A target equal to the size is allowed, because the library seeks
// to the end to learn the length; a target outside the data leaves the position as it was.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->pos);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(stream->bytes.size());
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->bytes.size())) return -1;
  stream->pos = static_cast<std::size_t>(target);
  return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

float Clean(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }

// Ties ov_clear to the scope, so each early return in Decode frees the decoder. It runs only once
// `open` is set, that is after a successful open; a copy would clear the same decoder twice.
class VorbisHandle {
 public:
  VorbisHandle() { std::memset(&file, 0, sizeof file); }
  ~VorbisHandle() {
    if (open) ov_clear(&file);
  }
  VorbisHandle(const VorbisHandle&) = delete;
  VorbisHandle& operator=(const VorbisHandle&) = delete;
  OggVorbis_File file;
  bool open = false;
};

}  // namespace

bool OggFile::LooksLikeOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<WavFile::Audio> OggFile::Decode(std::span<const std::uint8_t> bytes, std::string& error,
                                               double maxSeconds) {
  MemoryStream stream{bytes};
  // There is no close callback, since the bytes belong to the caller.
  ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  VorbisHandle handle;
  if (ov_open_callbacks(&stream, &handle.file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  handle.open = true;
  const vorbis_info* info = ov_info(&handle.file, -1);
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > 384000) {
    error = "unsupported Vorbis stream layout";
    return std::nullopt;
  }
  WavFile::Audio audio;
  audio.frequency = static_cast<int>(info->rate);
  audio.channels = std::min(info->channels, 2);
  const double maxFrames = maxSeconds * static_cast<double>(info->rate);
  int section = 0;
  std::size_t frames = 0;
  for (;;) {
    float** pcm = nullptr;
    // The samples come as pcm[channel][frame] in the library's own buffers, so they are copied out
    // before the next read.
    const long got = ov_read_float(&handle.file, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      if (got == OV_HOLE) continue;  // a gap in the stream; what follows is still good
      error = "damaged Vorbis data";
      return std::nullopt;
    }
    // Chained streams may change layout; only the first link's layout is understood.
    const vorbis_info* now = ov_info(&handle.file, section);
    const int channels = now ? now->channels : info->channels;
    if (!now || now->rate != info->rate) {
      error = "chained Vorbis streams with different rates";
      return std::nullopt;
    }
    // Counted before the block is stored, so the samples kept stay within the limit: 600 s at
    // 44100 Hz allows 26460000 frames.
    frames += static_cast<std::size_t>(got);
    if (static_cast<double>(frames) > maxFrames) {
      error = "too long";
      return std::nullopt;
    }
    for (long i = 0; i < got; ++i) {
      // The first link fixes the output layout: after a mono start, a later stereo link gives just
      // its first channel, and after a stereo start a mono link is doubled.
      if (audio.channels == 1) {
        audio.samples.push_back(Clean(pcm[0][i]));
      } else if (channels == 1) {
        audio.samples.push_back(Clean(pcm[0][i]));
        audio.samples.push_back(Clean(pcm[0][i]));
      } else {
        // Even channels go left and odd ones right. With 6 channels, 0, 2 and 4 are averaged for
        // the left; with 2, each side is one channel unchanged.
        double sum[2] = {0, 0};
        int count[2] = {0, 0};
        for (int c = 0; c < channels; ++c) {
          sum[c & 1] += pcm[c][i];
          ++count[c & 1];
        }
        audio.samples.push_back(Clean(static_cast<float>(sum[0] / count[0])));
        audio.samples.push_back(Clean(static_cast<float>(sum[1] / count[1])));
      }
    }
  }
  return audio;
}

}  // namespace engine
