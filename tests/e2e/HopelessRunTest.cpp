// Runs of the real binary that cannot do their job end by themselves with a failing exit status and a
// one-line reason, instead of riding forever or passing once --seconds runs out; and a full wallet stays
// full through a won race without losing its unlock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;

namespace {

namespace fs = std::filesystem;

// The last line the run printed on stderr.
std::string LastLine(const std::string& text) {
  // Trailing newlines go first, or the last line would come out empty: "a\nb\n" is trimmed to
  // "a\nb" and gives "b". Text without a newline inside is returned whole.
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  const auto newline = trimmed.rfind('\n');
  return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

// A copy of the shipped assets whose level files the test chooses, given to the binary as its asset root.
class HopelessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("hopeless");
    assets_ = fs::path(dir_) / "assets";
    // The tests delete and overwrite level files, so they work on a copy and leave the source
    // assets alone.
    fs::copy(DIRTLINE_SOURCE_ASSETS, assets_, fs::copy_options::recursive);
    // Copied into a string before setenv, which may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from an empty one, so TearDown can restore either.
    if (const char* old = std::getenv("DIRTLINE_ASSETS")) previous_ = old;
    setenv("DIRTLINE_ASSETS", assets_.c_str(), 1);
  }
  void TearDown() override {
    if (previous_)
      setenv("DIRTLINE_ASSETS", previous_->c_str(), 1);
    else
      unsetenv("DIRTLINE_ASSETS");
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  // Numbers below 10 are padded: 2 gives level02.json, 12 gives level12.json. fs::remove returns
  // false for a file that is not there, so a wrong number fails the test instead of leaving the
  // level in place.
  void RemoveLevel(int number) {
    ASSERT_TRUE(
        fs::remove(assets_ / "levels" / ((number < 10 ? "level0" : "level") + std::to_string(number) + ".json")));
  }
  // Every run of a test writes its report to the same path, so read Report() before the next call
  // replaces it.
  testsupport::RunResult Run(std::vector<std::string> options) {
    std::vector<std::string> args{"--headless", "--ads-fill", "0", "--data-dir", dir_ + "/data",       "--scene",
                                  "InGame",     "--report",   dir_ + "/report.json"};
    args.insert(args.end(), options.begin(), options.end());
    return RunDirtline(args);
  }
  nlohmann::json Report() const { return nlohmann::json::parse(ReadFile(dir_ + "/report.json")); }

  std::string dir_;
  fs::path assets_;
  std::optional<std::string> previous_;
};

TEST_F(HopelessRun, AnEmptyLevelsFolderEndsTheRunAtOnce) {
  // The levels folder itself stays; only its content goes.
  for (const auto& file : fs::directory_iterator(assets_ / "levels")) fs::remove(file.path());
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--seconds", "60"}, std::vector<std::string>{"--autoplay"}}) {
    SCOPED_TRACE(options.front());
    const auto r = Run(options);
    EXPECT_EQ(r.exitCode, 1);
    // The message names the resolved path, so the expected text is built from the canonical one;
    // the two would differ if the temporary folder were reached through a symbolic link.
    EXPECT_EQ(LastLine(r.err),
              "dirtline: no valid level file in " + (fs::canonical(assets_) / "levels").string() + "; nothing to ride");
    const nlohmann::json report = Report();
    EXPECT_EQ(report["frames"], 0) << "at once";
    EXPECT_EQ(report["log"]["exception"], 0);
  }
}

