#pragma once
// The game's sound effects and the two engine loops.
#include "Instruments.hpp"

namespace soundgen {

Buffer ButtonClick(int rate);
Buffer CountdownBeep(int rate);
Buffer CountdownGo(int rate);
Buffer RaceWon(int rate);
Buffer RaceLost(int rate);
Buffer BikeCrash(int rate);
Buffer Coin(int rate);
Buffer RewardJingle(int rate);
Buffer StuntWhoosh(int rate);
Buffer TypeTick(int rate);
Buffer TypingLoop(int rate);
Buffer SpinTick(int rate);

// Loops of a single-cylinder engine, exactly `seconds` long with a whole number of firings, so they loop
// seamlessly at any pitch.
Buffer EngineIdle(int rate);
Buffer EngineThrottle(int rate);
Buffer BoostRev(int rate);

}  // namespace soundgen
