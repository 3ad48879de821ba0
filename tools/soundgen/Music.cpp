/*
 * Composes two looping pieces as notes on a beat grid and mixes them to mono. Each piece registers
 * one sequencer track per voice, fills the tracks bar by bar from a chord table, adds a tune at
 * absolute beats, then renders the tracks for a shared mixdown. Echo is applied before the
 * mixdown, so its repeats also reach the room. Folding to the loop length comes last, once ringing
 * notes, echoes and reverb all lie in one buffer.
 */
#include "Music.hpp"

#include <array>
#include <vector>

#include "synth/Echo.hpp"
#include "synth/Filter.hpp"
#include "synth/Reverb.hpp"
#include "synth/Sequencer.hpp"

namespace soundgen {
namespace {

using synth::Echo;
using synth::Reverb;
using synth::Sequencer;
using synth::SoundSynth;
using Note = Sequencer::Note;

// Tones are listed low to high, which the arpeggio orders and the stab's use of the first tone
// rely on. Neighbouring chords are inverted to stay close: D {62, 66, 69} to Bm {59, 62, 66} keeps
// two notes.
struct Chord {
  int bass;                 // MIDI note of the bass root
  std::array<int, 3> tones;  // voicing for pads and arpeggios
};

struct Send {
  Buffer dry;
  float gain;
  float reverb;  // how much goes to the room
};

// Dry tracks plus the room, folded into one loop of `loopFrames`.
Buffer MixDown(const std::vector<Send>& sends, std::size_t loopFrames, int rate, float roomSize, float wet) {
  Buffer dry, send;
  for (const auto& s : sends) {
    SoundSynth::MixInto(dry, s.dry, 0, s.gain);
    SoundSynth::MixInto(send, s.dry, 0, s.gain * s.reverb);
  }
  // The room rings on past the last note; run it long enough for the tail to die.
  send.resize(send.size() + SoundSynth::Frames(3.0, rate), 0.f);
  Reverb room(rate, roomSize, 0.5f);
  Buffer wetBus(send.size());
  for (std::size_t i = 0; i < send.size(); ++i) wetBus[i] = room.Process(send[i]);
  // The wet bus runs on longer than the dry mix, so it must be added before the wrap; added later,
  // its tail would be missing from the start of the loop.
  SoundSynth::MixInto(dry, wetBus, 0, wet);
  SoundSynth::WrapTail(dry, loopFrames);
  return dry;
}

// Echo over a whole track, rendered past its end so the repeats can be folded too.
Buffer WithEcho(Buffer track, int rate, double delay, float feedback, float mix) {
  // Silence is appended first because the echo gives out its repeats only while it is being fed.
  // At the menu's 0.469 s delay, two seconds hold four repeats, the fourth at about 0.35^3 * 0.45
  // = 0.02 of the last note.
  track.resize(track.size() + SoundSynth::Frames(2.0, rate), 0.f);
  Echo echo(rate, delay, feedback, 2500.f);
  // The echo is fed the dry sample, since s is read before it is overwritten; feedback therefore
  // happens only inside the echo.
  for (float& s : track) s += echo.Process(s) * mix;
  return track;
}

}  // namespace

Buffer MenuMusic(int rate) {
  constexpr double bpm = 96;
  // Sets the chord count and loop length, but the snare lead-in at beat 31 and the tune's beats 16
  // to 32 are literals and must be moved by hand if it changes.
  constexpr int bars = 8;
  Sequencer seq(bpm, rate);
  const std::array<Chord, bars> chords = {{
      {38, {62, 66, 69}},  // D
      {35, {59, 62, 66}},  // Bm
      {43, {59, 62, 67}},  // G
      {45, {57, 61, 64}},  // A
      {38, {62, 66, 69}},  // D
      {42, {57, 61, 66}},  // F#m
      {43, {59, 62, 67}},  // G
      {45, {57, 61, 64}},  // A
  }};
  // AddTrack returns the index that Add, AddPattern and RenderTrack take. The lambdas adapt notes
  // to the voices; those for drums use neither held time nor pitch, so the pitch of 0 in the drum
  // patterns has no effect.
  const int pad = seq.AddTrack([](const Note& n, double s, int r) { return Pad(n.pitch, s, n.velocity, r); });
  const int bass = seq.AddTrack([](const Note& n, double s, int r) { return Bass(n.pitch, s, n.velocity, r, 0.25f); });
  const int arp = seq.AddTrack([](const Note& n, double s, int r) { return Pluck(n.pitch, s, n.velocity, r); });
  const int bell = seq.AddTrack([](const Note& n, double s, int r) { return Bell(n.pitch, s, n.velocity, r); });
  const int kick = seq.AddTrack([](const Note& n, double, int r) { return Kick(n.velocity, r); });
  const int snare = seq.AddTrack([](const Note& n, double, int r) { return Snare(n.velocity, r); });
  const int hat = seq.AddTrack([](const Note& n, double, int r) { return HiHat(n.velocity, false, r); });

  for (int b = 0; b < bars; ++b) {
    const double at = b * 4.0;
    const Chord& c = chords[static_cast<std::size_t>(b)];
    // Released a tenth of a beat before the next bar, so what overlaps the next chord is the pad's
    // release.
    for (int tone : c.tones) seq.Add(pad, Note{at, 3.9, static_cast<double>(tone), 0.8f});
    // Bass: root held, a push on the "and" of 2, the fifth on 4 leading on.
    seq.Add(bass, Note{at, 1.4, static_cast<double>(c.bass), 0.9f});
    seq.Add(bass, Note{at + 1.5, 1.0, static_cast<double>(c.bass), 0.7f});
    seq.Add(bass, Note{at + 2.5, 1.0, static_cast<double>(c.bass + 12), 0.6f});
    seq.Add(bass, Note{at + 3.5, 0.45, static_cast<double>(c.bass + 7), 0.65f});
    // Arpeggio up and down the chord an octave above the pad.
    const std::array<int, 8> order = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int i = 0; i < 8; ++i) {
      const int tone = c.tones[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] + 12;
      seq.Add(arp, Note{at + i * 0.5, 0.45, static_cast<double>(tone), i % 2 == 0 ? 0.8f : 0.55f});
    }
    // Eight half-beat steps fill the bar: kick on beats 0 and 2, snare on 1 and 3. An 'x' scales
    // the velocity by 0.8, so the kick plays at 0.72.
    seq.AddPattern(kick, "x...x...", 0.5, at, 0, 0.9f);
    seq.AddPattern(snare, "..o...o.", 0.5, at, 0, 0.55f);
    seq.AddPattern(hat, "oxoxoxox", 0.5, at, 0, 0.6f);
  }
  // A short snare lead-in on the last beat takes the ear back round to bar 1.
  seq.AddPattern(snare, "oxox", 0.25, 31.0, 0, 0.45f);
  // The tune of the second half.
  const std::vector<Note> tune = {
      {16, 1, 78, 0.8f}, {17, 1, 81, 0.8f}, {18, 1.5, 86, 0.9f}, {19.5, 0.5, 85, 0.7f},
      {20, 1.5, 83, 0.85f}, {21.5, 0.5, 81, 0.7f}, {22, 2, 78, 0.8f},
      {24, 1, 79, 0.8f}, {25, 1, 78, 0.75f}, {26, 1, 76, 0.75f}, {27, 1, 74, 0.75f},
      {28, 2, 76, 0.85f}, {30, 1, 73, 0.7f}, {31, 1, 69, 0.7f},
  };
  for (const auto& n : tune) seq.Add(bell, n);

