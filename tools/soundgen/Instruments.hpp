#pragma once
// The voices the game's music and jingles are played with. Each renders one note into a mono buffer that
// runs on past the held time by its release.
#include "synth/SoundSynth.hpp"

namespace soundgen {

using Buffer = synth::SoundSynth::Buffer;

Buffer Kick(float velocity, int rate);
Buffer Snare(float velocity, int rate);
Buffer HiHat(float velocity, bool open, int rate);
Buffer Crash(float velocity, int rate);
Buffer Tom(double pitch, float velocity, int rate);

Buffer Bass(double pitch, double seconds, float velocity, int rate, float brightness = 0.5f);
Buffer Pad(double pitch, double seconds, float velocity, int rate);
Buffer Pluck(double pitch, double seconds, float velocity, int rate);
Buffer Bell(double pitch, double seconds, float velocity, int rate);
Buffer Brass(double pitch, double seconds, float velocity, int rate);
Buffer Lead(double pitch, double seconds, float velocity, int rate);
Buffer Stab(double pitch, double seconds, float velocity, int rate);

}  // namespace soundgen
