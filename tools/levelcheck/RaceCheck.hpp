#pragma once
// The race part of the level checker: one rider alone on a level, in a headless engine on a manual clock,
// one physics step per frame as fast as the machine goes. The rider is the player's bike under a scripted
// rider (full throttle, levelling the bike in the air with the lean keys), the player's bike under the
// autoplay bot, or a computer rider of a strength.
// The race ends at the finish, after the time limit, or when the bike has made no headway for so long that
// it is stuck for good.
//
// The engine keeps its time, input and physics settings in globals: run one race at a time per process.
#include <optional>
#include <string>

#include "race/BikeEnums.hpp"
#include "scenes/LevelFile.hpp"

namespace levelcheck {

enum class Rider { throttle, easy, medium, hard, extrahard, autoplay };

const char* RiderName(Rider rider);
std::optional<Rider> RiderNamed(const std::string& name);

struct RaceResult {
  bool finished = false;
  bool stuck = false;       // no headway for RaceCheck::kStuckSeconds
  float raceTime = 0;       // seconds from the start until the finish or the end of the race
  float distance = 0;       // furthest x reached, from the start
  float length = 0;         // start to finish point
  float worstTilt = 0;      // degrees from upright
};

class RaceCheck {
 public:
  static constexpr float kStep = 0.02f;          // the game's physics step
  static constexpr float kTimeLimit = 180.0f;    // race seconds
  static constexpr float kStuckSeconds = 25.0f;  // longer than any stuck recovery of a computer rider
  static constexpr float kHeadway = 1.0f;        // metres that count as moving on

  // Rides `level` with `rider` on the garage bike `bike` (from 0; the computer riders take the first rival
  // template's bike and get the strength of `rider`; the autoplay bot rides garage bike `bike`).
  static RaceResult Ride(const game::LevelFile& level, Rider rider, int bike = 0, float timeLimit = kTimeLimit);
};

}  // namespace levelcheck
