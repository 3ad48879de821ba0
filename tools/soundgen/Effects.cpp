/*
 * Synthesises the effect clips sample by sample: sines, oscillators, noise and notes from the
 * instruments are shaped by envelopes or exponential decays, filtered and mixed into a buffer.
 * Tuneful clips place their notes first and then pass through WithRoom or WithEcho, while clicks
 * and ticks are made in one loop and end in a short fade. Engine clips take another path: a list
 * of firings and an EngineVoice go through RenderEngine, and EngineLoop adds what is needed to
 * make the result run round. Noise generators created here have fixed seeds, so their sequences
 * repeat from one run to the next.
 */
#include "Effects.hpp"

#include <algorithm>
#include <array>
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

namespace soundgen {
namespace {

using synth::Echo;
using synth::Envelope;
using synth::Filter;
using synth::FilterMode;
using synth::Noise;
using synth::Oscillator;
using synth::Reverb;
using synth::Sequencer;
using synth::SoundSynth;
using synth::Waveform;

constexpr double kTau = 2.0 * std::numbers::pi;

double Seconds(std::size_t i, int rate) { return static_cast<double>(i) / rate; }

// Adds a room to a one-off sound; the tail is kept (the buffer grows), then faded to silence.
Buffer WithRoom(Buffer dry, int rate, float roomSize, float wet, double tail) {
  // The added silence gives the reverb time to ring out after the dry sound ends; without it the
  // tail would be cut at the last dry sample.
  dry.resize(dry.size() + SoundSynth::Frames(tail, rate), 0.f);
  Reverb room(rate, roomSize, 0.5f);
  // Process sees the dry sample, and its output is added on top, so wet sets only the amount of
  // room and the dry sound keeps its level.
  for (float& s : dry) s += room.Process(s) * wet;
  // The fade is never longer than the added tail, so it does not reach back into the dry sound: a
  // tail of 0.35 s fades over its last 0.25 s.
  SoundSynth::FadeOut(dry, std::min(tail, 0.25), rate);
  return dry;
}

// Works like WithRoom, with an echo in place of the reverb and a fade of at most 0.2 s.
Buffer WithEcho(Buffer dry, int rate, double delay, float feedback, float mix, double tail) {
  dry.resize(dry.size() + SoundSynth::Frames(tail, rate), 0.f);
  Echo echo(rate, delay, feedback, 3000.f);
  for (float& s : dry) s += echo.Process(s) * mix;
  SoundSynth::FadeOut(dry, std::min(tail, 0.2), rate);
  return dry;
}

// A beep with a soft square tone, a touch of detune and a clean envelope.
Buffer Beep(double freq, double held, int rate, float brightness) {
  const Envelope env{0.004f, 0.08f, 0.75f, 0.09f};
  Buffer out(SoundSynth::Frames(env.Length(held), rate));
  Oscillator a(Waveform::Square, rate), b(Waveform::Square, rate, 0.25), s(Waveform::Sine, rate);
  // The cutoff follows the pitch, so beeps of different notes keep the same character. At 659.26
  // Hz and brightness 0.4 it is 3.6 times the pitch, about 2373 Hz.
  Filter low(FilterMode::LowPass, rate, static_cast<float>(freq * (2.0 + 4.0 * brightness)), 0.8f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // The second square is 0.3 % sharp, which beats slowly against the first: about twice a second
    // at 659.26 Hz.
    const float raw = 0.35f * a.Next(freq) + 0.25f * b.Next(freq * 1.003) + 0.5f * s.Next(freq);
    out[i] = low.Process(raw) * env.At(t, held);
  }
  return out;
}

// ----- the engine -----

struct EngineVoice {
  std::array<double, 4> bodyHz;  // exhaust and airbox resonances
  std::array<float, 4> bodyQ;
  std::array<float, 4> bodyLevel;
  float lowpass;      // how muffled
  double pulseWidth;  // seconds of one exhaust pop
  float rasp;         // noise in each pop
  float hiss;         // intake and chain noise between pops
  float drive;        // saturation
};

// One pop of the engine, timed in seconds from the start of the buffer. The time may be slightly
// negative, because EngineLoop moves firings to either side of their even places.
struct Firing {
  double time;
  float level;
  std::uint32_t seed;  // of the pop's rasp: the same firing sounds the same each time round a loop
};

// Pops of exhaust pressure at the firing times, shaped through the pipe and box.
Buffer RenderEngine(const std::vector<Firing>& firings, std::size_t frames, int rate, const EngineVoice& v,
                    const Buffer* periodicHiss) {
  Buffer excite(frames, 0.f);
  for (const auto& f : firings) {
    // A fresh generator for each firing ties the rasp to its seed alone, not to the pops rendered
    // before it.
    Noise noise(f.seed);
    const auto start = static_cast<std::ptrdiff_t>(std::llround(f.time * rate));
    const double T = v.pulseWidth;
    // The pop is a pressure lobe of length T followed by a shallower suction lobe of 3T, so it is
    // back at zero after 4T. For the idle voice that is 4 x 5.5 ms = 22 ms.
    const auto span = static_cast<std::ptrdiff_t>(SoundSynth::Frames(4 * T, rate));
    for (std::ptrdiff_t k = 0; k < span; ++k) {
      const std::ptrdiff_t at = start + k;
      // A jittered first firing can begin before the buffer and a late one can run past its end,
      // so the index is signed and the samples outside are dropped.
      if (at < 0 || at >= static_cast<std::ptrdiff_t>(frames)) continue;
      const double t = static_cast<double>(k) / rate;
      double p = t < T ? std::sin(std::numbers::pi * t / T) * std::exp(-t / (0.6 * T))
                       : -0.35 * std::sin(std::numbers::pi * (t - T) / (3 * T));
      p += v.rasp * noise.White() * std::exp(-t / (1.5 * T));
      // Adds rather than assigns, because pops can overlap: BoostRev reaches about 102 firings a
      // second, 9.8 ms apart, with pops 14 ms long.
      excite[static_cast<std::size_t>(at)] += static_cast<float>(p * f.level);
    }
  }
  // The modulo repeats the hiss on each round of the loop, so a buffer passed here must not be
  // empty. With a null pointer the voice's hiss level has no effect.
  if (periodicHiss)
    for (std::size_t i = 0; i < frames; ++i) excite[i] += (*periodicHiss)[i % periodicHiss->size()] * v.hiss;

  // The resonances run side by side, each fed the raw pops and not the output of the one before,
  // so a level can be changed without altering the others.
  std::vector<Filter> bodies;
  for (std::size_t b = 0; b < v.bodyHz.size(); ++b)
    bodies.emplace_back(FilterMode::BandPass, rate, static_cast<float>(v.bodyHz[b]), v.bodyQ[b]);
  Filter low(FilterMode::LowPass, rate, v.lowpass, 0.7f);
  // The uneven saturation below pushes the average away from zero; this filter takes that offset
  // out again.
  Filter dc(FilterMode::HighPass, rate, 30.f, 0.7f);
  Buffer out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float x = excite[i] * 0.3f;
    for (std::size_t b = 0; b < bodies.size(); ++b) x += bodies[b].Process(excite[i]) * v.bodyLevel[b];
    x = low.Process(x);
    // Uneven saturation: the pressure side squashes harder, which gives the bark its edge.
    const float y = x > 0 ? std::tanh(x * v.drive) : std::tanh(x * v.drive * 0.7f) / 0.7f * 0.8f;
    out[i] = dc.Process(y);
  }
  return out;
}

// A loop of `count` firings in `seconds`: rendered three times round and the middle kept, where every
// filter has settled into the cycle, so the last sample leads into the first as it would into the next.
Buffer EngineLoop(int count, double seconds, int rate, const EngineVoice& v, std::uint32_t seed) {
  // The length in whole samples. It is used for the modulo arithmetic below, so it must not be
  // zero.
  const std::size_t loop = SoundSynth::Frames(seconds, rate);
  Noise jitter(seed);
  std::vector<Firing> one;
  for (int k = 0; k < count; ++k) {
    const double period = seconds / count;
    // Each firing moves by up to 4 % of the period, which is 2.5 ms either way for 16 firings in
    // one second. That is too little for neighbours to change places.
    const double at = (k + jitter.Uniform(-0.04f, 0.04f)) * period;
    const float level = jitter.Uniform(0.8f, 1.0f);
    // The pop's seed comes from the same generator as its time and level, so one seed argument
    // fixes the whole loop.
    one.push_back({at, level, jitter.NextUInt()});
  }
  // Each round is shifted by the loop's whole sample count and not by the nominal seconds, so the
  // three copies line up to the sample.
  std::vector<Firing> firings;
  for (int round = 0; round < 3; ++round)
    for (const auto& f : one) firings.push_back({f.time + round * static_cast<double>(loop) / rate, f.level, f.seed});
  // Hiss from a fixed stretch of noise, filtered twice round so the filter's state wraps too.
  Noise hissNoise(seed + 1);
  std::vector<float> raw(loop);
  for (auto& s : raw) s = hissNoise.White();
  Filter band(FilterMode::BandPass, rate, 2600.f, 0.9f);
  // The second round overwrites the first. It begins with the filter state left by the end of the
  // same noise, so the last hiss sample leads smoothly into the first.
  Buffer hiss(loop);
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < loop; ++i) hiss[i] = band.Process(raw[i]);
  Buffer all = RenderEngine(firings, 3 * loop, rate, v, &hiss);
  // Cutting out the second round also catches the end of any pop that spills over from the first.
  Buffer middle(all.begin() + static_cast<std::ptrdiff_t>(loop), all.begin() + static_cast<std::ptrdiff_t>(2 * loop));
  // Where an engine loop starts does not matter, so start it where the wave moves least: even a player
  // who hears the first play begin hears no edge.
  const std::size_t window = 24;
  std::size_t quietest = 0;
  double least = 1e30;
  for (std::size_t i = 0; i < loop; ++i) {
    double motion = 0;
    // Adds up the sample-to-sample steps over the window, wrapping past the end because the buffer
    // is a ring. At 22050 Hz the 24 steps cover about 1.1 ms.
    for (std::size_t k = 0; k < window; ++k) motion += std::abs(middle[(i + k + 1) % loop] - middle[(i + k) % loop]);
    if (motion < least) {
      least = motion;
      quietest = i;
    }
  }
  // Puts the seam in the middle of the quietest window instead of at its edge. Rotating a ring
  // changes only where it starts, so the loop stays seamless.
  std::rotate(middle.begin(), middle.begin() + static_cast<std::ptrdiff_t>((quietest + window / 2) % loop), middle.end());
  return middle;
}

