/*
 * Takes voices from the game thread and renders them on the device thread. Submit parks a whole
 * set under the mutex; the next Mix adopts it, renders the playing voices into left and right
 * accumulators, drops those that have faded out, then limits and interleaves the sum. The lock
 * covers just the handover, so playing_, the accumulators and the limiter gain must be touched
 * from the mixing thread alone.
 */
#include "platform/engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Fades for starts in the middle of a clip, seeks, stops and pauses: about 5 ms.
constexpr double kRampSeconds = 0.005;
// Limiter recovery: about 150 ms to come back from a loud peak.
constexpr double kReleaseSeconds = 0.15;
// Pitch glide time constant.
constexpr double kGlideSeconds = 0.01;

// Cubic that passes through x1 at t = 0 and x2 at t = 1, with x0 and x3 shaping the slopes. It can
// overshoot: 0, 1, 1, 0 at t = 0.5 gives 1.125, which the limiter has to take in.
float Hermite(float x0, float x1, float x2, float x3, float t) {
  const float c1 = 0.5f * (x2 - x0);
  const float c2 = x0 - 2.5f * x1 + 2.f * x2 - 0.5f * x3;
  const float c3 = 0.5f * (x3 - x0) + 1.5f * (x1 - x2);
  return ((c3 * t + c2) * t + c1) * t + x1;
}

}  // namespace

AudioMixer::AudioMixer(int frequency, int channels)
    : frequency_(std::max(1, frequency)), channels_(std::clamp(channels, 1, 2)) {}

// An unread set is overwritten, so each set must be complete. The flag tells an empty set, which
// fades everything out, from no new set at all.
void AudioMixer::Submit(std::vector<Voice> voices) {
  std::lock_guard lock(mutex_);
  pending_ = std::move(voices);
  hasPending_ = true;
}

void AudioMixer::Adopt(std::vector<Voice>& incoming) {
  // Every voice is presumed dropped until the incoming set names its id again.
  for (auto& p : playing_) p.released = true;
  for (auto& v : incoming) {
    // Skipping empty clips also keeps the modulo in Read from dividing by zero.
    if (!v.clip || v.clip->frames() == 0) continue;
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.id == v.id; });
    if (it != playing_.end()) {
      // The submitted position is ignored for a known voice unless the counter changed; the cursor
      // here moves per sample, and following the game's frame steps would make it jump.
      const bool seeked = it->voice.seek != v.seek;
      it->released = false;
      it->voice.gain = v.gain;
      it->voice.pitch = v.pitch;
      it->voice.loop = v.loop;
      it->voice.paused = v.paused;
      if (seeked) {
        it->voice.seek = v.seek;
        it->cursor = v.position * v.clip->frequency();
        it->finished = false;
        it->gain = 0;
      }
      continue;
    }
    Playing p;
    p.cursor = v.position * v.clip->frequency();
    // A clip started at its beginning keeps its attack; one started in the middle fades in.
    p.gain = v.position <= 0 ? (v.paused ? 0.f : v.gain) : 0.f;
    p.voice = std::move(v);
    playing_.push_back(std::move(p));
  }
}

// Interpolation reaches one frame before and two past the cursor. In a loop of 1000 frames, -1
// wraps to 999; without a loop it reads as silence.
float AudioMixer::Read(const AudioClip& clip, std::int64_t frame, int channel, bool loop) const {
  const auto frames = static_cast<std::int64_t>(clip.frames());
  if (loop) {
    frame %= frames;
    if (frame < 0) frame += frames;
  } else if (frame < 0 || frame >= frames) {
    return 0.f;
  }
  return clip.Sample(static_cast<std::size_t>(frame), std::min(channel, clip.channels() - 1));
}

