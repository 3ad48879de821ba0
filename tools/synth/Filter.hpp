#pragma once
// A state-variable filter (trapezoidal, "zero-delay feedback"): stays stable and smooth when its cutoff
// moves every sample, which filter sweeps, wahs and engine formants need. The band-pass has a constant
// skirt: it peaks at a gain of q, so a filter tuned to ring is louder too.
namespace synth {

enum class FilterMode { LowPass, HighPass, BandPass, Notch };

class Filter {
 public:
  Filter(FilterMode mode, double sampleRate, float cutoff, float q = 0.7071f);
  // Cutoff in Hz (kept below the Nyquist frequency), q > 0: higher rings more.
  void Set(float cutoff, float q);
  void SetCutoff(float cutoff) { Set(cutoff, q_); }
  float Process(float x);
  void Reset() { s1_ = s2_ = 0; }

  FilterMode mode;

 private:
  double sampleRate_;
  float q_ = 0.7071f;
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  double s1_ = 0, s2_ = 0;
};

}  // namespace synth
