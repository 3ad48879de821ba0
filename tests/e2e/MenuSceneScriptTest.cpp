// The menu through the real binary: a plain start, and the way from Play through the garage.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

// Starts the game in the MainMenu scene on a new data folder and lets one script walk from page to
// page. After each step the script checks that the new page is active and the old one is not, and
// the report then confirms the scene and an error count of zero.
class MenuSceneScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("menu"); }
  testsupport::RunResult Run(const std::string& script) {
    return RunDirtline({"--headless", "--ads-fill", "0", "--scene", "MainMenu", "--data-dir", dir_ + "/data", "--script",
                        WriteFile(dir_, "script.txt", script),
                        "--report", dir_ + "/r.json"});
  }
  std::string dir_;
};

TEST_F(MenuSceneScript, PlayLeadsThroughTheGarageToTheRaceSize) {
  // On fresh data the second bike offers CarBuy in place of CarSelect, so the script has to go
  // back to the first before it can press CarSelect and reach the race size.
  auto r = Run(R"(expect-scene MainMenu
frames 1
expect-active menuPage
expect-active menuEnvironment
expect-inactive upgradePage
press Play
wait 0.3
expect-active upgradePage
expect-active upgradeEnvironment
expect-inactive menuPage
expect-log "show upgrade "
press NextCar
wait 0.7
expect-active GarageBike1
expect-inactive GarageBike0
expect-active CarBuy
expect-inactive CarSelect
press PreviousCar
wait 0.7
expect-active GarageBike0
expect-active CarSelect
press CarSelect
wait 0.3
expect-active modeSelectionPage
expect-inactive upgradePage
expect-log "Select_character"
)");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  auto report = nlohmann::json::parse(ReadFile(dir_ + "/r.json"));
  EXPECT_EQ(report["scene"], "MainMenu");
  EXPECT_EQ(report["log"]["error"], 0);
}

}  // namespace
