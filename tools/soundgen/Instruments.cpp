/*
 * Renders single notes and drum hits, each call returning a new buffer with the velocity already
 * applied. Pitches are MIDI note numbers, converted to Hz once at the start of a note. Voices with
 * an Envelope size their buffer from its Length for the held time, so the release fits after the
 * hold, while drums and the bell fade by exponential decay. Oscillators and filters are made
 * afresh in each call, so notes do not disturb one another; the only state that lasts is the seed
 * counter used by the drums.
 */
#include "Instruments.hpp"

#include <cmath>
#include <numbers>

#include "synth/Envelope.hpp"
#include "synth/Filter.hpp"
#include "synth/Noise.hpp"
#include "synth/Oscillator.hpp"

namespace soundgen {
namespace {

using synth::Envelope;
using synth::Filter;
using synth::FilterMode;
using synth::Noise;
using synth::Oscillator;
using synth::SoundSynth;
using synth::Waveform;

constexpr double kTau = 2.0 * std::numbers::pi;

// Gives each drum hit different noise, so repeated hits do not sound like copies. The first call
// returns 1234 + 7919 = 9153. The sequence is the same in each run, but a hit's noise depends on
// how many were rendered before it, so reordering the drums changes their samples.
std::uint32_t NextSeed() {
  static std::uint32_t seed = 1234;
  return seed += 7919;
}

// Turns a detuning into a frequency factor, with 100 cents to the semitone: Cents(8) is about
// 1.0046.
double Cents(double cents) { return std::pow(2.0, cents / 1200.0); }

}  // namespace

Buffer Kick(float velocity, int rate) {
  Buffer out(SoundSynth::Frames(0.45, rate));
  Noise noise(NextSeed());
  Filter click(FilterMode::HighPass, rate, 1500.f);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double freq = 48.0 + 110.0 * std::exp(-t / 0.035);
    // Phase is counted in cycles and summed, because the pitch drops from 158 Hz towards 48 Hz
    // during the hit and the sine must stay continuous.
    phase += freq / rate;
    const double body = std::sin(kTau * phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
    const double snap = click.Process(noise.White()) * std::exp(-t / 0.004);
    // The saturation comes before the velocity, so a softer hit has the same tone at a lower
    // level.
    out[i] = static_cast<float>(std::tanh(1.4 * (body + 0.25 * snap)) * velocity);
  }
  return out;
}

Buffer Snare(float velocity, int rate) {
  Buffer out(SoundSynth::Frames(0.3, rate));
  Noise noise(NextSeed());
  Filter band(FilterMode::BandPass, rate, 2200.f, 0.8f);
  Filter high(FilterMode::HighPass, rate, 900.f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double attack = std::min(1.0, t / 0.001);
    const double tone = (std::sin(kTau * 190.0 * t) + 0.5 * std::sin(kTau * 330.0 * t)) * std::exp(-t / 0.05);
    // The rattle decays over 90 ms against 50 ms for the tone, so the hit ends on noise and not on
    // pitch.
    const double rattle = high.Process(band.Process(noise.White()) * 2.f) * std::exp(-t / 0.09);
    out[i] = static_cast<float>(attack * (0.45 * tone + 0.9 * rattle) * velocity);
  }
  return out;
}

Buffer HiHat(float velocity, bool open, int rate) {
  const double decay = open ? 0.22 : 0.035;
  // Five decay times bring the level below 1 % of its start, so no fade is needed. That is 1.1 s
  // open and 0.175 s closed.
  Buffer out(SoundSynth::Frames(decay * 5, rate));
  Noise noise(NextSeed());
  Filter high(FilterMode::HighPass, rate, 6500.f, 0.9f);
  // A little metal: square partials at the classic inharmonic ratios under the noise.
  const double partials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double metal = 0;
    // The sign of a sine makes a square wave of plus or minus 1. Four times the listed values puts
    // the partials between about 821 and 3200 Hz, so mainly their overtones pass the 6500 Hz
    // highpass.
    for (double p : partials) metal += std::sin(kTau * p * 4.0 * t) > 0 ? 1.0 : -1.0;
    const double x = high.Process(static_cast<float>(noise.White() * 0.8 + metal * 0.06));
    out[i] = static_cast<float>(x * std::exp(-t / decay) * std::min(1.0, t / 0.0005) * velocity);
  }
  return out;
}

Buffer Crash(float velocity, int rate) {
  Buffer out(SoundSynth::Frames(2.2, rate));
  Noise noise(NextSeed());
  Filter high(FilterMode::HighPass, rate, 3500.f, 0.6f);
  Filter ring(FilterMode::BandPass, rate, 5200.f, 3.f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // One noise sample feeds both filters, so the ring belongs to the same hiss and is not a
    // second layer beside it.
    const float n = noise.White();
    const double x = high.Process(n) * 0.8 + ring.Process(n) * 0.6;
    out[i] = static_cast<float>(x * std::exp(-t / 0.55) * std::min(1.0, t / 0.002) * velocity);
  }
  return out;
}

