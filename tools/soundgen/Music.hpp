#pragma once
// The two music loops. Each is an exact number of bars, with every tail (reverb, echoes, ringing notes)
// folded back onto its start, so it loops without a seam.
#include "Instruments.hpp"

namespace soundgen {

// Menu: relaxed, D major, 96 BPM, 8 bars (20 s).
Buffer MenuMusic(int rate);
// Race: driving, A minor, 140 BPM, 16 bars (27.4 s).
Buffer RaceMusic(int rate);

}  // namespace soundgen
