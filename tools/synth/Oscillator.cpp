/*
 * Generates one waveform sample per call from a phase kept in [0, 1), correcting saw and square
 * jumps over the samples next to them so that high notes alias less.
 */
#include "synth/Oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Smooths the jump of a discontinuity that falls within one sample of t.
double PolyBlep(double t, double dt) {
  // At the jump itself, t = 0 gives -1, so a saw there comes out as -1 + 1 = 0, the midpoint of
  // its step.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double sampleRate, double startPhase)
    : wave(waveform), phase(startPhase - std::floor(startPhase)), sampleRate_(sampleRate) {}

float Oscillator::Next(double frequency) {
  const double dt = std::clamp(std::abs(frequency) / sampleRate_, 0.0, 0.5);
  double value = 0;
  switch (wave) {
    case Waveform::Sine:
      value = std::sin(2.0 * std::numbers::pi * phase);
      break;
    case Waveform::Triangle:
      value = 4.0 * std::abs(phase - 0.5) - 1.0;
      break;
    case Waveform::Saw:
      value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
      break;
    case Waveform::Square: {
      const double width = std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95);
      value = phase < width ? 1.0 : -1.0;
      value += PolyBlep(phase, dt);
      // Moves the falling edge to 0 for the same correction: with width 0.25, phase 0.25 gives 1,
      // wrapped to 0.
      double shifted = phase + (1.0 - width);
      shifted -= std::floor(shifted);
      value -= PolyBlep(shifted, dt);
      break;
    }
  }
  phase += dt;
  phase -= std::floor(phase);
  return static_cast<float>(value);
}

}  // namespace synth
