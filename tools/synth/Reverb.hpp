#pragma once
// A small room: eight damped feedback combs in parallel, then four all-passes in series (the classic
// Schroeder/Moorer layout). Returns only the wet signal; the caller mixes it under the dry one.
#include <cstddef>
#include <vector>

namespace synth {

class Reverb {
 public:
  // roomSize 0..1 (longer tail), damping 0..1 (darker tail).
  Reverb(double sampleRate, float roomSize = 0.6f, float damping = 0.4f);
  float Process(float x);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_, damping_;
};

}  // namespace synth
