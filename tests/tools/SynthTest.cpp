/*
 * Checks the synthesis toolkit by measuring its output instead of comparing stored samples: zero
 * crossings for pitch, RMS and peak for level, DFT bins for aliasing, a seam ratio for loops. Sine
 * supplies known input, and two parameterised suites run one body over several waveforms and
 * filter cases. Oscillators, filters, noise and effects are called one sample at a time and in
 * order, because they carry state from call to call, while the buffer helpers work in place on
 * whole vectors. The sequencer is driven through a fake instrument that records the notes it is
 * asked to play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synth/Echo.hpp"
#include "synth/Envelope.hpp"
#include "synth/Filter.hpp"
#include "synth/Noise.hpp"
#include "synth/Oscillator.hpp"
#include "synth/Reverb.hpp"
#include "synth/Sequencer.hpp"
#include "synth/SoundSynth.hpp"

using namespace synth;

namespace {

constexpr int kRate = 44100;
using Buffer = SoundSynth::Buffer;

// The phase is worked out afresh from the index, so rounding does not build up over a long buffer
// and sample 0 is exactly 0.
Buffer Sine(double hz, double seconds, int rate = kRate) {
  Buffer b(SoundSynth::Frames(seconds, rate));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return b;
}

// Counts upward crossings, one per cycle. A wave that starts at zero does not score its first
// rise, as no negative sample comes before it, so a count can be one short.
int RisingZeroCrossings(const Buffer& x) {
  int n = 0;
  for (std::size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0 && x[i] >= 0) ++n;
  return n;
}

class AudioSynthOscillatorTest : public testing::TestWithParam<Waveform> {};

TEST_P(AudioSynthOscillatorTest, RunsAtItsFrequencyWithinRange) {
  Oscillator osc(GetParam(), kRate, 0.25);
  // One second of samples, so the crossing count reads directly as hertz.
  Buffer out(kRate);
  for (float& s : out) s = osc.Next(441.0);
  EXPECT_NEAR(RisingZeroCrossings(out), 441, 1);
  EXPECT_LE(SoundSynth::Peak(out), 1.1f);
  // The floor suits all four shapes at full level: RMS is about 0.577 for a triangle or saw, 0.707
  // for a sine and 1 for a square.
  EXPECT_GT(SoundSynth::Rms(out), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(AudioWaves, AudioSynthOscillatorTest,
                         testing::Values(Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square));

// Power of everything that is not a true harmonic of `hz`: with a whole number of cycles in one second,
// every harmonic and every alias falls on its own DFT bin.
double AliasPower(const Buffer& x, int hz) {
  const auto n = static_cast<double>(x.size());
  double total = 0;
  for (float s : x) total += static_cast<double>(s) * s;
  total /= n;
  double harmonics = 0;
  // The buffer must hold exactly one second. Bin 0 takes out a constant offset; for 2937 Hz the
  // last harmonic is the 7th (20559 Hz), since the 8th lies above half the rate.
  for (int h = 0; h * hz < kRate / 2; ++h) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double a = 2 * std::numbers::pi * h * hz * static_cast<double>(i) / kRate;
      re += x[i] * std::cos(a);
      im -= x[i] * std::sin(a);
    }
    // A harmonic above 0 has a mirror bin of equal power, hence the factor 2: a sine of amplitude
    // A over n samples gives 2(An/2)²/n² = A²/2, its mean square.
    harmonics += (h == 0 ? 1.0 : 2.0) * (re * re + im * im) / (n * n);
  }
  return total - harmonics;
}

TEST(AudioSynthTest, BandLimitedSawAliasesLessThanANaiveOne) {
  // A high note: the naive saw folds its upper harmonics back as off-key tones; polyBLEP keeps far less.
  const int hz = 2937;
  Oscillator osc(Waveform::Saw, kRate);
  Buffer blep(kRate), naive(kRate);
  double phase = 0;
  for (std::size_t i = 0; i < blep.size(); ++i) {
    blep[i] = osc.Next(hz);
    naive[i] = static_cast<float>(2 * phase - 1);
    phase += static_cast<double>(hz) / kRate;
    phase -= std::floor(phase);
  }
  EXPECT_LT(AliasPower(blep, hz), AliasPower(naive, hz) * 0.25);
}

// One row of the filter table: a sine at `hz` goes through a filter set to 1000 Hz, and its level
// relative to the input must lie between minDb and maxDb.
struct FilterCase {
  FilterMode mode;
  double hz;
  double minDb, maxDb;
};

class AudioSynthFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(AudioSynthFilterTest, PassesAndStopsWhereItShould) {
  const auto c = GetParam();
  Filter filter(c.mode, kRate, 1000.f);
  Buffer in = Sine(c.hz, 0.5), out;
  for (float s : in) out.push_back(filter.Process(s));
  // Drops the first 0.1 s (4410 of 22050 samples), where the filter is still settling and would
  // distort the level.
  const auto settled = std::span<const float>(out).subspan(kRate / 10);
  // A full-scale sine has an RMS of 1/√2, so dividing by that makes an unchanged signal read 0 dB.
  const double db = SoundSynth::GainToDb(SoundSynth::Rms(settled) / (1 / std::sqrt(2.0)));
  EXPECT_GE(db, c.minDb);
  EXPECT_LE(db, c.maxDb);
}

INSTANTIATE_TEST_SUITE_P(AudioModes, AudioSynthFilterTest,
                         testing::Values(FilterCase{FilterMode::LowPass, 100, -0.5, 0.5},
                                         FilterCase{FilterMode::LowPass, 1000, -3.5, -2.5},
                                         FilterCase{FilterMode::LowPass, 10000, -100, -38},
                                         FilterCase{FilterMode::HighPass, 10000, -0.5, 0.5},
                                         FilterCase{FilterMode::HighPass, 100, -100, -38},
                                         // Constant skirt: the band peaks at q (0.707 here, -3 dB).
                                         FilterCase{FilterMode::BandPass, 1000, -3.5, -2.5},
                                         FilterCase{FilterMode::BandPass, 10000, -100, -15},
                                         FilterCase{FilterMode::Notch, 1000, -400, -30}));

TEST(AudioSynthTest, FilterStaysStableWhileItsCutoffSweeps) {
  Filter filter(FilterMode::LowPass, kRate, 100.f, 8.f);
  Noise noise(3);
  float peak = 0;
  for (int i = 0; i < kRate * 2; ++i) {
    // The cutoff moves between 100 and 9100 Hz, about 14 sweeps in the two seconds, and is set
    // before each sample while the filter keeps its state.
    filter.Set(static_cast<float>(100 + 9000 * (0.5 + 0.5 * std::sin(i * 0.001))), 8.f);
    const float y = filter.Process(noise.White());
    ASSERT_TRUE(std::isfinite(y));
    peak = std::max(peak, std::abs(y));
  }
  EXPECT_LT(peak, 20.f);
}

TEST(AudioSynthTest, EnvelopeRisesHoldsAndReleasesToSilence) {
  // The first value is the rise time, the third the held level and the last the release time. The
  // second argument of At is when the note is let go: released at 1 s, it ends at 1.2 s.
  const Envelope env{0.01f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(env.At(0, 1), 0.f);
  EXPECT_NEAR(env.At(0.005, 1), 0.5f, 1e-4f);
  EXPECT_NEAR(env.At(0.01, 1), 1.f, 1e-4f);
  EXPECT_NEAR(env.At(0.5, 1), 0.5f, 1e-4f);
  EXPECT_NEAR(env.At(1.0, 1), 0.5f, 1e-3f);  // release starts where the level stands: no jump
  EXPECT_NEAR(env.At(1.2, 1), 0.f, 1e-6f);
  EXPECT_FLOAT_EQ(env.At(5, 1), 0.f);
  EXPECT_NEAR(env.Length(1), 1.2, 1e-6);
  // Let go during the attack: falls from the level reached.
  EXPECT_NEAR(env.At(0.005, 0.005), 0.5f, 1e-4f);
  EXPECT_LT(env.At(0.05, 0.005), 0.5f);
}

TEST(AudioSynthTest, NoiseRepeatsForItsSeed) {
  Noise a(9), b(9), c(10);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.White();
    EXPECT_EQ(x, b.White());
    EXPECT_GE(x, -1.f);
    EXPECT_LE(x, 1.f);
    // `|=` does not short-circuit, so c is drawn on every pass and stays in step with a and b.
    differs |= x != c.White();
  }
  EXPECT_TRUE(differs);
}

TEST(AudioSynthTest, WrapTailFoldsWhatRingsPastTheEndOntoTheStart) {
  Buffer b = {1, 2, 3, 4, 5, 6, 7};
  SoundSynth::WrapTail(b, 3);
  // Sample i lands on i % 3, so a tail longer than the loop wraps more than once: 1, 4 and 7 all
  // add up in slot 0.
  EXPECT_EQ(b, (Buffer{1 + 4 + 7, 2 + 5, 3 + 6}));
  Buffer shortOne = {1, 2};
  SoundSynth::WrapTail(shortOne, 4);
  // A buffer shorter than the loop is padded with silence to the loop length.
  EXPECT_EQ(shortOne, (Buffer{1, 2, 0, 0}));
}

TEST(AudioSynthTest, SeamClickRatioTellsACleanLoopFromAClickingOne) {
  // 440 whole periods in a second of 44.1 kHz loops cleanly; 440.5 periods ends mid-wave.
  EXPECT_LE(SoundSynth::SeamClickRatio(Sine(440, 1.0)), 1.05f);
  Buffer cut = Sine(440, 1.0);
  // A period is about 100.2 samples, so this removes half of one. The end then falls towards zero
  // where the start rises from it: a kink in the slope, with hardly any jump in value, must count
  // as a click.
  cut.resize(cut.size() - 50);
  EXPECT_GT(SoundSynth::SeamClickRatio(cut), 3.f);
  EXPECT_EQ(SoundSynth::SeamClickRatio(Buffer(1000, 0.f)), 0.f);
  Buffer step(1000, 0.f);
  step.back() = 0.3f;  // silence that ends on a jump
  EXPECT_GT(SoundSynth::SeamClickRatio(step), 3.f);
}

TEST(AudioSynthTest, CrossfadeLoopJoinsAnEndlessSignalSmoothly) {
  // At 97.3 periods a second the ends do not meet. The buffer runs 0.2 s past the one-second loop,
  // which leaves material for the 0.1 s crossfade.
  Buffer b = Sine(97.3, 1.2);  // no whole number of periods in one second
  SoundSynth::CrossfadeLoop(b, kRate, kRate / 10);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(kRate));
  EXPECT_LE(SoundSynth::SeamClickRatio(b), 1.2f);
}

TEST(AudioSynthTest, LevelsAndFades) {
  Buffer b = Sine(200, 0.5);
  SoundSynth::NormalizePeak(b, -6.0);
  EXPECT_NEAR(SoundSynth::GainToDb(SoundSynth::Peak(b)), -6.0, 0.01);
  SoundSynth::FadeOut(b, 0.1, kRate);
  EXPECT_FLOAT_EQ(b.back(), 0.f);
  SoundSynth::FadeIn(b, 0.1, kRate);
  EXPECT_FLOAT_EQ(b.front(), 0.f);
  Buffer loud = {4.f, -4.f, 0.1f};
  SoundSynth::SoftClip(loud, 1.f);
  EXPECT_LE(SoundSynth::Peak(loud), 1.f);
  EXPECT_NEAR(loud[2], std::tanh(0.1f), 1e-6f);
  Buffer silent(10, 0.f);
  // Silence has no peak to scale by, and must stay silent instead of turning into infinities or
  // NaN.
  SoundSynth::NormalizePeak(silent, 0);
  EXPECT_EQ(SoundSynth::Peak(silent), 0.f);
}

TEST(AudioSynthTest, EffectsDecayAndStayBounded) {
  Reverb room(kRate, 0.9f, 0.3f);
  Echo echo(kRate, 0.1, 0.6f);
  float lateRoom = 0, lateEcho = 0, peak = 0;
  for (int i = 0; i < kRate * 8; ++i) {
    // A single impulse: whatever is heard after the first sample comes from the effects alone, and
    // the last of the eight seconds shows how far they have died away.
    const float in = i == 0 ? 1.f : 0.f;
    const float r = room.Process(in), e = echo.Process(in);
    peak = std::max({peak, std::abs(r), std::abs(e)});
    if (i > kRate * 7) {
      lateRoom = std::max(lateRoom, std::abs(r));
      lateEcho = std::max(lateEcho, std::abs(e));
    }
  }
  EXPECT_LT(peak, 1.5f);
  EXPECT_LT(lateRoom, 1e-3f);
  EXPECT_LT(lateEcho, 1e-6f);
}

TEST(AudioSynthTest, SequencerPlacesPatternStepsOnTheBeat) {
  Sequencer seq(120, 1000);  // half a second a beat, 1000 frames a second
  std::vector<Sequencer::Note> heard;
  // Plays a note as one sample of its velocity followed by silence, so the rendered track shows
  // exactly where a note starts and how loud it is.
  const int track = seq.AddTrack([&](const Sequencer::Note& n, double seconds, int rate) {
    heard.push_back(n);
    Buffer b(SoundSynth::Frames(seconds, rate), 0.f);
    b[0] = n.velocity;
    return b;
  });
  // Steps are half a beat, from beat 4. X with two dashes lasts 3 steps (1.5 beats), the dot
  // rests, x falls on beat 6 (frame 3000) at 0.8 and o on beat 6.5 (frame 3250) at 0.5.
  seq.AddPattern(track, "X--.xo", 0.5, 4, 60, 1.f);
  const Buffer out = seq.RenderTrack(track);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_DOUBLE_EQ(heard[0].start, 4.0);
  EXPECT_DOUBLE_EQ(heard[0].length, 1.5);
  EXPECT_DOUBLE_EQ(heard[1].start, 6.0);
  EXPECT_FLOAT_EQ(heard[2].velocity, 0.5f);
  EXPECT_EQ(seq.FrameAt(4), 2000u);
  EXPECT_FLOAT_EQ(out[2000], 1.f);
  EXPECT_FLOAT_EQ(out[3000], 0.8f);
  EXPECT_FLOAT_EQ(out[3250], 0.5f);
  EXPECT_DOUBLE_EQ(SoundSynth::MidiToHz(69), 440.0);
  EXPECT_NEAR(SoundSynth::MidiToHz(81), 880.0, 1e-9);
}

}  // namespace
