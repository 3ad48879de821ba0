#pragma once
// Every level of the game, read from the level files in the asset folder (levels/*.json) and kept in the
// order of their numbers. A file that cannot be read or parsed is left out with a log line naming it and
// the problem; the game goes on with the others.
#include <string_view>
#include <vector>

#include "scenes/LevelFile.hpp"

namespace game {

class LevelLibrary {
 public:
  static constexpr std::string_view kFolder = "levels";

  // Replaces what was loaded by the valid level files of `folder` (relative to the asset root); returns how
  // many were kept. Of two files with the same number the first by file name is kept.
  int Load(std::string_view folder = kFolder);

  // The level with this number; nullptr when there is none.
  const LevelFile* Find(int number) const;
  const std::vector<LevelFile>& levels() const { return levels_; }
  int Count() const { return static_cast<int>(levels_.size()); }

 private:
  std::vector<LevelFile> levels_;
};

}  // namespace game
