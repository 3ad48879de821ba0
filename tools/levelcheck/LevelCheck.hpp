#pragma once
// The static checks of the level checker: what every level file of the game must be, read from its text
// (format fields the game's parser tolerates missing), from the parsed level (start, finish, coins, theme)
// and from the level object the race builds of it (finish line, finish camera, celebration). Each check that
// fails adds one line saying what and where; an empty list means the level passes.
#include <string>
#include <string_view>
#include <vector>

#include "scenes/LevelFile.hpp"

namespace levelcheck {

class LevelCheck {
 public:
  // A coin must lie at least this far above the ground under it, and no higher above the track behind it
  // than a bike launched at kLaunchSpeed straight up could climb.
  static constexpr float kCoinClearance = 0.5f;
  static constexpr float kLaunchSpeed = 22.0f;
  static constexpr float kGravity = 9.81f;
  static constexpr float kCoinReach = 80.0f;   // metres of track behind a coin where its take-off may lie
  static constexpr float kMinRace = 100.0f;    // start to finish point
  static constexpr float kRunOut = 40.0f;      // flat track beyond the finish area

  // The theme level n must have: snow on multiples of 3, otherwise desert and jungle by turns.
  static game::LevelTheme ThemeOf(int number);

  // The document itself: "format" and "version" as the game writes them, and the game's parser accepts it.
  static std::vector<std::string> CheckText(std::string_view text);
  // One parsed level on its own.
  static std::vector<std::string> CheckLevel(const game::LevelFile& level);
  // The level object the race scene builds: a finish line trigger, finish point, finish camera marker and
  // celebration effects (and the stunt-hint trigger where the file has one).
  static std::vector<std::string> CheckBuilt(const game::LevelFile& level);
  // The set: numbered 1..n without gaps, level 1 the tutorial and no other, lengths growing, and a declined
  // snow level (ridden on the next level's scenery, the last level when there is none) never snow.
  static std::vector<std::string> CheckSet(const std::vector<game::LevelFile>& levels);
};

}  // namespace levelcheck
