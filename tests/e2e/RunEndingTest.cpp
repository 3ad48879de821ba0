// How a run of the real binary starts and ends: options and scripts it refuses, report and screenshot writes
// that fail, the log file after a kill, and the signals that end a run cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Resources.hpp"
#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

namespace fs = std::filesystem;

// Runs the real binary with good and bad options, scripts, output paths and signals, and judges it
// from outside by exit code, stderr and the files it leaves. Arguments are built with Joined on
// top of Headless, whose default scene is AutomationTest. The runs of one test share the data
// folder under dir_, so a later run finds the preferences and the log of the one before. Log reads
// the current log file afresh at each call, which lets the signal tests poll it while the binary
// is still running.
class RunEnding : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("ending"); }
  std::vector<std::string> Headless(std::string scene = "AutomationTest") const {
    return {"--headless", "--data-dir", dir_ + "/data", "--scene", std::move(scene)};
  }
  static std::vector<std::string> Joined(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string Log() const { return ReadFile(dir_ + "/data/dirtline.log"); }
  std::string dir_;
};

// One row of a refusal table: the options to add, the script if there is one, and the outcome
// expected.
struct Refusal {
  std::vector<std::string> args;
  const char* script;  // nullptr: no script
  bool fails;
  const char* message;  // a part of stderr; empty: anything
};

TEST_F(RunEnding, OptionsAndScriptsOutsideWhatExistsAreRefusedSayingWhy) {
  const Refusal cases[] = {
      {{"--level", "9999"}, nullptr, true, "--level 9999: there are levels 1 to 31"},
      {{"--level", "0"}, nullptr, true, "--level 0: there are levels 1 to 31"},
      {{"--level", "-3"}, nullptr, true, "--level -3: there are levels 1 to 31"},
      {{"--level", "31"}, nullptr, false, ""},
      {{"--bike", "11"}, nullptr, true, "--bike 11: there are bikes 1 to 10"},
      {{"--bike", "99"}, nullptr, true, "--bike 99: there are bikes 1 to 10"},
      {{"--bike", "10"}, nullptr, false, ""},
      {{"--seconds", "nan"}, nullptr, true, "--seconds: expected a number of seconds"},
      {{"--seconds", "inf"}, nullptr, true, "--seconds: expected a number of seconds"},
      {{"--seconds", "-inf"}, nullptr, true, "--seconds: expected a number of seconds"},
      {{"--seconds", "-1"}, nullptr, true, "--seconds: expected a number of seconds"},
      {{"--seconds", "1e999"}, nullptr, true, "--seconds: expected a number of seconds"},
      {{"--seconds", "0.2"}, nullptr, false, ""},
      {{"--seed", "18446744073709551616"}, nullptr, true, "--seed: expected a whole number"},
      {{"--seed", "-1"}, nullptr, true, "--seed: expected a whole number"},
      {{"--seed", "12x"}, nullptr, true, "--seed: expected a whole number"},
      {{"--seed", "18446744073709551615"}, nullptr, false, ""},
      // A script the time limit cuts short did not pass: it names where it stopped.
      {{"--seconds", "1"}, "wait 30\n", true, "script stopped by --seconds at line 1: wait 30"},
      {{"--seconds", "1"},
       "frames 2\n\n  wait 30   # long\nexpect-scene Nowhere\n",
       true,
       "script stopped by --seconds at line 3: wait 30"},
      {{"--seconds", "1"}, "wait 0.5\n", false, ""},
      {{"--seconds", "1"}, "wait 0.5\nquit\nwait 30\n", false, ""},
      {{}, "set-pref \"\" int 3\n", true, "script line 1: expected a preference key, got an empty one"},
      {{},
       "frames 1\nset-pref big float 1e39\n",
       true,
       "script line 2: expected a number within a float's range, got 1e39"},
      {{}, "set-pref small float -1e39\n", true, "got -1e39"},
      {{}, "set-pref fine float 3e38\nexpect-pref fine 3e38\n", false, ""},
      {{},
       "set-pref name string \"unterminated\n",
       true,
       "script line 1: expected a closing quote, got the end of the line"},
      {{}, "expect-text \"Counter Presses: 0\n", true, "script line 1: expected a closing quote"},
      {{}, "set-pref name string \"quoted # not a comment\"\nexpect-pref name \"quoted # not a comment\"\n", false, ""},
      {{},
       "\xEF\xBB\xBF"
       "expect-scene AutomationTest\n",
       false,
       ""},
      {{},
       "\xEF\xBB\xBF"
       "frames 1\nexpect-scene Nowhere\n",
       true,
       "script line 2: expected scene Nowhere"},
  };
  for (const Refusal& c : cases) {
    std::vector<std::string> args = Joined(Headless(), c.args);
    if (c.script) args = Joined(args, {"--script", WriteFile(dir_, "script.txt", c.script)});
    // An accepted option alone would leave the run without an end, so it gets a 0.1 s limit. Rows
    // with their own --seconds keep it, and rows with a script end with the script.
    if (std::find(c.args.begin(), c.args.end(), "--seconds") == c.args.end() && !c.script)
      args = Joined(args, {"--seconds", "0.1"});
    const std::string shown = testing::PrintToString(c.args) + (c.script ? c.script : "");
    auto r = RunDirtline(args);
    if (c.fails)
      EXPECT_NE(r.exitCode, 0) << shown;
    else
      EXPECT_EQ(r.exitCode, 0) << shown << "\nstderr: " << r.err;
    // An empty message is found at position 0, so rows without one pass this check whatever stderr
    // holds.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\nstderr: " << r.err;
  }
}

