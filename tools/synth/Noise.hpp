#pragma once
// Seeded noise for synthesis: the same seed gives the same sound on every machine, so generated clips are
// reproducible byte for byte.
#include <cstdint>

namespace synth {

class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1);
  float White();  // uniform in [-1, 1]
  float Pink();   // -3 dB per octave, roughly [-1, 1]
  float Uniform(float low, float high);
  std::uint32_t NextUInt();

 private:
  std::uint64_t state_;
  float b_[7] = {0, 0, 0, 0, 0, 0, 0};
};

}  // namespace synth
