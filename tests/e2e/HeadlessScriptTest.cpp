// The real binary driven by automation scripts against its tiny built-in scene.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

// Runs scripts in the AutomationTest scene and checks what comes back: the exit status, the two
// output streams and the JSON report. RunScript writes the script to a file and hands it to the
// binary with a data folder that stays the same within a test, so preferences saved by one run are
// there in the next. A failed expectation ends with status 1 and a message naming the script line;
// an unknown scene ends with status 2.
class HeadlessScript : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("e2e"); }
  testsupport::RunResult RunScript(const std::string& script, std::vector<std::string> extra = {}) {
    std::string path = WriteFile(dir_, "script.txt", script);
    std::vector<std::string> args{"--headless", "--data-dir", dir_ + "/data", "--scene", "AutomationTest",
                                  "--script", path};
    // The extra options follow the fixed ones, so a test can ask for a report without repeating
    // the rest.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunDirtline(args);
  }
  std::string dir_;
};

TEST_F(HeadlessScript, PassingScriptExitsZeroAndTheReportShowsTheRun) {
  auto r = RunScript(R"(# comment lines and blank lines are skipped

expect-scene AutomationTest
expect-inactive Later
wait-active Later 2      # appears after one second of game time
expect-log "Revealed after"
press Counter
press Counter
expect-text Counter Presses: 2
set-pref "Two Words" string hello there
expect-pref "Two Words" hello there
set-pref ratio float 0.25
set-pref lives int -3
expect-pref lives -3
dump-prefs
wait 0.5
)", {"--report", dir_ + "/r.json"});
  // Fatal, because a failed run may leave no report to parse below.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Two Words string hello there"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ratio float 0.25"), std::string::npos) << r.out;
  auto report = nlohmann::json::parse(ReadFile(dir_ + "/r.json"));
  EXPECT_EQ(report["scene"], "AutomationTest");
  EXPECT_EQ(report["prefs"]["automation_presses"]["value"], 2);
  EXPECT_EQ(report["prefs"]["lives"]["type"], "int");
  double simulated = report["simulatedSeconds"];
  // One second until Later appears plus the wait of 0.5 makes 1.5. The slack of 0.05 s is three
  // frames at 60 per second, room for the frames spent between commands.
  EXPECT_NEAR(simulated, 1.5, 0.05);
  // Adding 0.5 before the cast rounds to the nearest frame: 1.5 s gives 90.5, cut to 90. Without
  // it a product just under 90 would be cut to 89.
  EXPECT_EQ(report["frames"].get<int>(), static_cast<int>(simulated * 60 + 0.5));
  EXPECT_EQ(report["log"]["error"], 0);
  // How long the frames took to make, against the budget of a frame at 60 per second.
  const auto& work = report["frameWork"];
  EXPECT_NEAR(work["budgetMs"].get<double>(), 1000.0 / 60.0, 1e-3);
  // Only the order of the percentiles is checked, since it holds on a fast and a slow machine
  // alike.
  EXPECT_LE(work["medianMs"].get<double>(), work["p90Ms"].get<double>());
  EXPECT_LE(work["p90Ms"].get<double>(), work["p99Ms"].get<double>());
  // A share of the frames, so it lies between 0 and 1.
  EXPECT_GE(work["overBudget"].get<double>(), 0.0);
  EXPECT_LE(work["overBudget"].get<double>(), 1.0);
  // What the run cost the processor, and the frames it made for each processor second.
  const double cpu = work["cpuSeconds"].get<double>();
  EXPECT_GT(cpu, 0.0);
  // The tolerance is one millionth of the expected rate, so it scales with the speed of the
  // machine.
  EXPECT_NEAR(work["framesPerCpuSecond"].get<double>(), report["frames"].get<double>() / cpu, 1e-6 * report["frames"].get<double>() / cpu);
}

TEST_F(HeadlessScript, FailedExpectationsExitOneNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"expect-scene InGame\n", "script line 1: expected scene InGame, got scene AutomationTest"},
      {"frames 2\nexpect-active Later\n", "script line 2: expected Later active, got inactive"},
      {"press Counter\nexpect-text Counter Presses: 5\n", "script line 2: expected text \"Presses: 5\" on Counter, got \"Presses: 1\""},
      {"press Nobody\n", "script line 1: expected an active button Nobody, got none"},
      {"wait-active Nobody 0.5\n", "script line 1: expected Nobody active within 0.5 s, got it was not"},
      {"wait-scene MainMenu 0.2\n", "script line 1: expected scene MainMenu within 0.2 s, got scene AutomationTest"},
      {"expect-pref missing 1\n", "script line 1: expected missing = 1, got no such key"},
      {"expect-log \"never written\"\n", "script line 1: expected a log line containing \"never written\", got none"},
      {"\n\nfly away\n", "script line 3: expected a command, got \"fly\""},
      {"wait soon\n", "script line 1: expected a number of seconds, got soon"},
  };
  for (const Case& c : cases) {
    auto r = RunScript(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\nstderr: " << r.err;
  }
}

TEST_F(HeadlessScript, PrefsPersistAcrossRunsAndQuitStopsEarly) {
  ASSERT_EQ(RunScript("press Counter\npress Counter\npress Counter\n").exitCode, 0);
  // The last command would fail with status 1 if it ran, so status 0 shows that quit ended the
  // script before it.
  auto r = RunScript("expect-text Counter Presses: 3\nquit\nexpect-scene Nowhere\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(HeadlessScript, SecondsLimitAndUnknownScene) {
  auto r = RunDirtline({"--headless", "--data-dir", dir_ + "/data", "--scene", "AutomationTest", "--seconds", "2",
                        "--report", dir_ + "/r.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto report = nlohmann::json::parse(ReadFile(dir_ + "/r.json"));
  // Two simulated seconds at 60 frames each.
  EXPECT_EQ(report["frames"], 120);
  auto bad = RunDirtline({"--headless", "--data-dir", dir_ + "/data", "--scene", "NoSuchScene"});
  // Differs from the 1 of a failed expectation, so a caller can tell a wrong option from a failed
  // script.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("NoSuchScene"), std::string::npos);
}

TEST_F(HeadlessScript, HelpAndVersion) {
  auto help = RunDirtline({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--headless", "--data-dir", "--scene", "--seed", "--seconds", "--script", "--report",
                             "--screenshot"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  auto version = RunDirtline({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.out.find("dirtline"), std::string::npos);
}

}  // namespace