// Sets an environment variable for the runs of one test.
class ScopedEnv {
 public:
  // The binary takes the variable from the environment it inherits, so this object must be alive
  // while the runs are started.
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }
  // A copy would unset the variable when it goes, while the first object's test still needs it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name_;
};

TEST_F(RunEnding, ALevelNumberInAGapIsRefusedNamingTheLevelsThatExist) {
  const fs::path levels = fs::path(dir_) / "assets" / "levels";
  fs::create_directories(levels);
  // Leaving out level02.json makes the gap: the copied folder holds level 1 and then 3 to 31.
  for (const auto& file : fs::directory_iterator(engine::Resources::DefaultRoot() / "levels"))
    if (file.path().filename() != "level02.json") fs::copy_file(file.path(), levels / file.path().filename());
  ScopedEnv assets("DIRTLINE_ASSETS", (fs::path(dir_) / "assets").string());
  // With a gap the message lists ranges, "1, 3 to 31", and a number past the end, 32, gets the
  // same wording as one inside the gap.
  const Refusal cases[] = {
      {{"--level", "2"}, nullptr, true, "--level 2: there is no level 2; levels are 1, 3 to 31"},
      {{"--level", "32"}, nullptr, true, "--level 32: there is no level 32; levels are 1, 3 to 31"},
      {{"--level", "3"}, nullptr, false, ""},
  };
  for (const Refusal& c : cases) {
    auto r = RunDirtline(Joined(Headless(), Joined(c.args, {"--seconds", "0.1"})));
    EXPECT_EQ(r.exitCode != 0, c.fails) << c.args[1] << "\nstderr: " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[1] << "\nstderr: " << r.err;
  }
}

TEST_F(RunEnding, AReportOrScreenshotThatCannotBeWrittenFailsTheRunNamingFileAndReason) {
  struct Case {
    const char* option;
    std::string file;
    std::string message;
  };
  // /dev/full can be opened but refuses each write for lack of space, so it tests a failure while
  // writing; the missing folder and the directory given as a file test failures to put the file
  // there at all.
  const Case cases[] = {
      {"--report", "/dev/full", "report /dev/full could not be written: No space left on device"},
      {"--report", "/no/such/folder/r.json",
       "report /no/such/folder/r.json could not be written: No such file or directory"},
      {"--report", dir_, "could not be written: Is a directory"},
      {"--screenshot", "/dev/full", "screenshot /dev/full could not be written: No space left on device"},
      {"--screenshot", "/no/such/folder/s.png",
       "screenshot /no/such/folder/s.png could not be written: No such file or directory"},
  };
  for (const Case& c : cases) {
    auto r = RunDirtline(Joined(Headless(), {"--seconds", "0.1", c.option, c.file}));
    EXPECT_EQ(r.exitCode, 1) << c.option << " " << c.file;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.option << " " << c.file << "\nstderr: " << r.err;
    // substr(2) drops the dashes: for --report the log must hold "[error] report".
    EXPECT_NE(Log().find("[error] " + std::string(c.option).substr(2)), std::string::npos) << Log();
  }

  // A run that failed already keeps its own status; the other file is still written.
  auto r = RunDirtline(Joined(Headless("NoSuchScene"), {"--report", "/dev/full"}));
  // 2 is the status for the unknown scene; a failed write alone would give 1, as in the loop
  // above.
  EXPECT_EQ(r.exitCode, 2) << r.err;
  r = RunDirtline(Joined(Headless(), {"--seconds", "0.1", "--screenshot", "/dev/full", "--report", dir_ + "/r.json"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ + "/r.json"))["scene"], "AutomationTest");

  // Written whole in place of the old file, with nothing left beside it.
  const fs::path out = fs::path(dir_) / "out";
  fs::create_directories(out);
  // The old text is longer than nothing but valid JSON: were any of it left behind the new report,
  // the parse below would throw.
  WriteFile(out.string(), "r.json", "an older and much longer report than the one that replaces it");
  r = RunDirtline(Joined(Headless(), {"--seconds", "0.1", "--report", (out / "r.json").string(), "--screenshot",
                                      (out / "s.png").string()}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // 0.1 s makes exactly 6 frames, 60 to the second.
  EXPECT_EQ(nlohmann::json::parse(ReadFile((out / "r.json").string()))["frames"], 6);
  // A PNG file starts with a non-letter byte and then the letters PNG, hence the offset of 1.
  EXPECT_EQ(ReadFile((out / "s.png").string()).substr(1, 3), "PNG");
  // Two entries are the report and the screenshot; a leftover temporary file would be a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
}

// Keeps only lines that open with a bracketed level such as [info], so other text on stderr does
// not upset the comparison with the log file.
std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("[")) lines.push_back(line);
  return lines;
}

