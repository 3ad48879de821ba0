// The race scene through the real binary: entered directly with --level, driven by scripts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

// Enters the race scene of the real binary directly and lets a script press its buttons and check
// what shows. Run puts the fixed arguments first and the test's options, such as the level, after
// them. An expectation the script misses comes back as a non-zero exit code, so that code is what
// each test asserts.
class RaceSceneScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("race"); }
  testsupport::RunResult Run(const std::string& script, std::vector<std::string> options) {
    std::vector<std::string> args{"--headless", "--data-dir", dir_ + "/data", "--scene", "InGame", "--script",
                                  WriteFile(dir_, "script.txt", script)};
    args.insert(args.end(), options.begin(), options.end());
    return RunDirtline(args);
  }
  std::string dir_;
};

TEST_F(RaceSceneScript, DecliningTheSnowLevelRidesTheNextLevelsScenery) {
  auto r = Run(R"(frames 1
expect-active snowPanel
expect-inactive Level3
press AfterSnowLevelCheck
expect-inactive snowPanel
expect-active Level4
expect-inactive Level3
frames 2
expect-active desertTheme
expect-inactive snowTheme
)", {"--level", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The waits add up to 0.6, 1.8, 3.0 and 4.2 s for the captions 3, 2, 1 and GO, then to 5.2 s with
// the pop-up still up and 5.4 s with it gone.
TEST_F(RaceSceneScript, CountdownCaptionsAndTheRaceStartAfterFivePointThreeSeconds) {
  auto r = Run(R"(frames 1
expect-active raceCountDownPopup
expect-text Levelnumber 2
wait 0.6
expect-text raceCountDownTxt 3
wait 1.2
expect-text raceCountDownTxt 2
wait 1.2
expect-text raceCountDownTxt 1
wait 1.2
expect-text raceCountDownTxt GO
wait 1.0
expect-active raceCountDownPopup
wait 0.2
expect-inactive raceCountDownPopup
expect-log level_start_lvlno_2
)", {"--level", "2", "--report", dir_ + "/r.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto report = nlohmann::json::parse(ReadFile(dir_ + "/r.json"));
  EXPECT_EQ(report["scene"], "InGame");
  EXPECT_EQ(report["log"]["error"], 0);
}

// The countdown runs 1 s before the pause and 4.6 s after it, 5.6 s in all; had the 10 paused
// seconds counted, the pop-up would be gone before Resume.
TEST_F(RaceSceneScript, PauseFreezesTheCountdownAndHomeReachesTheMenu) {
  auto r = Run(R"(frames 1
wait 1
press Pausefunc
expect-active PausePannel
wait 10
expect-active raceCountDownPopup
press Resume
expect-inactive PausePannel
wait 4.6
expect-inactive raceCountDownPopup
press Pausefunc
press Home
wait-scene MainMenu 2
)", {"--level", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The countdown waits for OkObj, so the 0.6 s to the caption 3 counts from that press.
TEST_F(RaceSceneScript, LevelOneOpensItsObjectiveAndItsButtonStartsTheCountdown) {
  auto r = Run(R"(frames 1
expect-active ObjPanel
expect-inactive raceCountDownPopup
expect-inactive OkObj
wait 5.5
expect-active OkObj
press OkObj
expect-inactive ObjPanel
expect-active raceCountDownPopup
wait 0.6
expect-text raceCountDownTxt 3
)", {"--level", "1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