EngineVoice IdleVoice() {
  // Enough of the box's middle resonances that a phone speaker, which has no bass, still hears the thump.
  return {{95.0, 210.0, 520.0, 1300.0}, {2.5f, 3.5f, 4.f, 3.f}, {1.0f, 0.9f, 0.7f, 0.3f}, 2400.f, 0.0055, 0.35f,
          0.03f, 2.2f};
}

// The values follow the field order of EngineVoice. Against the idle voice the resonances are
// higher, the pop shorter (3.2 ms against 5.5 ms), the lowpass more open, and rasp and drive
// stronger.
EngineVoice ThrottleVoice() {
  return {{120.0, 280.0, 700.0, 1700.0}, {2.5f, 3.5f, 4.5f, 3.f}, {0.8f, 1.0f, 0.85f, 0.45f}, 4000.f, 0.0032, 0.55f,
          0.05f, 2.8f};
}

}  // namespace

Buffer ButtonClick(int rate) {
  Buffer out(SoundSynth::Frames(0.07, rate));
  Noise noise(11);
  Filter high(FilterMode::HighPass, rate, 2500.f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const double freq = 900.0 + 700.0 * std::exp(-t / 0.01);
    const double tone = std::sin(kTau * freq * t) * std::exp(-t / 0.014);
    const double tick = high.Process(noise.White()) * std::exp(-t / 0.002);
    // The half-millisecond ramp makes the first sample exactly zero; the noise would otherwise
    // start with a step.
    out[i] = static_cast<float>((0.8 * tone + 0.5 * tick) * std::min(1.0, t / 0.0005));
  }
  SoundSynth::FadeOut(out, 0.01, rate);
  return out;
}