  const std::size_t loop = seq.FrameAt(bars * 4.0);
  // 0.469 s at this tempo. The first repeat lands midway between two notes of the eighth-note
  // arpeggio instead of on one.
  const double eighth = seq.secondsPerBeat() * 0.75;  // dotted eighth
  // Each row is track, gain, reverb share. The kick sends nothing and the bass very little, which
  // keeps the low end from smearing in the room.
  return MixDown(
      {
          {seq.RenderTrack(pad), 0.32f, 0.5f},
          {seq.RenderTrack(bass), 0.55f, 0.05f},
          {WithEcho(seq.RenderTrack(arp), rate, eighth, 0.35f, 0.45f), 0.16f, 0.4f},
          {WithEcho(seq.RenderTrack(bell), rate, eighth, 0.3f, 0.3f), 0.3f, 0.6f},
          {seq.RenderTrack(kick), 0.55f, 0.0f},
          {seq.RenderTrack(snare), 0.3f, 0.4f},
          {seq.RenderTrack(hat), 0.12f, 0.1f},
      },
      loop, rate, 0.7f, 0.45f);
}

Buffer RaceMusic(int rate) {
  constexpr double bpm = 140;
  constexpr int bars = 16;
  Sequencer seq(bpm, rate);
  const std::array<Chord, bars> chords = {{
      {45, {57, 60, 64}},  // Am
      {41, {57, 60, 65}},  // F
      {48, {55, 60, 64}},  // C
      {43, {55, 59, 62}},  // G
      {45, {57, 60, 64}},  // Am
      {41, {57, 60, 65}},  // F
      {48, {55, 60, 64}},  // C
      {43, {55, 59, 62}},  // G
      {41, {57, 60, 65}},  // F
      {43, {55, 59, 62}},  // G
      {40, {55, 59, 64}},  // Em
      {45, {57, 60, 64}},  // Am
      {41, {57, 60, 65}},  // F
      {43, {55, 59, 62}},  // G
      {48, {55, 60, 64}},  // C
      {40, {56, 59, 64}},  // E (major: leads home to Am)
  }};
  const int bass = seq.AddTrack([](const Note& n, double s, int r) { return Bass(n.pitch, s, n.velocity, r, 0.7f); });
  const int stab = seq.AddTrack([](const Note& n, double s, int r) { return Stab(n.pitch, s, n.velocity, r); });
  const int pad = seq.AddTrack([](const Note& n, double s, int r) { return Pad(n.pitch, s, n.velocity, r); });
  const int arp = seq.AddTrack([](const Note& n, double s, int r) { return Pluck(n.pitch, s, n.velocity, r); });
  const int lead = seq.AddTrack([](const Note& n, double s, int r) { return Lead(n.pitch, s, n.velocity, r); });
  const int kick = seq.AddTrack([](const Note& n, double, int r) { return Kick(n.velocity, r); });
  const int snare = seq.AddTrack([](const Note& n, double, int r) { return Snare(n.velocity, r); });
  const int hat = seq.AddTrack([](const Note& n, double, int r) { return HiHat(n.velocity, false, r); });
  const int openHat = seq.AddTrack([](const Note& n, double, int r) { return HiHat(n.velocity, true, r); });
  const int crash = seq.AddTrack([](const Note& n, double, int r) { return Crash(n.velocity, r); });

  for (int b = 0; b < bars; ++b) {
    const double at = b * 4.0;
    const Chord& c = chords[static_cast<std::size_t>(b)];
    // Bar 8 is beat 32, where the second crash and the lead tune also start; those are literals,
    // so the three must move together.
    const bool partB = b >= 8;
    // Driving eighths with an octave pump on the off-beats.
    for (int i = 0; i < 8; ++i) {
      // Only the eighths at beats 1.5 and 3.5 jump up an octave: over Am, 45 becomes 57 there.
      const int note = c.bass + (i % 2 == 1 && (i == 3 || i == 7) ? 12 : 0);
      seq.Add(bass, Note{at + i * 0.5, 0.42, static_cast<double>(note), i % 2 == 0 ? 0.95f : 0.7f});
    }
    // Sixteen quarter-beat steps: part A hits the four off-beats, part B steps 0, 3, 6, 10 and 13
    // for a more syncopated push.
    seq.AddPattern(stab, partB ? "x..x..x...x..x.." : "..x...x...x...x.", 0.25, at, c.tones[0] - 12, 0.7f);
    if (partB) {
      for (int tone : c.tones) seq.Add(pad, Note{at, 3.9, static_cast<double>(tone), 0.6f});
    } else {
      const std::array<int, 8> order = {0, 1, 2, 1, 2, 0, 1, 2};
      for (int i = 0; i < 8; ++i)
        seq.Add(arp, Note{at + i * 0.5, 0.4,
                          static_cast<double>(c.tones[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] + 12),
                          i % 2 == 0 ? 0.75f : 0.5f});
    }
    seq.AddPattern(kick, "x...x...x...x...", 0.25, at, 0, 0.95f);
    // Every fourth bar adds two hits at beats 3.5 and 3.75 as a fill into the next phrase.
    seq.AddPattern(snare, b % 4 == 3 ? "....x.......x.xo" : "....x.......x...", 0.25, at, 0, 0.8f);
    seq.AddPattern(hat, "xoxoxoxoxoxoxoxo", 0.25, at, 0, 0.5f);
    if (partB) seq.AddPattern(openHat, "..o...o...o...o.", 0.25, at, 0, 0.45f);
  }
  seq.Add(crash, Note{0, 1, 0, 0.7f});
  seq.Add(crash, Note{32, 1, 0, 0.8f});
  const std::vector<Note> tune = {
      {32, 1, 81, 0.8f}, {33, 1, 84, 0.85f}, {34, 0.5, 81, 0.7f}, {34.5, 0.5, 79, 0.7f}, {35, 1, 77, 0.75f},
      {36, 1, 79, 0.8f}, {37, 1, 83, 0.85f}, {38, 1.5, 86, 0.9f}, {39.5, 0.5, 83, 0.7f},
      {40, 1, 83, 0.8f}, {41, 1, 79, 0.75f}, {42, 1, 76, 0.75f}, {43, 1, 79, 0.75f},
      {44, 3, 81, 0.85f}, {47, 1, 76, 0.7f},
      {48, 0.5, 77, 0.75f}, {48.5, 0.5, 81, 0.75f}, {49, 1, 84, 0.85f}, {50, 1, 81, 0.75f}, {51, 1, 84, 0.8f},
      {52, 1, 86, 0.9f}, {53, 1, 83, 0.8f}, {54, 1, 79, 0.75f}, {55, 1, 83, 0.8f},
      {56, 1, 84, 0.85f}, {57, 1, 79, 0.75f}, {58, 1, 76, 0.75f}, {59, 1, 79, 0.75f},
      {60, 2, 80, 0.85f}, {62, 1, 83, 0.8f}, {63, 1, 88, 0.9f},
  };
  for (const auto& n : tune) seq.Add(lead, n);

  // 64 beats at 60/140 s come to 604800 frames at 22050 Hz, about 27.43 s.
  const std::size_t loop = seq.FrameAt(bars * 4.0);
  const double delay = seq.secondsPerBeat() * 0.75;
  return MixDown(
      {
          {seq.RenderTrack(bass), 0.4f, 0.0f},
          {seq.RenderTrack(stab), 0.26f, 0.25f},
          {seq.RenderTrack(pad), 0.22f, 0.5f},
          {WithEcho(seq.RenderTrack(arp), rate, delay, 0.3f, 0.35f), 0.16f, 0.3f},
          {WithEcho(seq.RenderTrack(lead), rate, delay, 0.3f, 0.3f), 0.26f, 0.35f},
          {seq.RenderTrack(kick), 0.5f, 0.0f},
          {seq.RenderTrack(snare), 0.38f, 0.3f},
          {seq.RenderTrack(hat), 0.1f, 0.05f},
          {seq.RenderTrack(openHat), 0.1f, 0.1f},
          {seq.RenderTrack(crash), 0.14f, 0.2f},
      },
      loop, rate, 0.55f, 0.35f);
}

}  // namespace soundgen
