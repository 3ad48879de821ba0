/*
 * Draws a 64-bit xorshift sequence from a seed and shapes it into white, ranged and pink noise.
 * All share that one sequence, so the order of calls affects the values.
 */
#include "synth/Noise.hpp"

namespace synth {

Noise::Noise(std::uint32_t seed)
    : state_(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)) {
  // Zero is a fixed point of xorshift and would yield zeros forever.
  if (state_ == 0) state_ = 1;
}

std::uint32_t Noise::NextUInt() {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Dividing by the largest 32-bit value makes both ends reachable: 0 gives -1.
float Noise::White() { return static_cast<float>(NextUInt() / 4294967295.0 * 2.0 - 1.0); }

float Noise::Uniform(float low, float high) {
  return low + static_cast<float>(NextUInt() / 4294967295.0) * (high - low);
}

float Noise::Pink() {
  // Paul Kellet's refined filter bank.
  const float w = White();
  b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
  b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
  b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
  b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
  b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
  b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
  const float pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
  // Set after the sum, so it adds the previous white sample.
  b_[6] = w * 0.115926f;
  return pink * 0.11f;
}

}  // namespace synth
