#pragma once
// Writes a generated level as the game's level file: pretty-printed, keys in a fixed order, one point a
// line and numbers rounded to millimetres, so the same description always gives the same bytes and a
// reshaped level shows as a readable diff.
#include <string>

#include "LevelGenerator.hpp"

namespace levelgen {

std::string LevelJson(const GeneratedLevel& level);

}  // namespace levelgen
