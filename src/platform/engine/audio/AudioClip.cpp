/*
 * Turns an asset name, a file or raw bytes into a clip through a chain in which each step feeds
 * the next: Load finds the path, LoadFromFile reads it, LoadFromMemory picks a decoder and Create
 * checks the layout. A failure at any step logs a warning and returns null. Load also shares clips
 * through a static map that has no lock, so keep its calls on one thread.
 */
#include "platform/engine/audio/AudioClip.hpp"

#include <cmath>
#include <fstream>
#include <map>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/OggFile.hpp"
#include "platform/engine/audio/WavFile.hpp"

namespace engine {
namespace {

// A long stereo file at a high rate, with room for container overhead.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

}  // namespace

AudioClip::AudioClip(Key, std::string clipName, std::vector<float> samples, int channels, int frequency)
    : name(std::move(clipName)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  // Channels are tested before the modulo, so a zero never divides. Five samples on two channels
  // leave 1 and are refused; an empty vector passes as a clip of zero frames.
  if (channels < 1 || channels > 2 || frequency < 1 || frequency > 384000 ||
      samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Warning("Audio clip {:?} has an impossible layout ({} samples, {} channels, {} Hz)", name, samples.size(),
                 channels, frequency);
    return nullptr;
  }
  // NaN and infinity become silence, since a single NaN would carry through the mixer's sums; 1.7
  // becomes 1.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
  return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name) {
  std::string error;
  std::optional<WavFile::Audio> audio;
  if (WavFile::LooksLikeWav(bytes)) {
    audio = WavFile::Decode(bytes, error, maxLengthSeconds);
  } else if (OggFile::LooksLikeOgg(bytes)) {
    audio = OggFile::Decode(bytes, error, maxLengthSeconds);
  } else {
    error = "neither WAV nor Ogg Vorbis";
  }
  if (!audio) {
    Log::Warning("Audio clip {:?} could not be decoded: {}", name, error);
    return nullptr;
  }
  return Create(std::move(name), std::move(audio->samples), audio->channels, audio->frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.stem().string();
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    Log::Warning("Audio clip {:?} not found at {:?}", name, file.string());
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    Log::Warning("Audio clip {:?} refused: {} bytes is over the {} byte limit", name, size, kMaxFileBytes);
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A read that falls short of the size sets the stream's fail bit, so a partly read file gives
  // null.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Warning("Audio clip {:?} could not be read from {:?}", name, file.string());
    return nullptr;
  }
  return LoadFromMemory(bytes, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view nameOrPath) {
  // Weak pointers let a clip die with its last holder; the stale entry stays until a reload
  // replaces it.
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  std::filesystem::path requested{std::string(nameOrPath)};
  std::vector<std::string> candidates;
  if (requested.has_extension()) {
    candidates.emplace_back(nameOrPath);
  } else {
    // "coin" tries audio/coin.wav, then audio/coin.ogg, while "ui/coin" keeps its own folder.
    const std::string base = requested.has_parent_path() ? std::string(nameOrPath) : "audio/" + std::string(nameOrPath);
    candidates = {base + ".wav", base + ".ogg"};
  }
  for (const auto& candidate : candidates) {
    auto full = Resources::FullPath(candidate);
    if (!full) continue;
    // Keyed by the resolved path, so "coin" and "audio/coin.wav" share one clip.
    const std::string key = full->string();
    if (auto it = cache.find(key); it != cache.end())
      if (auto held = it->second.lock()) return held;
    auto clip = LoadFromFile(*full, requested.stem().string());
    if (clip) cache[key] = clip;
    // The first path that resolves decides: a WAV that fails to decode does not fall back to the
    // Ogg file.
    return clip;
  }
  Log::Warning("Audio clip {:?} not found in the assets", std::string(nameOrPath));
  return nullptr;
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : data_) peak = std::max(peak, std::abs(s));
  return peak;
}

float AudioClip::Rms() const {
  if (data_.empty()) return 0;
  double sum = 0;
  for (float s : data_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

}  // namespace engine