TEST_F(RunEnding, TheLogOfAKilledRunHoldsEveryLineAndThePreviousRunsLogIsKept) {
  // The run lasts 1.5 s so that "Revealed after" gets logged; that line then marks this run's log
  // and must be missing from the next one.
  auto first = RunDirtline(Joined(Headless(), {"--seconds", "1.5"}));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string firstLog = Log();
  EXPECT_TRUE(firstLog.starts_with("[info] Assets: ")) << firstLog;
  EXPECT_NE(firstLog.find("Revealed after"), std::string::npos) << firstLog;

  const auto start = std::chrono::steady_clock::now();
  auto killed = testsupport::RunDirtlineUntilSignalled(
      Joined(Headless("InGame"), {"--level", "1", "--racers", "6", "--autoplay", "--seconds", "100000"}), SIGKILL, [&] {
        // Both conditions are needed: the log line proves the race scene is up, and the 2 s leave
        // time for more lines to be written before the kill. The run's own limit of 100000 s keeps
        // it from ending first.
        return std::chrono::steady_clock::now() - start > std::chrono::seconds(2) &&
               Log().find("InGame scene built") != std::string::npos;
      });
  ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
  EXPECT_EQ(ReadFile(dir_ + "/data/dirtline.log.1"), firstLog);
  // The file gets each line before stderr does, so what stderr shows is the start of the file.
  const auto shown = LogLines(killed.err);
  const auto kept = LogLines(Log());
  // Without a minimum, an empty stderr would make the comparison below pass with nothing compared.
  ASSERT_GT(shown.size(), 3u) << killed.err;
  // Must come before std::equal, which reads as many lines from kept as shown has.
  ASSERT_GE(kept.size(), shown.size());
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), kept.begin()));
  EXPECT_EQ(Log().find("Revealed after"), std::string::npos);
}

TEST_F(RunEnding, TermAndInterruptEndTheRunWritingTheReportAndTheStore) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string report = dir_ + "/r" + std::to_string(signal) + ".json";
    auto r = testsupport::RunDirtlineUntilSignalled(
        Joined(Headless("InGame"),
               {"--level", "1", "--racers", "6", "--autoplay", "--seconds", "100000", "--report", report}),
        signal, [&] { return Log().find("Current_Level2") != std::string::npos; }, 30);
    // A run ended by a signal reports 128 plus its number, so 143 for SIGTERM and 130 for SIGINT,
    // even though it shut down in order.
    EXPECT_EQ(r.exitCode, 128 + signal) << r.err;
    const auto json = nlohmann::json::parse(ReadFile(report));
    EXPECT_GT(json["frames"].get<int>(), 0);
    EXPECT_TRUE(json.contains("race"));
    // An empty set would let the loop below pass without checking a key.
    ASSERT_FALSE(json["prefs"].empty());
    // What the report showed was committed: the next run reads the same keys back.
    auto next = RunDirtline(Joined(Headless(), {"--script", WriteFile(dir_, "dump.txt", "dump-prefs\n")}));
    ASSERT_EQ(next.exitCode, 0) << next.err;
    for (const auto& [key, value] : json["prefs"].items()) {
      const std::string type = value["type"];
      // An int is compared with its value and the line end, so "coins int 500" does not match a
      // stored 5000. For other types only key and type are compared, and the value is left out.
      const std::string line = key + " " + type + " " + (type == "int" ? value["value"].dump() + "\n" : "");
      EXPECT_NE(next.out.find(line), std::string::npos) << line << "\n" << next.out;
    }
  }
}

}  // namespace
