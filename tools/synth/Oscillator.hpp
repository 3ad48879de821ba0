#pragma once
// A band-limited oscillator for synthesised sounds: saw and square use polyBLEP corrections so high notes
// do not alias into noise. Frequency may change every sample (vibrato, pitch sweeps).
namespace synth {

enum class Waveform { Sine, Triangle, Saw, Square };

class Oscillator {
 public:
  Oscillator(Waveform wave, double sampleRate, double startPhase = 0);
  // The next sample in [-1, 1] at `frequency` Hz.
  float Next(double frequency);

  Waveform wave;
  double phase;             // 0..1
  float pulseWidth = 0.5f;  // square only

 private:
  double sampleRate_;
};

}  // namespace synth
