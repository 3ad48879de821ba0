// A ride through the real binary: the player holds the on-screen throttle from the start signal on and the
// bike reaches the level's finish within a bounded race time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

class BikeRideScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("ride"); }
  nlohmann::json Ride(const std::string& script, int level) {
    auto r =
        RunDirtline({"--headless", "--ads-fill", "0", "--data-dir", dir_ + "/data", "--scene", "InGame", "--level", std::to_string(level),
                     "--script", WriteFile(dir_, "script.txt", script), "--report", dir_ + "/report.json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(ReadFile(dir_ + "/report.json"));
  }
  std::string dir_;
};

TEST_F(BikeRideScript, HoldingTheThrottleFromTheStartReachesTheFinishOfLevelTwo) {
  // The countdown ends 5.3 s in; 37 s of race at most (a clean run takes about 34 s).
  auto report = Ride(R"(wait 5.5
touch ForwardInput down
wait 37
)",
                     2);
  ASSERT_TRUE(report.contains("player")) << report.dump();
  const auto& player = report["player"];
  ASSERT_TRUE(player.is_object()) << report.dump();
  EXPECT_TRUE(player["raceStarted"].get<bool>());
  EXPECT_FLOAT_EQ(player["throttle"].get<float>(), 3.0f);
  // The finish area begins a metre before the finish point.
  EXPECT_GE(player["x"].get<float>(), player["finishX"].get<float>() - 1.0f) << player.dump();
  // The one error-level line is the finish line's "my rank" notice.
  EXPECT_LE(report["log"]["error"], 1);
}

TEST_F(BikeRideScript, BeforeTheStartSignalTheHeldThrottleGoesNowhere) {
  auto report = Ride(R"(frames 2
touch ForwardInput down
wait 4.5
)",
                     2);
  const auto& player = report["player"];
  EXPECT_FALSE(player["raceStarted"].get<bool>());
  EXPECT_EQ(player["throttle"].get<float>(), 0.0f);
  EXPECT_NEAR(player["x"].get<float>(), 0.0f, 0.1f);
  EXPECT_GT(player["finishDistance"].get<float>(), 500.0f);
}

TEST_F(BikeRideScript, TheKeyboardRidesLikeTheTouchControls) {
  auto report = Ride(R"(wait 5.5
key W down
wait 8
key W up
wait 2
)",
                     2);
  const auto& player = report["player"];
  EXPECT_GT(player["x"].get<float>(), 100.0f);
  EXPECT_NEAR(player["throttle"].get<float>(), 0.01f, 1e-4f);  // released: the small push stays
}

}  // namespace
