/*
 * Turns a folder of JSON files into a list of levels sorted by number. Load sends each listed file
 * through ParseOnce, logs and skips the ones that give no level or repeat a number, then sorts
 * what is left. Find is a binary search, so it depends on that sort. The parse cache is shared by
 * all libraries in the process and guarded by a mutex; levels_ belongs to one library and has no
 * lock.
 */
#include "scenes/LevelLibrary.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {
namespace {

struct ParsedFile {
  std::optional<LevelFile> level;
  bool read = false;
  std::string problem;  // why a file that was read gave no level
};

ParsedFile Parse(const std::string& file) {
  ParsedFile parsed;
  if (std::optional<std::string> text = engine::Resources::LoadText(file)) {
    parsed.read = true;
    parsed.level = ParseLevelFile(*text, parsed.problem);
  }
  return parsed;
}

// Every scene build loads the whole library; a file is parsed again only once it changed on disk.
ParsedFile ParseOnce(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::pair<engine::Resources::FileStamp, ParsedFile>> cache;
  // The stamp is taken before the file is read. If the file changes in between, the result is
  // stored under the older stamp, which no longer matches on the next call, so the file is parsed
  // again.
  const std::optional<engine::Resources::FileStamp> stamp = engine::Resources::Stamp(file);
  // Without a stamp there is nothing to compare later, so the result is not cached.
  if (!stamp) return Parse(file);
  {
    // The lock covers only the lookup and the copy of the result, not the parsing. Two threads may
    // therefore parse the same file at once, and the later one replaces the entry. Failed parses
    // are cached too, with their problem text, so Load can log them again.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(stamp->file); it != cache.end() && it->second.first == *stamp) return it->second.second;
  }
  ParsedFile parsed = Parse(file);
  std::lock_guard lock(mutex);
  cache.insert_or_assign(stamp->file, std::pair{*stamp, parsed});
  return parsed;
}

}  // namespace

int LevelLibrary::Load(std::string_view folder) {
  levels_.clear();
  std::map<int, std::string> owners;  // level number -> file that defined it
  for (const std::string& file : engine::Resources::ListFolder(folder, {".json"})) {
    ParsedFile parsed = ParseOnce(file);
    if (!parsed.level) {
      if (!parsed.read)
        engine::Log::Error("Level file {} rejected: it cannot be read", file);
      else
        engine::Log::Error("Level file {} rejected: {}", file, parsed.problem);
      continue;
    }
    std::optional<LevelFile>& level = parsed.level;
    // emplace leaves an existing entry alone, so on a duplicate `owner` still names the file that
    // was kept.
    auto [owner, fresh] = owners.emplace(level->number, file);
    if (!fresh) {
      engine::Log::Error("Level file {} rejected: level {} is already defined by {}", file, level->number,
                         owner->second);
      continue;
    }
    // The move empties only this call's copy; the cached level stays whole for the next Load.
    levels_.push_back(std::move(*level));
  }
  std::stable_sort(levels_.begin(), levels_.end(),
                   [](const LevelFile& a, const LevelFile& b) { return a.number < b.number; });

  if (levels_.empty()) {
    engine::Log::Error("No valid level file in {}", folder);
    return 0;
  }
  // Missing numbers are allowed (a level may be withdrawn) but worth knowing about.
  int expected = 1;
  // With levels 1, 2 and 5, `expected` is 3 on reaching 5, so levels 3 to 4 are reported missing.
  for (const LevelFile& level : levels_) {
    if (level.number > expected) {
      if (level.number - 1 == expected)
        engine::Log::Warning("Level numbers have a gap: level {} is missing", expected);
      else
        engine::Log::Warning("Level numbers have a gap: levels {} to {} are missing", expected, level.number - 1);
    }
    expected = level.number + 1;
  }
  engine::Log::Info("Loaded {} levels from {}", levels_.size(), folder);
  return Count();
}

// The pointer leads into levels_, so the next Load makes it invalid.
const LevelFile* LevelLibrary::Find(int number) const {
  auto it = std::lower_bound(levels_.begin(), levels_.end(), number,
                             [](const LevelFile& level, int n) { return level.number < n; });
  return it != levels_.end() && it->number == number ? &*it : nullptr;
}

}  // namespace game
