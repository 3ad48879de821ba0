/*
 * Two integrator states carry the filter from sample to sample; coefficients derived from cutoff
 * and q solve each step, and the mode only picks which combination is returned.
 */
#include "synth/Filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Filter::Filter(FilterMode filterMode, double sampleRate, float cutoff, float q)
    : mode(filterMode), sampleRate_(sampleRate) {
  Set(cutoff, q);
}

void Filter::Set(float cutoff, float q) {
  q_ = std::max(q, 0.05f);
  // The tangent shoots up towards half the sample rate, so the cutoff stops at 0.49 of it, 10804.5
  // Hz at 22050.
  const double fc = std::clamp(static_cast<double>(cutoff), 1.0, sampleRate_ * 0.49);
  const double g = std::tan(std::numbers::pi * fc / sampleRate_);
  k_ = 1.0 / q_;
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::Process(float x) {
  const double v3 = x - s2_;
  const double v1 = a1_ * s1_ + a2_ * v3;
  const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
  // Set leaves these states alone, so a moving cutoff does not restart the filter.
  s1_ = 2 * v1 - s1_;
  s2_ = 2 * v2 - s2_;
  switch (mode) {
    case FilterMode::LowPass:
      return static_cast<float>(v2);
    case FilterMode::BandPass:
      return static_cast<float>(v1);
    case FilterMode::HighPass:
      return static_cast<float>(x - k_ * v1 - v2);
    case FilterMode::Notch:
      return static_cast<float>(x - k_ * v1);
  }
  return x;
}

}  // namespace synth