// The note is E5. CountdownGo uses the E an octave higher, so GO stands out from the beeps before
// it.
Buffer CountdownBeep(int rate) { return WithRoom(Beep(659.26, 0.22, rate, 0.4f), rate, 0.3f, 0.25f, 0.35); }

Buffer CountdownGo(int rate) {
  // An octave and a fifth together, held: bright and final.
  Buffer a = Beep(1318.5, 0.55, rate, 0.5f);
  Buffer b = Beep(1975.5, 0.55, rate, 0.3f);
  // The fifth sits at less than half level, colouring the main note without competing with it.
  SoundSynth::MixInto(a, b, 0, 0.45f);
  return WithRoom(std::move(a), rate, 0.4f, 0.3f, 0.5);
}

Buffer RaceWon(int rate) {
  Sequencer seq(120, rate);
  const int brass = seq.AddTrack([](const Sequencer::Note& n, double s, int r) { return Brass(n.pitch, s, n.velocity, r); });
  // Drum hits ring for their own fixed time, so the length the sequencer passes is ignored here
  // and for the crash.
  const int tom = seq.AddTrack([](const Sequencer::Note& n, double, int r) { return Tom(n.pitch, n.velocity, r); });
  const int crash = seq.AddTrack([](const Sequencer::Note& n, double, int r) { return Crash(n.velocity, r); });
  // Three notes share the first beat. Each lasts 0.9 of its third, so the repeated note 67 is
  // struck again and does not run together.
  const double third = 1.0 / 3.0;
  // Ta-ta-ta taaa, ta-ta-ta TAAA with the chord under the last note.
  for (auto [at, len, pitch, vel] : std::vector<std::tuple<double, double, double, float>>{
           {0, third * 0.9, 67, 0.75f}, {third, third * 0.9, 67, 0.75f}, {2 * third, third * 0.9, 67, 0.8f},
           {1, 0.9, 72, 0.95f}, {2, 0.45, 67, 0.8f}, {2.5, 0.45, 72, 0.85f}, {3, 0.45, 76, 0.9f},
           {3.5, 2.5, 79, 1.0f}, {3.5, 2.5, 72, 0.7f}, {3.5, 2.5, 76, 0.7f}, {3.5, 2.5, 64, 0.6f}})
    seq.Add(brass, Sequencer::Note{at, len, pitch, vel});
  seq.AddPattern(tom, "x.xx", third, 0, 43, 0.6f);
  seq.Add(tom, Sequencer::Note{1, 1, 43, 0.9f});
  // Four quick hits at 3, 3.125, 3.25 and 3.375 lead into the low hit at 3.5, where the chord and
  // the crash also land.
  seq.AddPattern(tom, "xxxx", 0.125, 3.0, 48, 0.55f);
  seq.Add(tom, Sequencer::Note{3.5, 1, 36, 1.0f});
  // The pitch of 0 is a filler: the crash track reads only the velocity.
  seq.Add(crash, Sequencer::Note{3.5, 1, 0, 0.8f});
  Buffer mix;
  SoundSynth::MixInto(mix, seq.RenderTrack(brass), 0, 0.7f);
  SoundSynth::MixInto(mix, seq.RenderTrack(tom), 0, 0.45f);
  SoundSynth::MixInto(mix, seq.RenderTrack(crash), 0, 0.25f);
  return WithRoom(std::move(mix), rate, 0.7f, 0.5f, 1.0);
}