Buffer Tom(double pitch, float velocity, int rate) {
  Buffer out(SoundSynth::Frames(0.7, rate));
  Noise noise(NextSeed());
  Filter low(FilterMode::LowPass, rate, 900.f);
  const double base = SoundSynth::MidiToHz(pitch);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch starts 35 % high and settles quickly, like a skin relaxing after the blow. Note 43
    // begins near 132 Hz and falls to 98 Hz.
    phase += base * (1.0 + 0.35 * std::exp(-t / 0.05)) / rate;
    const double body = std::sin(kTau * phase) * std::exp(-t / 0.28);
    const double skin = low.Process(noise.White()) * std::exp(-t / 0.03);
    out[i] = static_cast<float>((body + 0.4 * skin) * std::min(1.0, t / 0.002) * velocity);
  }
  return out;
}

Buffer Bass(double pitch, double seconds, float velocity, int rate, float brightness) {
  const Envelope env{0.004f, 0.18f, 0.65f, 0.06f};
  Buffer out(SoundSynth::Frames(env.Length(seconds), rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator saw(Waveform::Saw, rate), sub(Waveform::Sine, rate), saw2(Waveform::Saw, rate, 0.37);
  Filter low(FilterMode::LowPass, rate, 400.f, 1.1f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The floor follows the note, so high notes are not dulled more than low ones; brightness sets
    // how far the filter opens at the attack. At 55 Hz and brightness 0.5 the cutoff falls from
    // about 1480 Hz towards 82.5 Hz.
    const float cutoff = static_cast<float>(f * 1.5 + (300.0 + 2200.0 * brightness) * std::exp(-t / 0.09));
    low.SetCutoff(cutoff);
    const float raw = 0.5f * saw.Next(f) + 0.3f * saw2.Next(f * Cents(8)) + 0.6f * sub.Next(f);
    out[i] = low.Process(raw) * env.At(t, seconds) * velocity;
  }
  return out;
}

Buffer Pad(double pitch, double seconds, float velocity, int rate) {
  const Envelope env{0.35f, 0.6f, 0.75f, 0.9f};
  Buffer out(SoundSynth::Frames(env.Length(seconds), rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator a(Waveform::Saw, rate, 0.0), b(Waveform::Saw, rate, 0.31), c(Waveform::Saw, rate, 0.73);
  Oscillator low(Waveform::Triangle, rate, 0.5);
  Filter filter(FilterMode::LowPass, rate, 1200.f, 0.8f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Sweeps between 400 and 1400 Hz once every four seconds. Adding the pitch to the phase puts
    // the notes of a chord at different points of the sweep, so they do not all brighten together.
    filter.SetCutoff(static_cast<float>(900.0 + 500.0 * std::sin(kTau * 0.25 * t + pitch)));
    // Two saws sit 9 cents either side of the centre one for width, over a triangle an octave
    // below. The sum can reach 3.8, hence the factor of 0.3 before the filter.
    const float raw = a.Next(f * Cents(-9)) + b.Next(f) + c.Next(f * Cents(9)) + 0.8f * low.Next(f * 0.5);
    out[i] = filter.Process(raw * 0.3f) * env.At(t, seconds) * velocity;
  }
  return out;
}

Buffer Pluck(double pitch, double seconds, float velocity, int rate) {
  const Envelope env{0.002f, 0.25f, 0.0f, 0.08f};
  // A pluck cannot be held: beyond 0.35 s a longer note sounds no longer.
  const double held = std::min(seconds, 0.35);
  Buffer out(SoundSynth::Frames(env.Length(held) + 0.05, rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator sq(Waveform::Square, rate), saw(Waveform::Saw, rate, 0.2);
  sq.pulseWidth = 0.3f;
  Filter filter(FilterMode::LowPass, rate, 3000.f, 1.2f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Opens 3200 Hz above twice the pitch and closes within a fraction of a second, which gives
    // the plucked attack.
    filter.SetCutoff(static_cast<float>(f * 2.0 + 3200.0 * std::exp(-t / 0.06)));
    const float raw = 0.5f * sq.Next(f) + 0.4f * saw.Next(f * Cents(6));
    out[i] = filter.Process(raw) * env.At(t, held) * velocity;
  }
  return out;
}

Buffer Bell(double pitch, double seconds, float velocity, int rate) {
  // Partials of a small struck bar: bright at first, the upper ones die away fastest.
  struct Partial {
    // Ratio multiplies the note's frequency, and decay is the time in seconds for the partial to
    // fall to about 37 %.
    double ratio, level, decay;
  };
  const Partial partials[] = {{1.0, 1.0, 0.9}, {2.0, 0.35, 0.45}, {3.01, 0.18, 0.25}, {4.16, 0.12, 0.14},
                              {5.43, 0.06, 0.08}};
  const double f = SoundSynth::MidiToHz(pitch);
  // The bell rings on for 1.2 s after the note, and notes under 0.3 s count as 0.3. A note of 0.08
  // s therefore still gives 1.5 s.
  const double ring = std::max(seconds, 0.3) + 1.2;
  Buffer out(SoundSynth::Frames(ring, rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double x = 0;
    for (const auto& p : partials) {
      // Drops partials close to half the sample rate, which would fold back as false tones. At
      // 22050 Hz the limit is 9922.5 Hz, so note 96 (2093 Hz) loses only its top partial, at about
      // 11365 Hz.
      if (f * p.ratio >= rate * 0.45) continue;
      x += p.level * std::sin(kTau * f * p.ratio * t) * std::exp(-t / p.decay);
    }
    const double attack = std::min(1.0, t / 0.0015);
    // The lowest partial is still sounding when the buffer ends, so the last 50 ms are drawn down
    // in a straight line to avoid a click.
    const double tail = t > ring - 0.05 ? (ring - t) / 0.05 : 1.0;  // ends at silence
    out[i] = static_cast<float>(x * attack * tail * 0.6 * velocity);
  }
  return out;
}

Buffer Brass(double pitch, double seconds, float velocity, int rate) {
  const Envelope env{0.04f, 0.25f, 0.8f, 0.18f};
  Buffer out(SoundSynth::Frames(env.Length(seconds), rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator a(Waveform::Saw, rate), b(Waveform::Saw, rate, 0.4), c(Waveform::Square, rate, 0.1);
  Filter filter(FilterMode::LowPass, rate, 600.f, 1.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The bright "blat" opens with the attack and settles; a slow vibrato comes in on long notes.
    const double open = std::min(1.0, t / 0.06) * (0.75 + 0.25 * std::exp(-t / 0.2));
    // Velocity also opens the filter, so louder notes are brighter as well as stronger.
    filter.SetCutoff(static_cast<float>(f * 1.2 + 3200.0 * open * velocity));
    // The vibrato starts at 0.25 s and is full at 0.55 s, so short notes stay steady. Its depth of
    // 0.4 % is about 7 cents.
    const double vib = 1.0 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.25) / 0.3);
    const float raw = 0.45f * a.Next(f * vib * Cents(-5)) + 0.45f * b.Next(f * vib * Cents(5)) +
                      0.2f * c.Next(f * vib * 0.5);
    out[i] = filter.Process(raw) * env.At(t, seconds) * velocity;
  }
  return out;
}

Buffer Lead(double pitch, double seconds, float velocity, int rate) {
  const Envelope env{0.01f, 0.15f, 0.7f, 0.12f};
  Buffer out(SoundSynth::Frames(env.Length(seconds), rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator sq(Waveform::Square, rate), saw(Waveform::Saw, rate, 0.5);
  sq.pulseWidth = 0.42f;
  Filter filter(FilterMode::LowPass, rate, 2600.f, 0.9f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double vib = 1.0 + 0.005 * std::sin(kTau * 6.0 * t) * std::min(1.0, t / 0.3);
    // The cutoff falls from 3400 to 1800 Hz whatever the pitch, so unlike the bass, high notes
    // come out rounder than low ones.
    filter.SetCutoff(static_cast<float>(1800.0 + 1600.0 * std::exp(-t / 0.1)));
    const float raw = 0.5f * sq.Next(f * vib) + 0.35f * saw.Next(f * vib * Cents(7));
    out[i] = filter.Process(raw) * env.At(t, seconds) * velocity;
  }
  return out;
}

Buffer Stab(double pitch, double seconds, float velocity, int rate) {
  // A power chord: root, fifth and octave.
  const Envelope env{0.003f, 0.12f, 0.35f, 0.08f};
  // Keeps the chord short: holding it past 0.3 s has no effect.
  const double held = std::min(seconds, 0.3);
  Buffer out(SoundSynth::Frames(env.Length(held), rate));
  const double f = SoundSynth::MidiToHz(pitch);
  Oscillator r(Waveform::Saw, rate), fifth(Waveform::Saw, rate, 0.3), oct(Waveform::Saw, rate, 0.6);
  Filter filter(FilterMode::LowPass, rate, 2000.f, 1.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    filter.SetCutoff(static_cast<float>(900.0 + 2500.0 * std::exp(-t / 0.05)));
    // 1.4983 is seven equal-tempered semitones, so the fifth agrees with the same note played by
    // other voices. The octave is 4 cents sharp so that it does not melt into the root.
    const float raw = 0.4f * r.Next(f) + 0.3f * fifth.Next(f * 1.4983) + 0.25f * oct.Next(f * 2.0 * Cents(4));
    out[i] = filter.Process(raw) * env.At(t, held) * velocity;
  }
  return out;
}

}  // namespace soundgen