TEST_F(HopelessRun, ACareerThatReachesAMissingLevelStopsThere) {
  RemoveLevel(2);
  // Level 1 is still there, so the bot finishes it and fails only on moving to the next. The limit
  // of 200 s is far above the 60 checked below, which shows the run stopped by itself.
  const auto r = Run({"--autoplay", "--level", "1", "--seconds", "200"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(LastLine(r.err), "dirtline: autoplay gave up: level 2 cannot be ridden: its file is missing or damaged");
  EXPECT_NE(r.err.find("Level 2 cannot be ridden: its file is missing or damaged"), std::string::npos);
  const nlohmann::json report = Report();
  const auto& races = report["race"]["races"];
  // The refused level is listed as a second race that never started. The size check is fatal
  // because the lines below index both entries.
  ASSERT_EQ(races.size(), 2u) << races.dump();
  EXPECT_TRUE(races[0]["finished"].get<bool>());
  EXPECT_EQ(races[1]["level"], 2);
  EXPECT_FALSE(races[1]["started"].get<bool>()) << "no other level ridden in its place";
  EXPECT_LT(report["simulatedSeconds"].get<double>(), 60.0);
  EXPECT_NE(ReadFile(dir_ + "/data/dirtline.log").find("autoplay gave up"), std::string::npos);
}

TEST_F(HopelessRun, TheLevelAfterAMissingOneIsRiddenUnderItsOwnNumber) {
  RemoveLevel(2);
  const auto r = Run({"--autoplay", "--level", "4", "--seconds", "90"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = Report();
  const auto& race = report["race"]["races"][0];
  EXPECT_EQ(race["level"], 4);
  EXPECT_TRUE(race["finished"].get<bool>()) << race.dump();
  EXPECT_EQ(race["unlockedLevels"]["after"], 5);
  // The index comes from the level's number, not from its place among the files: with level 2
  // gone, level 4 is the third file, yet its index stays 3.
  EXPECT_NE(r.err.find("[SetLevelsAndBikes] levelNumber=4, levelIndex=3,"), std::string::npos);
}

// A wall no bike gets over, a few metres after the start.
TEST_F(HopelessRun, TheBotGivesUpAfterAMinuteWithoutHeadway) {
  // The track climbs from height 0 to 80 between x 40 and 40.3, 20 units past the start, and the
  // finish lies on top. In this JSON notation a list of pairs that each begin with a string
  // becomes an object, while the number pairs of the track stay arrays.
  const nlohmann::json wall = {{"format", "dirtline-level"},
                               {"version", 1},
                               {"number", 2},
                               {"name", "Wall"},
                               {"theme", "jungle"},
                               {"track", {{0, 0}, {40, 0}, {40.3, 80}, {260, 80}}},
                               {"start", {20, 0.7}},
                               {"finishPoint", {200, 80}},
                               {"finishArea", {{"x", 199}, {"y", 79.5}, {"width", 2}, {"height", 8}}}};
  testsupport::WriteFile((assets_ / "levels").string(), "level02.json", wall.dump());
  const auto r = Run({"--autoplay", "--level", "2", "--seconds", "500"});
  EXPECT_EQ(r.exitCode, 1);
  // rfind with position 0 matches only at the very start, so this is a prefix test; the text after
  // the bracket may vary.
  EXPECT_EQ(LastLine(r.err).rfind("dirtline: autoplay gave up: no headway on level 2 for 60 s (", 0), 0u) << r.err;
  const nlohmann::json report = Report();
  // The minute without headway sets the lower bound, and 15 s are left for the ride up to the
  // wall. Both lie far below the limit of 500 s, so the time limit cannot be what ended the run.
  EXPECT_LT(report["simulatedSeconds"].get<double>(), 75.0);
  EXPECT_GE(report["simulatedSeconds"].get<double>(), 60.0);
  EXPECT_EQ(report["race"]["gaveUp"].get<std::string>().rfind("no headway on level 2", 0), 0u);
  EXPECT_FALSE(report["race"]["finished"].get<bool>());
}

// The checked build stopped the game on this payout before the store was saved, losing the unlock; a
// release build wrapped the wallet to about -2.1 billion.
TEST_F(HopelessRun, AFullWalletStaysFullThroughAWonRaceAndTheNextLevelUnlocks) {
  // The number is INT_MAX, so a payout of even one coin would overflow the wallet. The wait gives
  // the race time to finish and pay out before the script ends.
  const std::string script = testsupport::WriteFile(dir_, "full.txt", "set-pref totalCoins int 2147483647\nwait 50\n");
  const auto r = Run({"--autoplay", "--level", "2", "--script", script});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json report = Report();
  const auto& race = report["race"]["races"][0];
  ASSERT_TRUE(race["finished"].get<bool>()) << race.dump();
  // The rank is checked so that equal coins before and after mean a capped payout and not a lost
  // race.
  EXPECT_EQ(race["myRank"], 1);
  EXPECT_EQ(race["coins"]["before"], INT_MAX);
  EXPECT_EQ(race["coins"]["after"], INT_MAX);
  EXPECT_EQ(report["prefs"]["totalCoins"]["value"], INT_MAX);
  // Winning level 2 unlocks level 3; reading it from the saved preferences shows that the payout
  // did not cut the saving short.
  EXPECT_EQ(report["prefs"]["levelUnlocked_twoPlayers"]["value"], 3);
  EXPECT_EQ(report["log"]["exception"], 0);
}

}  // namespace