void AudioMixer::Render(Playing& p, std::size_t frames) {
  const AudioClip& clip = *p.voice.clip;
  const double clipFrames = static_cast<double>(clip.frames());
  // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 2 gives 0.5 * 2 =
  // 1.
  const double targetStep = clip.frequency() / static_cast<double>(frequency_) * std::max(0.f, p.voice.pitch);
  if (p.step < 0) p.step = targetStep;
  const double glide = 1.0 - std::exp(-1.0 / (kGlideSeconds * frequency_));
  const float target = (p.released || p.voice.paused) ? 0.f : std::max(0.f, p.voice.gain);
  const float rampStep = static_cast<float>(1.0 / (kRampSeconds * frequency_));
  const bool stereo = clip.channels() == 2;

  if (p.gain == 0.f && target == 0.f) {
    // Silent (muted, or paused): a muted voice still moves on so it stays where the game thinks it is.
    p.step = targetStep;
    if (!p.voice.paused && !p.released) p.cursor += targetStep * static_cast<double>(frames);
  } else {
    for (std::size_t i = 0; i < frames; ++i) {
      // min and max land exactly on the target, which the comparisons with 0 here and in Mix rely
      // on.
      if (p.gain < target) p.gain = std::min(target, p.gain + rampStep);
      else if (p.gain > target) p.gain = std::max(target, p.gain - rampStep);
      if (!p.voice.loop && p.cursor >= clipFrames) break;
      const double base = std::floor(p.cursor);
      const auto index = static_cast<std::int64_t>(base);
      const auto t = static_cast<float>(p.cursor - base);
      const bool loop = p.voice.loop;
      const float l = Hermite(Read(clip, index - 1, 0, loop), Read(clip, index, 0, loop), Read(clip, index + 1, 0, loop),
                              Read(clip, index + 2, 0, loop), t);
      const float r = stereo ? Hermite(Read(clip, index - 1, 1, loop), Read(clip, index, 1, loop),
                                       Read(clip, index + 1, 1, loop), Read(clip, index + 2, 1, loop), t)
                             : l;
      left_[i] += l * p.gain;
      right_[i] += r * p.gain;
      p.step += (targetStep - p.step) * glide;
      // A pausing voice moves on while it fades, then holds its cursor so it resumes from there.
      if (!(p.voice.paused && p.gain == 0.f)) p.cursor += p.step;
    }
  }
  if (p.voice.loop && clipFrames > 0) p.cursor = std::fmod(p.cursor, clipFrames);
  if (!p.voice.loop && p.cursor >= clipFrames) p.finished = true;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  {
    std::lock_guard lock(mutex_);
    if (hasPending_) {
      Adopt(pending_);
      pending_.clear();
      hasPending_ = false;
    }
  }
  left_.assign(frames, 0.f);
  right_.assign(frames, 0.f);
  std::size_t audible = 0;
  for (auto& p : playing_) {
    // Kept in the list while the game still submits its id; if erased now, the next set would
    // start it as a new voice.
    if (p.finished) continue;
    Render(p, frames);
    if (p.gain > 0.f) ++audible;
  }
  // Released voices leave once faded; finished ones stay silent until the game lets them go.
  std::erase_if(playing_, [](const Playing& p) { return p.released && (p.gain == 0.f || p.finished); });
  audible_.store(audible, std::memory_order_relaxed);

  const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * frequency_)));
  for (std::size_t i = 0; i < frames; ++i) {
    float l = left_[i], r = right_[i];
    const float peak = std::max(std::abs(l), std::abs(r));
    // A peak of 1.782 needs a gain of 0.891 / 1.782 = 0.5. The gain drops at once and recovers
    // slowly, shared by both sides to keep the stereo balance.
    const float wanted = peak > ceiling ? ceiling / peak : 1.f;
    if (wanted < limiterGain_) limiterGain_ = wanted;
    else limiterGain_ += (1.f - limiterGain_) * release;
    // A recovery step can pass the gain this sample allows, so the smaller one is used.
    const float g = std::min(limiterGain_, wanted);
    l *= g;
    r *= g;
    if (channels_ == 2) {
      out[2 * i] = l;
      out[2 * i + 1] = r;
    } else {
      out[i] = 0.5f * (l + r);
    }
  }
}

}  // namespace engine
