#pragma once
// Helpers for making sounds in code: buffers of mono samples, mixing, levels, fades, and the two ways of
// making a clip that loops without a click. Also the measurements used to check generated clips.
#include <cstddef>
#include <span>
#include <vector>

namespace synth {

class SoundSynth {
 public:
  using Buffer = std::vector<float>;

  static double MidiToHz(double note);
  static std::size_t Frames(double seconds, int rate);
  static double DbToGain(double db);
  static double GainToDb(double gain);

  // Adds src * gain into dst starting at `offset`, growing dst as needed.
  static void MixInto(Buffer& dst, std::span<const float> src, std::size_t offset = 0, float gain = 1.f);
  static void Scale(Buffer& buffer, float gain);
  // Scales so the loudest sample sits at `dbfs` (e.g. -1 for -1 dBFS). Silence stays silence.
  static void NormalizePeak(Buffer& buffer, double dbfs);
  static void FadeIn(Buffer& buffer, double seconds, int rate);
  static void FadeOut(Buffer& buffer, double seconds, int rate);
  // Saturation: gain `drive` for quiet signals, squashed towards and never beyond +-1.
  static void SoftClip(Buffer& buffer, float drive = 1.f);

  // For loops rendered with tails (reverb, echoes, notes ringing past the end): folds everything past
  // `loopFrames` back onto the start, as a second time round would hear it, and cuts to `loopFrames`.
  static void WrapTail(Buffer& buffer, std::size_t loopFrames);
  // For loops from an endless signal: `buffer` holds loopFrames + fadeFrames; its end is cross-faded into
  // its start (equal power) and the result cut to `loopFrames`.
  static void CrossfadeLoop(Buffer& buffer, std::size_t loopFrames, std::size_t fadeFrames);

  // Measurements.
  static float Peak(std::span<const float> samples);
  static float Rms(std::span<const float> samples);
  // Root mean square of the step between neighbouring samples: what a jump at a seam is compared with.
  static float StepRms(std::span<const float> samples);
  // Jump in value, and change of slope, from the last sample round to the first, for a clip that loops.
  static float SeamJump(std::span<const float> samples);
  static float SeamSlopeChange(std::span<const float> samples);
  // How much the seam of a loop stands out from the samples around it: its jump and its bend (second
  // difference), each against the largest within `window` samples on either side. About 1 or below: no click.
  static float SeamClickRatio(std::span<const float> samples, std::size_t window = 64);
};

}  // namespace synth
