#pragma once
// The level file format (assets/levels/levelNN.json), version 1. Coordinates are metres, x to the right,
// y up; the track runs left to right.
//
// {
//   "format": "dirtline-level", "version": 1,
//   "number": 4, "name": "Dune Hopper", "theme": "desert" | "jungle" | "snow",
//   "track": [[x, y], ...],                      surface polyline, strictly increasing x, at least 2 points
//   "solids": [{"points": [[x, y], ...], "look": "ramp" | "rock" | "crate" | "log" | "ice"}],
//                                                 extra solid shapes (ramps, table-tops), closed polygons
//   "props": [{"kind": "cactus", "x": 1, "y": 2, "scale": 1}],   scenery, not solid
//   "coins": [[x, y], ...],
//   "start": [x, y],                              where the player's bike starts (the rivals start beside it)
//   "finishPoint": [x, y],                        what the race measures distances to
//   "finishArea": {"x": .., "y": .., "width": .., "height": ..},  crossing trigger (lower-left corner + size)
//   "finishCamera": [x, y],                       where the camera swings to at the finish
//   "tutorial": {"accelerate": true, "stuntHint": {"x": .., "y": .., "width": .., "height": ..}}  level 1
// }
//
// Unknown fields are ignored, so later versions can add to it; a file of a newer version is still read when
// its required fields are there.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/LevelTheme.hpp"
#include "platform/engine/Math.hpp"

namespace game {

struct LevelArea {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(engine::Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct LevelSolid {
  std::vector<engine::Vector2> points;
  std::string look = "ramp";
};

struct LevelProp {
  std::string kind;
  engine::Vector2 position;
  float scale = 1;
};

struct LevelFile {
  static constexpr int kVersion = 1;
  int version = kVersion;
  int number = 0;
  std::string name;
  LevelTheme theme = LevelTheme::desert;
  std::vector<engine::Vector2> track;
  std::vector<LevelSolid> solids;
  std::vector<LevelProp> props;
  std::vector<engine::Vector2> coins;
  engine::Vector2 start;
  engine::Vector2 finishPoint;
  LevelArea finishArea;
  engine::Vector2 finishCamera;
  bool tutorialAccelerate = false;
  std::optional<LevelArea> stuntHint;

  // Height of the track surface at x (linear between points; the end heights beyond the ends).
  float SurfaceY(float x) const;
  float length() const { return track.empty() ? 0 : track.back().x - track.front().x; }
};

// Parses and checks a level file. On failure returns nothing and `error` says what is wrong (without the
// file name; the caller names the file).
std::optional<LevelFile> ParseLevelFile(std::string_view text, std::string& error);

}  // namespace game
