#pragma once
// The compact, hand-edited description of a level that levelgen turns into assets/levels/levelNN.json.
// One command a line, '#' starts a comment. A header (level, name, theme, seed, speed, props, tutorial,
// start) is followed by the track features from left to right, ending with `finish`. README.md beside this
// file lists every command with its numbers and options.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// A fault in a description; the text names the line.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FeatureCommand {
  std::string kind;
  std::vector<double> args;                    // the positional numbers, in order
  std::string word;                            // the positional word of `prop` (its kind)
  std::map<std::string, std::string> options;  // name=value
  std::set<std::string> flags;                 // bare words such as `hint`
  int line = 0;

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  // A numeric option; throws DescriptionError when it is not a number.
  double Option(const std::string& name, double fallback) const;
  std::string Text(const std::string& name, const std::string& fallback) const;
};

struct LevelDescription {
  int number = 0;
  std::string name;
  std::string theme;         // desert, jungle or snow
  std::uint64_t seed = 1;    // scenery scatter
  double speed = 14;         // m/s at the lip for coin arcs over jumps, unless a feature says otherwise
  double propSpacing = 16;   // mean distance between scattered props; 0 = none
  bool tutorial = false;     // level 1: throttle hint
  double startX = 20;
  std::string source;        // where the description came from, written into the level file
  std::vector<FeatureCommand> features;
};

// Reads a description. Errors name the line: "line 12: unknown command \"hil\"".
std::optional<LevelDescription> ParseLevelDescription(std::string_view text, std::string& error);

}  // namespace levelgen