Buffer RaceLost(int rate) {
  // Wah, wah, wah, waaah: a muted horn falling by semitones, the last note sagging.
  const std::array<double, 4> notes = {58, 57, 56, 55};
  // Starts are 0.38 s apart and notes are held for 0.32 s, which leaves 60 ms for each to let go
  // before the next.
  const std::array<double, 4> starts = {0.0, 0.38, 0.76, 1.14};
  const std::array<double, 4> lengths = {0.32, 0.32, 0.32, 1.1};
  Buffer mix;
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const Envelope env{0.03f, 0.1f, 0.85f, 0.15f};
    Buffer note(SoundSynth::Frames(env.Length(lengths[n]), rate));
    Oscillator a(Waveform::Saw, rate), b(Waveform::Saw, rate, 0.5);
    Filter wah(FilterMode::LowPass, rate, 400.f, 3.5f);
    const double f0 = SoundSynth::MidiToHz(notes[n]);
    const bool last = n + 1 == notes.size();
    for (std::size_t i = 0; i < note.size(); ++i) {
      const double t = Seconds(i, rate);
      // The mute opens and closes once per note; on the last one it wobbles as the pitch sags.
      const double x = std::min(1.0, t / lengths[n]);
      // Rises from 0 to 1 and back within 0.3 s, then stays closed because the ratio is capped at
      // 1.
      double open = std::sin(std::numbers::pi * std::min(1.0, t / 0.3));
      double f = f0;
      if (last) {
        open = 0.6 + 0.4 * std::sin(kTau * 4.5 * t);
        // The sag grows with the square of x, so the pitch hardly moves at first and ends 6 %
        // down, about a semitone. The vibrato deepens with x as well, from nothing to 1.2 %.
        f = f0 * (1.0 - 0.06 * x * x) * (1.0 + 0.012 * std::sin(kTau * 5.0 * t) * x);
      }
      // The cutoff runs from 250 Hz closed to 1350 Hz open. On the last note open stays between
      // 0.2 and 1, so the filter never drops below 470 Hz.
      wah.Set(static_cast<float>(250.0 + 1100.0 * open), 3.0f);
      const float raw = 0.5f * a.Next(f) + 0.5f * b.Next(f * 1.004);
      note[i] = wah.Process(raw) * env.At(t, lengths[n]);
    }
    SoundSynth::MixInto(mix, note, SoundSynth::Frames(starts[n], rate), 0.8f);
  }
  return WithRoom(std::move(mix), rate, 0.5f, 0.3f, 0.6);
}

