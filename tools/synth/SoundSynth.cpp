/*
 * Builds float sample buffers in place and measures the result, with no state kept between calls.
 * Times and levels given in seconds and decibels are turned into frame counts and linear gains
 * first, and the editing steps work on those. Mixing doesn't clamp, so sums can pass +-1 until
 * NormalizePeak or SoftClip brings them down. WrapTail and CrossfadeLoop leave exactly loopFrames
 * samples, which the seam measurements then read as a ring.
 */
#include "synth/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

// Equal temperament around note 69 = 440 Hz: 12 notes up doubles it, so 81 gives 880. Fractional
// notes give detuned pitches.
double SoundSynth::MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::size_t SoundSynth::Frames(double seconds, int rate) {
  // Negative times must stop here, as the cast to an unsigned size would turn them into huge
  // counts.
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * rate));
}

double SoundSynth::DbToGain(double db) { return std::pow(10.0, db / 20.0); }

double SoundSynth::GainToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -300.0; }

void SoundSynth::MixInto(Buffer& dst, std::span<const float> src, std::size_t offset, float gain) {
  // Growing may move dst's storage, so src must not be a view into dst.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void SoundSynth::Scale(Buffer& buffer, float gain) {
  for (float& s : buffer) s *= gain;
}

void SoundSynth::NormalizePeak(Buffer& buffer, double dbfs) {
  const float peak = Peak(buffer);
  if (peak <= 0) return;
  // With a peak of 0.5 and a target of -20 dBFS, the gain is 0.1 / 0.5 = 0.2.
  Scale(buffer, static_cast<float>(DbToGain(dbfs) / peak));
}

void SoundSynth::FadeIn(Buffer& buffer, double seconds, int rate) {
  const std::size_t n = std::min(buffer.size(), Frames(seconds, rate));
  for (std::size_t i = 0; i < n; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SoundSynth::FadeOut(Buffer& buffer, double seconds, int rate) {
  const std::size_t n = std::min(buffer.size(), Frames(seconds, rate));
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i + 1) / static_cast<double>(n);  // reaches exactly 0 on the last sample
    // Squared curve: n = 4 gives 0.5625, 0.25, 0.0625, 0. Since n is capped at the buffer size,
    // the index can't wrap below zero.
    buffer[buffer.size() - n + i] *= static_cast<float>((1 - x) * (1 - x));
  }
}

void SoundSynth::SoftClip(Buffer& buffer, float drive) {
  for (float& s : buffer) s = std::tanh(s * drive);
}

void SoundSynth::WrapTail(Buffer& buffer, std::size_t loopFrames) {
  // Also keeps a zero loopFrames away from the modulo below.
  if (loopFrames == 0 || buffer.size() <= loopFrames) {
    buffer.resize(loopFrames, 0.f);
    return;
  }
  // The modulo lets a tail span several loops: with loopFrames 4 and 10 samples, 8 and 9 land on 0
  // and 1.
  for (std::size_t i = loopFrames; i < buffer.size(); ++i) buffer[i % loopFrames] += buffer[i];
  buffer.resize(loopFrames);
}

void SoundSynth::CrossfadeLoop(Buffer& buffer, std::size_t loopFrames, std::size_t fadeFrames) {
  buffer.resize(std::max(buffer.size(), loopFrames + fadeFrames), 0.f);
  for (std::size_t i = 0; i < fadeFrames; ++i) {
    const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fadeFrames);
    const double in = std::sin(0.5 * std::numbers::pi * x), out = std::cos(0.5 * std::numbers::pi * x);
    // The loop now opens with nearly the sample that followed its last one, so the seam runs on.
    // The squares of in and out sum to 1.
    buffer[i] = static_cast<float>(buffer[i] * in + buffer[loopFrames + i] * out);
  }
  buffer.resize(loopFrames);
}

float SoundSynth::Peak(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

float SoundSynth::Rms(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float SoundSynth::StepRms(std::span<const float> samples) {
  if (samples.size() < 2) return 0;
  double sum = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const double d = samples[i] - samples[i - 1];
    sum += d * d;
  }
  // n samples have n - 1 steps; the one across the seam isn't counted.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() - 1)));
}

float SoundSynth::SeamJump(std::span<const float> samples) {
  if (samples.size() < 2) return 0;
  return std::abs(samples.front() - samples.back());
}

float SoundSynth::SeamSlopeChange(std::span<const float> samples) {
  const std::size_t n = samples.size();
  if (n < 4) return 0;
  // Slope across the seam (last -> first) against the slopes just before and just after it.
  const float across = samples[0] - samples[n - 1];
  const float before = samples[n - 1] - samples[n - 2];
  const float after = samples[1] - samples[0];
  return std::max(std::abs(across - before), std::abs(after - across));
}

float SoundSynth::SeamClickRatio(std::span<const float> samples, std::size_t window) {
  const std::size_t n = samples.size();
  if (n < 2 * window + 4) return 0;
  // Index the loop as a ring, with the seam between ring positions -1 and 0.
  auto at = [&](std::ptrdiff_t i) {
    const auto m = static_cast<std::ptrdiff_t>(n);
    // In C++ -1 % m is -1, so m is added before the second modulo to reach the last sample.
    return samples[static_cast<std::size_t>(((i % m) + m) % m)];
  };
  auto step = [&](std::ptrdiff_t i) { return std::abs(at(i) - at(i - 1)); };
  auto bend = [&](std::ptrdiff_t i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
  const auto w = static_cast<std::ptrdiff_t>(window);
  float localStep = 0, localBend = 0;
  for (std::ptrdiff_t i = -w; i <= w; ++i) {
    // A window of 0 or 1 leaves both local maxima at 0.
    if (i >= -1 && i <= 1) continue;  // the seam and the bends that touch it
    localStep = std::max(localStep, step(i));
    localBend = std::max(localBend, bend(i));
  }
  // Near-zero values count as no click, even in silence; a real jump among flat neighbours gets
  // 1e6 instead of a division by zero.
  auto ratio = [](float value, float local) {
    if (value <= 1e-6f) return 0.f;
    return local > 0 ? value / local : 1e6f;
  };
  return std::max({ratio(step(0), localStep), ratio(bend(0), localBend), ratio(bend(-1), localBend)});
}

}  // namespace synth
