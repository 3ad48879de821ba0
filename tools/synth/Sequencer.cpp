/*
 * Stores notes per track in beats and turns them into samples only when a track is rendered, by
 * calling its instrument for each note and summing the results. Unknown track numbers throw
 * std::out_of_range.
 */
#include "synth/Sequencer.hpp"

#include <cmath>
#include <stdexcept>

namespace synth {

// A tempo of zero or less falls back to 120, keeping the division in secondsPerBeat valid.
Sequencer::Sequencer(double bpm, int rate) : bpm_(bpm > 0 ? bpm : 120.0), rate_(rate) {}

// Rounds from beat 0 each time, so errors do not build up over a piece; negative beats land on
// frame 0.
std::size_t Sequencer::FrameAt(double beat) const {
  return beat <= 0 ? 0 : static_cast<std::size_t>(std::llround(beat * secondsPerBeat() * rate_));
}

int Sequencer::AddTrack(Instrument instrument) {
  tracks_.push_back(Track{std::move(instrument), {}});
  return static_cast<int>(tracks_.size()) - 1;
}

void Sequencer::Add(int track, Note note) { tracks_.at(static_cast<std::size_t>(track)).notes.push_back(note); }

void Sequencer::AddPattern(int track, std::string_view steps, double stepBeats, double startBeat, double pitch,
                           float velocity) {
  auto& notes = tracks_.at(static_cast<std::size_t>(track)).notes;
  bool holding = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const char c = steps[i];
    const double at = startBeat + static_cast<double>(i) * stepBeats;
    float level = 0;
    if (c == 'X')
      level = 1.0f;
    else if (c == 'x')
      level = 0.8f;
    else if (c == 'o')
      level = 0.5f;
    if (level > 0) {
      notes.push_back(Note{at, stepBeats, pitch, level * velocity});
      holding = true;
    } else if (c == '-' && holding) {
      // "x--" at 0.25 beats per step makes one note of 0.75; a '-' after a rest adds nothing.
      notes.back().length += stepBeats;
    } else {
      holding = false;
    }
  }
}

SoundSynth::Buffer Sequencer::RenderTrack(int track) const {
  const Track& t = tracks_.at(static_cast<std::size_t>(track));
  SoundSynth::Buffer out;
  for (const Note& note : t.notes) {
    const auto rendered = t.instrument(note, note.length * secondsPerBeat(), rate_);
    SoundSynth::MixInto(out, rendered, FrameAt(note.start));
  }
  return out;
}

}  // namespace synth
