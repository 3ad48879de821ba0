#pragma once
// A feedback delay whose repeats get darker, like a tape echo. Returns only the repeats.
#include <cstddef>
#include <vector>

#include "synth/Filter.hpp"

namespace synth {

class Echo {
 public:
  Echo(double sampleRate, double delaySeconds, float feedback = 0.35f, float tone = 3000.f);
  float Process(float x);

 private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
  float feedback_;
  Filter tone_;
};

}  // namespace synth
