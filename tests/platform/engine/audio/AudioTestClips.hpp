/*
 * Builds mono sine clips in memory from a length, pitch, rate and peak level, so audio tests need
 * no sound files.
 */
#pragma once
// Clips made in memory for the audio tests.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.hpp"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds, double hz = 440.0,
                                               int rate = 22050, float level = 0.5f) {
  // Rounding keeps a product just under a whole number from losing a sample; 0.1 s at 22050 Hz
  // gives 2205.
  std::vector<float> samples(static_cast<std::size_t>(std::llround(seconds * rate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return engine::AudioClip::Create(name, std::move(samples), 1, rate);
}

}  // namespace audiotest
