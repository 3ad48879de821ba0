// --autoplay through the real binary: the bot rides races to the finish, presses on through the panels and
// the level-complete page, and the report's race section tells how each race went.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"
#include "support/Sanitized.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;

namespace {

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("autoplay"); }
  nlohmann::json Run(std::vector<std::string> options) {
    std::vector<std::string> args{"--headless", "--data-dir", dir_ + "/data", "--scene",  "InGame",
                                  "--autoplay", "--report",   dir_ + "/report.json"};
    args.insert(args.end(), options.begin(), options.end());
    auto r = RunDirtline(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(ReadFile(dir_ + "/report.json"));
  }

  // A race the bot finished: the finishers in order with rising times, the player among them at its rank.
  static void ExpectFinished(const nlohmann::json& race, int level, std::size_t racers) {
    SCOPED_TRACE(race.dump());
    EXPECT_EQ(race["level"], level);
    EXPECT_EQ(race["racers"], racers);
    EXPECT_TRUE(race["finished"].get<bool>());
    EXPECT_TRUE(race["continued"].get<bool>());
    EXPECT_EQ(race["nextLevel"], level + 1);
    const int myRank = race["myRank"].get<int>();
    EXPECT_GE(myRank, 1);
    EXPECT_LE(myRank, static_cast<int>(racers));
    const auto& order = race["finishOrder"];
    ASSERT_GE(order.size(), static_cast<std::size_t>(myRank));
    ASSERT_LE(order.size(), racers);
    float previous = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(order[i]["place"], i + 1);
      EXPECT_GE(order[i]["time"].get<float>(), previous);
      previous = order[i]["time"].get<float>();
      EXPECT_EQ(order[i]["player"].get<bool>(), static_cast<int>(i) + 1 == myRank);
    }
    const auto& me = order[static_cast<std::size_t>(myRank - 1)];
    EXPECT_FLOAT_EQ(me["time"].get<float>(), race["raceTime"].get<float>());
    EXPECT_GT(race["raceTime"].get<float>(), 20.0f);
    // The level-complete page paid the race into the wallet.
    const auto& coins = race["coins"];
    EXPECT_GT(coins["paid"].get<int>(), 0);
    EXPECT_EQ(coins["after"].get<int>(), coins["before"].get<int>() + coins["paid"].get<int>());
    EXPECT_GT(race["unlockedLevels"]["after"].get<int>(), race["unlockedLevels"]["before"].get<int>());
  }

  std::string dir_;
};

TEST_F(AutoplayRun, FinishesLevelTwoOfAFourRacerRaceAndContinueLoadsLevelThree) {
  const nlohmann::json report = Run({"--level", "2", "--racers", "4", "--seconds", "65"});
  ASSERT_TRUE(report.contains("race")) << report.dump();
  const auto& section = report["race"];
  EXPECT_TRUE(section["autoplay"].get<bool>());
  ASSERT_EQ(section["races"].size(), 2u) << section.dump();
  const auto& race = section["races"][0];
  ExpectFinished(race, 2, 4);
  EXPECT_EQ(race["raceSize"], "fourPlayers");
  EXPECT_EQ(race["unlockedLevels"]["key"], "levelUnlocked_fourPlayers");
  EXPECT_EQ(race["presses"].back(), "ContinueBtnClick");

  // Level 3 is under way: its snow offer declined, the rider on it.
  EXPECT_EQ(section["level"], 3);
  EXPECT_EQ(section["races"][1]["level"], 3);
  EXPECT_EQ(section["presses"][0], "AfterSnowLevelCheck");
  EXPECT_EQ(section["coins"]["before"], race["coins"]["after"]);
  EXPECT_EQ(report["log"]["exception"], 0);
}

TEST_F(AutoplayRun, RidesACareerFromLevelOneThroughItsObjective) {
  const nlohmann::json report = Run({"--level", "1", "--seconds", "120"});
  const auto& section = report["race"];
  ASSERT_GE(section["races"].size(), 3u) << section.dump();
  ExpectFinished(section["races"][0], 1, 2);
  ExpectFinished(section["races"][1], 2, 2);
  EXPECT_EQ(section["races"][0]["presses"][0], "OkObj");
  EXPECT_EQ(section["races"][2]["level"], 3);
  EXPECT_EQ(report["log"]["exception"], 0);
}

using testsupport::kSanitized;

// The whole two-racer career: every level finished and continued, the run ending by itself after the last
// one with every level unlocked. A sanitizer build, many times slower, rides the last three levels.
TEST_F(AutoplayRun, RidesTheWholeTwoRacerCareerAndUnlocksEveryLevel) {
  const int first = kSanitized ? 29 : 1;
  const nlohmann::json report = Run({"--level", std::to_string(first), "--racers", "2", "--seconds", "5000"});
  const auto& races = report["race"]["races"];
  ASSERT_FALSE(races.empty()) << report.dump();
  const int lastLevel = races.back()["level"].get<int>();
  EXPECT_GE(lastLevel, 31) << "the shipped levels";
  EXPECT_EQ(races.size(), static_cast<std::size_t>(lastLevel - first + 1));
  for (std::size_t i = 0; i + 1 < races.size(); ++i) {
    SCOPED_TRACE(races[i].dump());
    EXPECT_EQ(races[i]["level"], first + static_cast<int>(i));
    EXPECT_TRUE(races[i]["finished"].get<bool>());
    EXPECT_TRUE(races[i]["continued"].get<bool>());
  }
  EXPECT_TRUE(races.back()["finished"].get<bool>());
  EXPECT_TRUE(races.back()["nextLevel"].is_null()) << "nothing after the last level";
  EXPECT_LT(report["simulatedSeconds"].get<double>(), 4999.0) << "the run ended with the career";
  EXPECT_EQ(report["prefs"]["levelUnlocked_twoPlayers"]["value"], lastLevel + 1);
  EXPECT_EQ(report["log"]["exception"], 0);
}

}  // namespace
