// The way a player goes round through the real binary: from the menu into a race on the bike bought in the
// garage and the race size and level chosen, and back from a race to the page a player expects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

class MenuRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("roundtrip"); }
  testsupport::RunResult Run(std::vector<std::string> args, const std::string& script) {
    std::vector<std::string> all{
        "--headless", "--ads-fill", "0", "--data-dir",    dir_ + "/data", "--script", WriteFile(dir_, "script.txt", script),
        "--report",   dir_ + "/r.json"};
    all.insert(all.end(), args.begin(), args.end());
    return RunDirtline(all);
  }
  nlohmann::json Report() const { return nlohmann::json::parse(ReadFile(dir_ + "/r.json")); }
  std::string dir_;
};

TEST_F(MenuRoundTrip, TheBikeBoughtAndTheRaceChosenInTheMenuAreRaced) {
  auto r = Run({"--scene", "MainMenu"}, R"(expect-scene MainMenu
set-pref totalCoins int 10000
press Play
wait 1.5
press NextCar
wait 1
press CarBuy
wait 1
press CarSelect
wait 1
expect-active modeSelectionPage
press FourPlayers
wait 1
expect-active levelSelectionPage
press SelectLevel1
wait-scene InGame 10
wait 2
)");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto report = Report();
  const auto& race = report["race"];
  EXPECT_EQ(race["bike"], 1);  // the second garage bike, counted from 0
  EXPECT_EQ(race["racers"], 4);
  EXPECT_EQ(race["level"], 1);
  EXPECT_EQ(race["cameFromMenu"], true);
  EXPECT_EQ(report["prefs"]["totalCoins"]["value"], 10000 - 7500);
}

TEST_F(MenuRoundTrip, HomeFromThePauseOpensTheMainMenuAndHomeAfterAWinOpensLevelSelection) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* script;
  };
  const Case cases[] = {
      {"pause", {"--scene", "InGame", "--level", "1"}, R"(wait 5
press Pausefunc
wait 0.5
press Home
wait-scene MainMenu 10
wait 1
expect-active menuPage
expect-inactive levelSelectionPage
)"},
      {"won race", {"--scene", "InGame", "--level", "1", "--autoplay"}, R"(wait-active levelRewardTxt 120
wait 0.5
press LoadMainMenu
wait-scene MainMenu 10
wait 1
expect-active levelSelectionPage
expect-inactive menuPage
)"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.args, c.script);
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out << r.err;
  }
}

}  // namespace