Buffer BikeCrash(int rate) {
  Buffer out(SoundSynth::Frames(1.0, rate));
  // The thud, scrape, gravel and bumps all draw from this one generator, so adding or removing a
  // draw changes the random values that follow it in the other layers.
  Noise noise(77);
  Filter thudLow(FilterMode::LowPass, rate, 350.f, 0.8f);
  Filter scrapeBand(FilterMode::BandPass, rate, 2200.f, 1.6f);
  Filter dirt(FilterMode::LowPass, rate, 1600.f);
  // Grit: a bumpy level for the scrape, new bump every few milliseconds.
  double bump = 0, bumpTarget = 0;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    // The pitch falls from 120 Hz towards 40 Hz, so the phase is summed sample by sample and the
    // sine follows the changing frequency without jumps.
    phase += (40.0 + 80.0 * std::exp(-t / 0.05)) / rate;
    const double thud = (std::sin(kTau * phase) * std::exp(-t / 0.12) + thudLow.Process(noise.White()) * 1.5 * std::exp(-t / 0.05)) *
                        std::min(1.0, t / 0.001);
    // Metal of the bike: a few clanging partials.
    const double clank = (std::sin(kTau * 430 * t) + 0.7 * std::sin(kTau * 1130 * t) + 0.4 * std::sin(kTau * 1870 * t)) *
                         std::exp(-t / 0.09) * 0.18;
    // At 22050 Hz this is every 122 samples, about 5.5 ms. The integer division needs a rate of at
    // least 180, or the modulo would be by zero.
    if (i % static_cast<std::size_t>(rate / 180) == 0) bumpTarget = noise.Uniform(0.2f, 1.0f);
    // Covers 2 % of the remaining distance per sample, so the level glides to each new bump
    // instead of stepping. The speed is per sample and therefore changes with the rate.
    bump += (bumpTarget - bump) * 0.02;
    // The scrape waits 30 ms, reaches full level at 80 ms and then dies away, so the thud is heard
    // first.
    const double scrapeEnv = std::min(1.0, std::max(0.0, t - 0.03) / 0.05) * std::exp(-std::max(0.0, t - 0.08) / 0.28);
    const double scrape = scrapeBand.Process(noise.White()) * bump * scrapeEnv * 0.9;
    // About 1.5 % of the samples are let through at 20 times the level of the rest, which the
    // filter turns into separate knocks of gravel.
    const double gravel = dirt.Process(noise.White() * (noise.Uniform(0, 1) > 0.985f ? 3.f : 0.15f)) * scrapeEnv;
    out[i] = static_cast<float>(thud * 0.9 + clank + scrape + gravel * 0.5);
  }
  SoundSynth::FadeOut(out, 0.15, rate);
  // The layers can add up to more than full scale at the impact; the soft clip rounds those peaks.
  SoundSynth::SoftClip(out, 1.2f);
  return out;
}

