#pragma once
// The race part of the level checker: a rider on a level, alone or in a field of computer riders, in a
// headless engine on a manual clock, one physics step per frame as fast as the machine goes. The rider is the
// player's bike under a scripted rider (full throttle, levelling the bike in the air with the lean keys), the
// player's bike under the autoplay bot, the player's bike under a skilled scripted rider (throttle, a touch
// of forward lean on the ground, boosts below top speed, the stunt button on long jumps with the bike
// levelled for the landing, rear wheel first), or a computer rider of a strength.
// The race ends at the rider's finish (or a little later, until a rival finishes, for the time gap), after
// the time limit, or when the bike has made no headway for so long that it is stuck for good.
//
// The engine keeps its time, input and physics settings in globals: run one race at a time per process.
#include <optional>
#include <string>

#include "race/BikeEnums.hpp"
#include "scenes/LevelFile.hpp"

namespace levelcheck {

enum class Rider { throttle, easy, medium, hard, extrahard, autoplay, skilled };

const char* RiderName(Rider rider);
std::optional<Rider> RiderNamed(const std::string& name);

// Who rides with the rider: nobody, or the computer riders the race of that size sets up (two racers: the
// first rival template at the strength of the level; four and six: the first three or five templates at
// their own strengths).
enum class Field { alone, two, four, six };

const char* FieldName(Field field);
int RacersIn(Field field);

struct RaceResult {
  bool finished = false;
  bool stuck = false;   // no headway for RaceCheck::kStuckSeconds
  float raceTime = 0;   // race seconds from the start until the finish or the end of the race
  float distance = 0;   // furthest x reached, from the start
  float length = 0;     // start to finish point
  float worstTilt = 0;  // degrees from upright
  int racers = 1;       // the rider and the computer riders
  int place = 1;        // 1 = first; rivals finished before the rider are ahead, the rest behind
  // Race seconds behind the fastest rival (negative: ahead of the first rival to finish after the rider);
  // empty when no rival finished while the race was ridden.
  std::optional<float> gap;
  int coins = 0;  // coins the rider's bike picked up
};

class RaceCheck {
 public:
  static constexpr float kStep = 0.02f;          // the game's physics step
  static constexpr float kTimeLimit = 180.0f;    // race seconds
  static constexpr float kStuckSeconds = 25.0f;  // longer than any stuck recovery of a computer rider
  static constexpr float kHeadway = 1.0f;        // metres that count as moving on
  static constexpr float kGapSeconds = 30.0f;    // how long a winner's race goes on for a rival to finish

  // Rides `level` alone with `rider` on the garage bike `bike` (from 0; the computer riders take the first
  // rival template's bike and get the strength of `rider`; the bots ride garage bike `bike`).
  static RaceResult Ride(const game::LevelFile& level, Rider rider, int bike = 0, float timeLimit = kTimeLimit);
  // The same in a field of computer riders. A race whose winner is known ends there when `untilSettled`
  // (no gap then), otherwise it goes on for up to kGapSeconds for the gap.
  static RaceResult Race(const game::LevelFile& level, Rider rider, int bike, Field field, bool untilSettled = false,
                         float timeLimit = kTimeLimit);
};

}  // namespace levelcheck
