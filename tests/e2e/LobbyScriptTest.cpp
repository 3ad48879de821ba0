// The lobby through the real binary: a level chosen on the level page opens the lobby, the player and the
// opponents connect and the race comes up with as many riders as the lobby showed opponents, the first named
// as the lobby named it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "scenes/RiderNames.hpp"
#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

struct RaceSize {
  const char* button;
  int opponents;
};

// From a fresh start to the level page of the race size, then level 1; `after` runs in the race.
testsupport::RunResult RunLobby(const std::string& dir, const RaceSize& size, const std::string& after, int run) {
  std::string script = std::string(R"(expect-scene MainMenu
press Play
wait 1.5
press CarSelect
wait 1
press )") + size.button +
                       R"(
wait 1
press SelectLevel1
wait-active multiPlayerConnectingPage 1
expect-text PlayerName VI Radavi
expect-active PlayerSpinner
wait 3.5
expect-text PlayerConnecting CONNECTED.
expect-inactive PlayerSpinner
)";
  for (int i = 1; i <= 5; ++i)
    script +=
        std::string(i <= size.opponents ? "expect-active" : "expect-inactive") + " Opponent" + std::to_string(i) + "\n";
  script += "wait-scene InGame 12\nframes 3\nexpect-inactive multiPlayerConnectingPage\n" + after;
  return RunDirtline({"--headless", "--ads-fill", "0", "--seed", "4", "--scene", "MainMenu", "--data-dir",
                      dir + "/data" + std::to_string(run),
                      "--script", WriteFile(dir, "script" + std::to_string(run) + ".txt", script), "--report",
                      dir + "/r.json"});
}

class LobbyScript : public ::testing::TestWithParam<RaceSize> {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("lobby"); }
  std::string dir_;
};

TEST_P(LobbyScript, TheLobbyConnectsAndTheRaceHasItsOpponents) {
  const RaceSize size = GetParam();
  auto r = RunLobby(dir_, size, "", 1);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto report = nlohmann::json::parse(ReadFile(dir_ + "/r.json"));
  EXPECT_EQ(report["scene"], "InGame");
  EXPECT_EQ(report["race"]["racers"], size.opponents + 1);
  EXPECT_EQ(report["race"]["cameFromMenu"], true);
  EXPECT_NE((r.out + r.err).find("Multiplayerpage instance is being set"), std::string::npos);
  EXPECT_EQ(report["log"]["error"], 0);
  // Every opponent the lobby named rides under that name; one that never connected keeps its own.
  const nlohmann::json lobby = report["race"]["lobbyNames"], riders = report["race"]["racerNames"];
  ASSERT_EQ(lobby.size(), static_cast<std::size_t>(size.opponents));
  ASSERT_EQ(riders.size(), static_cast<std::size_t>(size.opponents + 1));
  const std::vector<std::string> names =
      game::RiderNames::Parse(ReadFile(std::string(DIRTLINE_SOURCE_ASSETS) + "/names.txt"));
  int named = 0;
  for (int i = 0; i < size.opponents; ++i) {
    const std::string drawn = lobby[static_cast<std::size_t>(i)];
    if (drawn.empty()) continue;
    ++named;
    EXPECT_NE(std::find(names.begin(), names.end(), drawn), names.end()) << drawn;
    EXPECT_EQ(riders[static_cast<std::size_t>(i + 1)], drawn) << "opponent " << i + 1;
  }
  EXPECT_GE(named, 1) << "with this seed at least one opponent connects before the countdown ends";
}

INSTANTIATE_TEST_SUITE_P(RaceSizes, LobbyScript,
                         ::testing::Values(RaceSize{"TwoPlayers", 1}, RaceSize{"FourPlayers", 3},
                                           RaceSize{"SixPlayers", 5}),
                         [](const auto& info) { return std::string(info.param.button); });

// With this seed the one opponent connects before the countdown runs out: the race's ranking then lists it
// under the name the lobby drew.
TEST(LobbyScriptName, TheOpponentRacesUnderTheLobbysName) {
  const std::string dir = testsupport::MakeTempDir("lobbyname");
  auto first = RunLobby(dir, {"TwoPlayers", 1}, "", 1);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string log = first.out + first.err;
  std::smatch drawn;
  ASSERT_TRUE(std::regex_search(log, drawn, std::regex("random num: (\\d+)"))) << "the opponent connected";
  const std::vector<std::string> names =
      game::RiderNames::Parse(ReadFile(std::string(DIRTLINE_SOURCE_ASSETS) + "/names.txt"));
  const std::size_t index = std::stoul(drawn[1]);
  ASSERT_LT(index, names.size());
  // The same run again, now knowing the name to look for on the card and in the race's ranking.
  auto second = RunLobby(
      dir, {"TwoPlayers", 1},
      "expect-text Opponent1Name " + names[index] + "\nexpect-text Slot1/RankText 2 . " + names[index] + "\n", 2);
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
}

}  // namespace