Buffer Coin(int rate) {
  Buffer first = Bell(83, 0.08, 0.9f, rate);  // B5
  Buffer second = Bell(88, 0.4, 1.0f, rate);  // E6
  // A bell rings for at least 1.5 s, so the first note is cut to 90 ms. The second enters at 75
  // ms, which overlaps the two by 15 ms and leaves no gap.
  first.resize(SoundSynth::Frames(0.09, rate));
  SoundSynth::FadeOut(first, 0.01, rate);
  Buffer mix = first;
  SoundSynth::MixInto(mix, second, SoundSynth::Frames(0.075, rate));
  // Shortens the ring of the second bell, which would otherwise last to about 1.7 s. The echo then
  // adds 0.3 s, for 1 s in all.
  mix.resize(SoundSynth::Frames(0.7, rate));
  SoundSynth::FadeOut(mix, 0.2, rate);
  return WithEcho(std::move(mix), rate, 0.09, 0.25f, 0.25f, 0.3);
}

Buffer RewardJingle(int rate) {
  Sequencer seq(150, rate);
  const int bell = seq.AddTrack([](const Sequencer::Note& n, double s, int r) { return Bell(n.pitch, s, n.velocity, r); });
  const int pad = seq.AddTrack([](const Sequencer::Note& n, double s, int r) { return Pad(n.pitch, s, n.velocity, r); });
  const std::array<double, 6> run = {72, 76, 79, 84, 88, 91};
  // Six notes a quarter beat apart, each slightly louder than the last: velocity climbs from 0.75
  // to 0.95.
  for (std::size_t i = 0; i < run.size(); ++i)
    seq.Add(bell, Sequencer::Note{i * 0.25, 0.25, run[i], 0.75f + 0.04f * static_cast<float>(i)});
  for (double p : {84.0, 88.0, 91.0, 96.0}) seq.Add(bell, Sequencer::Note{1.75, 1.5, p, 0.7f});
  // The pad enters a quarter beat before the bell chord because it swells slowly and needs the
  // head start.
  for (double p : {60.0, 64.0, 67.0, 74.0}) seq.Add(pad, Sequencer::Note{1.5, 1.6, p, 0.8f});
  Buffer mix;
  SoundSynth::MixInto(mix, seq.RenderTrack(bell), 0, 0.6f);
  SoundSynth::MixInto(mix, seq.RenderTrack(pad), 0, 0.5f);
  // Sparkle: tiny high glints scattered over the chord.
  Noise noise(5);
  // At 150 beats a minute the bell chord on beat 1.75 falls at 0.7 s, where the first glint
  // starts; the last starts at 1.51 s.
  for (int k = 0; k < 10; ++k) {
    Buffer glint = Bell(100 + noise.Uniform(0, 8), 0.05, 0.25f, rate);
    glint.resize(SoundSynth::Frames(0.3, rate));
    SoundSynth::FadeOut(glint, 0.1, rate);
    SoundSynth::MixInto(mix, glint, SoundSynth::Frames(0.7 + 0.09 * k, rate), 0.5f);
  }
  // The min lets this shorten the mix but never pad it with silence, which would put the fade
  // after the sound.
  mix.resize(std::min(mix.size(), SoundSynth::Frames(2.4, rate)));
  SoundSynth::FadeOut(mix, 0.4, rate);
  return WithRoom(std::move(mix), rate, 0.6f, 0.45f, 0.6);
}

