#include "Catalog.hpp"

#include "Effects.hpp"
#include "Music.hpp"

namespace soundgen {

// Levels are set against each other: music and the engine sit under the effects, clicks and ticks are
// quieter than the sounds that matter (win, crash, GO).
const std::vector<Recipe>& Catalog() {
  static const std::vector<Recipe> recipes = {
      {"music_menu", MenuMusic, -5.0, true},
      {"music_race", RaceMusic, -5.0, true},
      {"ui_click", ButtonClick, -6.0, false},
      {"countdown_beep", CountdownBeep, -4.0, false},
      {"countdown_go", CountdownGo, -2.0, false},
      {"race_won", RaceWon, -1.5, false},
      {"race_lost", RaceLost, -2.0, false},
      {"bike_crash", BikeCrash, -1.5, false},
      {"coin", Coin, -4.0, false},
      {"engine_idle", EngineIdle, -5.0, true},
      {"engine_throttle", EngineThrottle, -6.0, true},
      {"boost_rev", BoostRev, -2.5, false},
      {"type_tick", TypeTick, -7.0, false},
      {"typing_loop", TypingLoop, -7.0, true},
      {"spin_tick", SpinTick, -7.0, false},
      {"reward_jingle", RewardJingle, -2.0, false},
      {"stunt_whoosh", StuntWhoosh, -3.0, false},
  };
  return recipes;
}

}  // namespace soundgen
