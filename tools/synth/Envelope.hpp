#pragma once
// Attack-decay-sustain-release loudness curve of a note, as a function of time so offline rendering can ask
// for any sample. The note is held for `gate` seconds, then released.
namespace synth {

struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;  // level while held, 0..1
  float release = 0.2f;

  float At(double t, double gate) const;
  // Time until silence for a note held `gate` seconds.
  double Length(double gate) const { return gate + release; }
};

}  // namespace synth