Buffer StuntWhoosh(int rate) {
  const double length = 0.75;
  Buffer out(SoundSynth::Frames(length, rate));
  Noise noise(21);
  Filter band(FilterMode::BandPass, rate, 500.f, 1.4f);
  Filter body(FilterMode::LowPass, rate, 300.f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A fraction of the whole length, not seconds, so changing length stretches the entire shape.
    // The peak at 0.4 falls 0.3 s in.
    const double t = Seconds(i, rate) / length;
    // Swells to its peak at 40 % and falls away; the pitch of the air follows.
    const double shape = t < 0.4 ? std::pow(t / 0.4, 1.5) : std::pow(1.0 - (t - 0.4) / 0.6, 2.0);
    band.Set(static_cast<float>(350.0 + 2400.0 * shape), 1.4f);
    // Drawn once and fed to both filters, so the hiss and the low body move as one gust.
    const float n = noise.White();
    out[i] = static_cast<float>((band.Process(n) * 1.2 + body.Process(n) * 0.6) * shape);
  }
  SoundSynth::FadeOut(out, 0.05, rate);
  return out;
}

Buffer TypeTick(int rate) {
  Buffer out(SoundSynth::Frames(0.035, rate));
  Noise noise(31);
  Filter band(FilterMode::BandPass, rate, 3800.f, 2.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const double body = std::sin(kTau * 950 * t) * std::exp(-t / 0.004);
    const double snap = band.Process(noise.White()) * std::exp(-t / 0.003);
    // Both parts decay within a few milliseconds, so by the closing fade the tick is already
    // almost silent.
    out[i] = static_cast<float>((0.5 * body + 1.6 * snap) * std::min(1.0, t / 0.0003));
  }
  SoundSynth::FadeOut(out, 0.008, rate);
  return out;
}

Buffer TypingLoop(int rate) {
  // Keys at an uneven typing pace, each a little different; folded so the pattern runs round.
  const double length = 1.2;
  const std::size_t loop = SoundSynth::Frames(length, rate);
  Noise noise(41);
  const std::array<double, 12> gaps = {0.09, 0.11, 0.08, 0.13, 0.09, 0.1, 0.07, 0.12, 0.1, 0.08, 0.11, 0.12};
  double total = 0;
  for (double g : gaps) total += g;
  Buffer out(loop, 0.f);
  double at = 0.005;
  for (double g : gaps) {
    Buffer tick(SoundSynth::Frames(0.035, rate));
    // Each key gets its own filter centre, body pitch and level. The draws come in a fixed order
    // from one seed, so the pattern is the same on every render.
    Filter band(FilterMode::BandPass, rate, noise.Uniform(3200.f, 4400.f), 2.0f);
    const double bodyHz = noise.Uniform(850.f, 1100.f);
    const float level = noise.Uniform(0.6f, 1.0f);
    for (std::size_t i = 0; i < tick.size(); ++i) {
      const double t = Seconds(i, rate);
      const double body = std::sin(kTau * bodyHz * t) * std::exp(-t / 0.004);
      const double snap = band.Process(noise.White()) * std::exp(-t / 0.003);
      tick[i] = static_cast<float>((0.5 * body + 1.6 * snap) * std::min(1.0, t / 0.0003) * level);
    }
    SoundSynth::FadeOut(tick, 0.008, rate);
    SoundSynth::MixInto(out, tick, SoundSynth::Frames(at, rate));
    // Scaling by length / total makes the gaps fill the loop exactly whatever they add up to. They
    // now sum to 1.2 s, so the factor is 1.
    at += g * length / total;
  }
  // Folds whatever runs past the loop's end back onto its start. The last key now ends at about
  // 1.12 s; with a final gap under 0.04 s its tail would cross the end.
  SoundSynth::WrapTail(out, loop);
  return out;
}

