// Which folder may include which, read from the sources themselves: the engine knows nothing of the game, the
// art knows only the engine, subsystems meet only in their .cpp files, only the entry point and the scene
// registry reach the scene builders, only the platform layer touches the libraries, and no two headers include
// each other (directly or round a loop).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string target;  // as written between the quotes or angle brackets
  bool quoted = false;
  int line = 0;
};

struct Source {
  std::string path;  // relative to src/, with forward slashes
  std::vector<Include> includes;
  bool header() const { return path.ends_with(".hpp"); }
  std::string folder() const { return path.substr(0, path.find('/')); }
};

std::vector<Source> ReadTree() {
  std::vector<Source> sources;
  const fs::path root = DIRTLINE_SOURCE_TREE;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    Source source{fs::relative(entry.path(), root).generic_string(), {}};
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include)) source.includes.push_back({m[2], m[1] == "\"", n});
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

const std::vector<Source>& Tree() {
  static const std::vector<Source> tree = ReadTree();
  return tree;
}

const std::set<std::string> kSubsystems{"race",    "career",   "menu", "ads",   "promo",
                                        "profile", "language", "ui",   "screen"};

std::string FolderOf(const std::string& target) { return target.substr(0, target.find('/')); }

std::string Where(const Source& s, const Include& i) { return s.path + ":" + std::to_string(i.line) + " " + i.target; }

TEST(IncludeLayout, EachFolderIncludesOnlyWhatItMay) {
  ASSERT_GT(Tree().size(), 100u) << "the sources were not found under " << DIRTLINE_SOURCE_TREE;
  const std::vector<std::string> libraries{"SDL", "box2d/", "sqlite3", "curl/", "pugixml"};
  for (const Source& s : Tree()) {
    const std::string from = s.folder();
    for (const Include& i : s.includes) {
      if (!i.quoted) {
        if (from == "platform") continue;
        for (const std::string& library : libraries)
          EXPECT_FALSE(i.target.starts_with(library)) << "a library outside the platform layer: " << Where(s, i);
        continue;
      }
      const std::string to = FolderOf(i.target);
      if (from == "platform") {
        EXPECT_EQ(to, "platform") << "the platform layer includes the game: " << Where(s, i);
      } else if (from == "art") {
        EXPECT_TRUE(to == "art" || i.target.starts_with("platform/engine/"))
            << "art beyond the engine: " << Where(s, i);
      } else if (kSubsystems.count(from)) {
        EXPECT_TRUE(to == "platform" || kSubsystems.count(to)) << "a subsystem includes " << to << ": " << Where(s, i);
        if (s.header()) {
          EXPECT_TRUE(to == "platform" || to == from) << "a subsystem header includes another: " << Where(s, i);
        }
      }
      if (to == "scenes") {
        EXPECT_TRUE(from == "scenes" || s.path == "main.cpp")
            << "only the entry point reaches the builders: " << Where(s, i);
      }
    }
  }
}

TEST(IncludeLayout, NoHeadersIncludeEachOther) {
  std::map<std::string, std::vector<std::string>> edges;
  for (const Source& s : Tree())
    if (s.header())
      for (const Include& i : s.includes)
        if (i.quoted && i.target.ends_with(".hpp")) edges[s.path].push_back(i.target);
  // Depth-first search; a header met again while still on the path closes a loop.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> loops;
  std::function<void(const std::string&)> visit = [&](const std::string& header) {
    state[header] = 1;
    path.push_back(header);
    for (const std::string& next : edges[header]) {
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) loop += *it + " -> ";
        loops.push_back(loop + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[header] = 2;
  };
  for (const auto& [header, _] : edges)
    if (state[header] == 0) visit(header);
  EXPECT_TRUE(loops.empty()) << loops.front();
}

}  // namespace
