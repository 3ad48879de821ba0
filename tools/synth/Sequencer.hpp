#pragma once
// Notes on a beat grid, rendered by instruments into per-track buffers. Patterns are written as step
// strings: 'X' accent, 'x' normal, 'o' soft, '-' holds the previous note one more step, anything else rests.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "synth/SoundSynth.hpp"

namespace synth {

class Sequencer {
 public:
  struct Note {
    double start = 0;   // beats
    double length = 1;  // beats
    double pitch = 60;  // MIDI note number (fractions allowed)
    float velocity = 1;
  };
  // Renders one note held for `seconds` into a buffer that may run on past it (release, ring).
  using Instrument = std::function<SoundSynth::Buffer(const Note& note, double seconds, int rate)>;

  Sequencer(double bpm, int rate);
  double secondsPerBeat() const { return 60.0 / bpm_; }
  std::size_t FrameAt(double beat) const;
  int rate() const { return rate_; }

  int AddTrack(Instrument instrument);
  void Add(int track, Note note);
  void AddPattern(int track, std::string_view steps, double stepBeats, double startBeat, double pitch,
                  float velocity = 1);
  // Every note of the track mixed at its place; the buffer runs on past the last note by its tail.
  SoundSynth::Buffer RenderTrack(int track) const;

 private:
  struct Track {
    Instrument instrument;
    std::vector<Note> notes;
  };
  double bpm_;
  int rate_;
  std::vector<Track> tracks_;
};

}  // namespace synth