Buffer SpinTick(int rate) {
  Buffer out(SoundSynth::Frames(0.04, rate));
  Noise noise(51);
  Filter band(FilterMode::BandPass, rate, 2400.f, 4.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i, rate);
    const double peg = (std::sin(kTau * 2300 * t) + 0.4 * std::sin(kTau * 4700 * t)) * std::exp(-t / 0.006);
    const double knock = band.Process(noise.White()) * std::exp(-t / 0.004);
    out[i] = static_cast<float>((0.7 * peg + 0.9 * knock) * std::min(1.0, t / 0.0003));
  }
  SoundSynth::FadeOut(out, 0.01, rate);
  return out;
}

// 16 firings in one second, 62.5 ms apart. The count must be whole for the pattern to close on
// itself.
Buffer EngineIdle(int rate) { return EngineLoop(16, 1.0, rate, IdleVoice(), 101); }

Buffer EngineThrottle(int rate) { return EngineLoop(48, 1.0, rate, ThrottleVoice(), 202); }

Buffer BoostRev(int rate) {
  // Blip of the throttle: the firing rate climbs fast, holds, then drops with a couple of pops.
  const double length = 1.3;
  std::vector<Firing> firings;
  double phase = 0;
  const double dt = 1.0 / rate;
  for (double t = 0; t < length; t += dt) {
    const double rise = 1.0 - std::exp(-t / 0.12);
    const double fall = t > 0.75 ? (t - 0.75) / 0.55 : 0.0;
    // Starts at 22 Hz, nears 102 Hz by 0.75 s, and ends near 58 Hz when fall reaches 1 at 1.3 s.
    const double hz = 22.0 + 80.0 * rise * (1.0 - 0.55 * fall);
    phase += hz * dt;
    if (phase >= 1.0) {
      // Keeps the remainder instead of resetting to zero, so rounding to whole samples does not
      // slow the firing rate.
      phase -= 1.0;
      // The running count serves as the seed, so no two pops have the same rasp.
      firings.push_back({t, static_cast<float>(0.85 + 0.15 * rise), static_cast<std::uint32_t>(firings.size() + 1)});
    }
  }
  EngineVoice voice = ThrottleVoice();
  voice.pulseWidth = 0.0035;
  // No hiss is passed, as this clip plays once and has no cycle to fit it to.
  Buffer out = RenderEngine(firings, SoundSynth::Frames(length, rate), rate, voice, nullptr);
  // Backfire pops on the way down.
  Noise noise(304);
  // The filter and the noise carry on from the first backfire to the second, so the second is not
  // a copy.
  Filter pop(FilterMode::LowPass, rate, 1200.f, 1.5f);
  for (double at : {0.92, 1.04}) {
    const std::size_t start = SoundSynth::Frames(at, rate);
    for (std::size_t i = 0; i < SoundSynth::Frames(0.04, rate) && start + i < out.size(); ++i) {
      const double t = Seconds(i, rate);
      out[start + i] += static_cast<float>(pop.Process(noise.White()) * 2.5 * std::exp(-t / 0.008));
    }
  }
  SoundSynth::FadeIn(out, 0.01, rate);
  SoundSynth::FadeOut(out, 0.25, rate);
  return out;
}

}  // namespace soundgen
