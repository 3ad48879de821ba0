/*
 * A circular line of one delay's length feeds back through a low-pass, so the repeats fade and
 * darken.
 */
#include "synth/Echo.hpp"

#include <algorithm>
#include <cmath>

namespace synth {

Echo::Echo(double sampleRate, double delaySeconds, float feedback, float tone)
    : line_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(delaySeconds * sampleRate))), 0.f),
      feedback_(std::clamp(feedback, 0.f, 0.95f)),
      tone_(FilterMode::LowPass, sampleRate, tone) {}

float Echo::Process(float x) {
  const float delayed = line_[pos_];
  // The first repeat comes out unfiltered; only later ones have passed the tone filter.
  line_[pos_] = x + tone_.Process(delayed) * feedback_;
  if (++pos_ == line_.size()) pos_ = 0;
  return delayed;
}

}  // namespace synth
