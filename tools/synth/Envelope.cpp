#include "synth/Envelope.hpp"

#include <algorithm>

namespace synth {
namespace {

float Held(const Envelope& e, double t) {
  if (t < 0) return 0;
  if (t < e.attack) return static_cast<float>(t / e.attack);
  const double d = t - e.attack;
  if (d < e.decay) {
    const double x = 1.0 - d / e.decay;
    return static_cast<float>(e.sustain + (1.0 - e.sustain) * x * x);  // fast at first, like a real decay
  }
  return e.sustain;
}

}  // namespace

float Envelope::At(double t, double gate) const {
  if (t < 0) return 0;
  if (t < gate) return Held(*this, t);
  // Released before the attack finished: fall from wherever the level had got to.
  const float from = Held(*this, gate);
  if (release <= 0) return 0;
  const double x = (t - gate) / release;
  if (x >= 1) return 0;
  const double y = 1.0 - x;
  return static_cast<float>(from * y * y * y);
}

}  // namespace synth
