// levelgen: writes assets/levels/levelNN.json from the descriptions in tools/levelgen/levels/.
//   levelgen                 regenerate every level
//   levelgen --check         exit 1 if a shipped level file differs from its description
//   levelgen FILE... --out DIR
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "LevelDescription.hpp"
#include "LevelGenerator.hpp"
#include "LevelWriter.hpp"
#include "scenes/LevelFile.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, because --check compares them exactly with the generated
// text. A file that cannot be opened gives nullopt, which stays distinct from an empty one.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The map puts the kinds in alphabetical order whatever their order on the track. The track length
// is the last x minus the first, so the level must have at least one track point.
std::string Summary(const levelgen::GeneratedLevel& level) {
  std::map<std::string, int> kinds;
  for (const auto& f : level.features)
    if (f.kind != "flat" && f.kind != "finish") ++kinds[f.kind];
  std::string features;
  for (auto& [kind, n] : kinds) features += fmt::format("{}{} {}", features.empty() ? "" : ", ", n, kind);
  return fmt::format("level {:2}  {:6}  {:<16} race {:4.0f} m, track {:4.0f} m, {:2} coins, {:2} props; {}",
                     level.number, level.theme, level.name, level.raceDistance(),
                     level.track.back().x - level.track.front().x, level.coins.size(), level.props.size(), features);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the game's level files from their descriptions"};
  std::vector<std::string> files;
  std::string outDir = LEVELGEN_OUTPUT_DIR;
  bool check = false, quiet = false;
  app.add_option("descriptions", files, "description files (default: every .txt in " LEVELGEN_DESCRIPTIONS_DIR ")");
  app.add_option("--out", outDir, "folder for the level files")->capture_default_str();
  app.add_flag("--check", check, "write nothing; fail if a level file is not what its description gives");
  app.add_flag("-q,--quiet", quiet, "print only problems");
  CLI11_PARSE(app, argc, argv);

  const fs::path defaultFolder = LEVELGEN_DESCRIPTIONS_DIR;
  if (files.empty()) {
    // With an error code the iterator does not throw for a missing folder but starts at its end,
    // so files stays empty and the message below covers that case too.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(defaultFolder, error))
      if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting settles which of two files with the same level
    // number counts as the first.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
      std::cerr << "levelgen: no descriptions in " << defaultFolder.string() << "\n";
      return 1;
    }
  }

  int problems = 0;
  std::map<int, std::string> numbers;
  for (const std::string& file : files) {
    auto text = ReadFile(file);
    if (!text) {
      std::cerr << file << ": cannot be read\n";
      ++problems;
      continue;
    }
    std::string error;
    auto description = levelgen::ParseLevelDescription(*text, error);
    // Stays empty if parsing or generating fails, so the single test below reports whichever step
    // filled in error.
    std::optional<levelgen::GeneratedLevel> level;
    if (description) {
      fs::path path(file);
      std::error_code ec;
      // A bare file name has an empty parent path, so the current folder stands in for it. If the
      // folders cannot be compared the result is false, and only the file name is recorded as the
      // source.
      bool shipped = fs::equivalent(path.parent_path().empty() ? fs::path(".") : path.parent_path(), defaultFolder, ec);
      description->source = shipped ? "tools/levelgen/levels/" + path.filename().string() : path.filename().string();
      level = levelgen::LevelGenerator::Generate(*description, error);
    }
    if (!level) {
      std::cerr << file << ": " << error << "\n";
      ++problems;
      continue;
    }
    // emplace leaves an existing entry alone: the first file keeps the number, and a later one is
    // reported and never written over it.
    if (auto [it, fresh] = numbers.emplace(level->number, file); !fresh) {
      std::cerr << file << ": level " << level->number << " is also described by " << it->second << "\n";
      ++problems;
      continue;
    }
    std::string json = levelgen::LevelJson(*level);
    // Runs the game's own parser before anything is compared or written, so a rejected level
    // leaves the existing file untouched.
    if (!game::ParseLevelFile(json, error)) {
      std::cerr << file << ": the game would reject the result: " << error << "\n";
      ++problems;
      continue;
    }
    fs::path target = fs::path(outDir) / fmt::format("level{:02}.json", level->number);
    if (check) {
      // A missing level file reads as nullopt, which never equals the text, so it counts as a
      // difference.
      if (ReadFile(target) != json) {
        std::cerr << target.string() << " is not what " << file << " gives; run levelgen\n";
        ++problems;
      }
    } else {
      std::error_code ec;
      // The error code is not looked at here: without the folder the stream fails to open, and the
      // test after the write reports that.
      fs::create_directories(outDir, ec);
      std::ofstream out(target, std::ios::binary);
      out << json;
      if (!out) {
        std::cerr << target.string() << ": cannot be written\n";
        ++problems;
        continue;
      }
    }
    if (!quiet) std::cout << Summary(*level) << "\n";
  }
  return problems == 0 ? 0 : 1;
}
