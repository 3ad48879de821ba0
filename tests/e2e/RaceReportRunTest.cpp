// The run report's race section through the real binary, with and without the --autoplay rider: every run
// that enters the race scene says which race it was and how far it got.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;

namespace {

class RaceReportRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("racereport"); }
  nlohmann::json Run(std::vector<std::string> options) {
    std::vector<std::string> args{"--headless", "--ads-fill", "0", "--data-dir", dir_ + "/data",       "--scene",
                                  "InGame",     "--report",   dir_ + "/report.json"};
    args.insert(args.end(), options.begin(), options.end());
    auto r = RunDirtline(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(ReadFile(dir_ + "/report.json"));
  }
  std::string dir_;
};

TEST_F(RaceReportRun, TellsTheRaceWithOrWithoutTheBot) {
  struct Case {
    std::vector<std::string> options;
    int level;
    int racers;
    int bike;  // counted from 0
    bool autoplay;
    bool started;
  };
  const std::vector<Case> cases = {
      {{"--level", "2", "--seconds", "3"}, 2, 2, 0, false, false},  // still counting down
      {{"--level", "4", "--racers", "4", "--bike", "2", "--seconds", "8"}, 4, 4, 1, false, true},
      {{"--level", "2", "--seconds", "3", "--autoplay"}, 2, 2, 0, true, false},
  };
  for (const Case& c : cases) {
    const nlohmann::json report = Run(c.options);
    ASSERT_TRUE(report.contains("race")) << report.dump();
    const auto& race = report["race"];
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["autoplay"], c.autoplay);
    EXPECT_EQ(race["level"], c.level);
    EXPECT_EQ(race["racers"], c.racers);
    EXPECT_EQ(race["bike"], c.bike);
    EXPECT_EQ(race["cameFromMenu"], false);
    EXPECT_EQ(race["started"], c.started);
    EXPECT_EQ(race["ended"], false);
    EXPECT_EQ(race["playerFinished"], false);
    EXPECT_EQ(race["finished"], false);
    EXPECT_TRUE(race["myRank"].is_null());
    EXPECT_TRUE(race["finishOrder"].is_array());
    EXPECT_TRUE(race["finishOrder"].empty());
    ASSERT_EQ(race["races"].size(), 1u);
    EXPECT_EQ(race["races"][0]["level"], c.level);
    EXPECT_EQ(report["log"]["exception"], 0);
  }
}

// Without the bot nobody rides, but the rivals do: once one of them has crossed, the race has ended for
// the report while the player is still at the start.
TEST_F(RaceReportRun, ARaceTheRivalsFinishEndsWithoutThePlayer) {
  const nlohmann::json report = Run({"--level", "2", "--seconds", "75"});
  const auto& race = report["race"];
  SCOPED_TRACE(race.dump());
  EXPECT_TRUE(race["started"].get<bool>());
  EXPECT_TRUE(race["ended"].get<bool>());
  EXPECT_FALSE(race["playerFinished"].get<bool>());
  EXPECT_TRUE(race["myRank"].is_null());
  ASSERT_GE(race["finishOrder"].size(), 1u);
  EXPECT_FALSE(race["finishOrder"][0]["player"].get<bool>());
  EXPECT_GT(race["finishOrder"][0]["time"].get<float>(), 0.0f);
}

}  // namespace
