// Whole-file writes and the log file when the disk says no: the reason comes back, the old file stays whole,
// nothing is left beside it; the log keeps each line as it is written and says once that it stopped.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/engine/FileWrite.hpp"
#include "platform/engine/LogFile.hpp"
#include "support/RunBinary.hpp"

using testsupport::ReadFile;

namespace {

namespace fs = std::filesystem;

class FileWrite : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("filewrite"); }
  void TearDown() override {
    if (limited_) {
      setrlimit(RLIMIT_FSIZE, &previous_);
      std::signal(SIGXFSZ, SIG_DFL);
    }
  }
  // Files of this process may grow to `bytes` only: a write past it fails with EFBIG, like a full disk.
  void LimitFileSize(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited_ = true;
  }
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
  rlimit previous_{};
  bool limited_ = false;
};

TEST_F(FileWrite, AFailedWriteGivesTheReasonAndLeavesTheOldFileWhole) {
  struct Case {
    fs::path file;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {dir_ / "no" / "such" / "r.json", "No such file or directory"},
      {dir_, "Is a directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::WriteWholeFile(c.file, "{}\n").value_or("written"), c.reason) << c.file;

  const fs::path file = dir_ / "r.json";
  ASSERT_EQ(engine::WriteWholeFile(file, "first"), std::nullopt);
  ASSERT_EQ(engine::WriteWholeFile(file, "second, longer"), std::nullopt);
  EXPECT_EQ(ReadFile(file), "second, longer");
  LimitFileSize(64);
  EXPECT_EQ(engine::WriteWholeFile(file, std::string(1000, 'x')).value_or("written"), "File too large");
  EXPECT_EQ(ReadFile(file), "second, longer");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileWrite, TheLogKeepsEveryLineAsWrittenAndThePreviousRunsFile) {
  const fs::path file = dir_ / "dirtline.log";
  {
    auto log = engine::LogFile::Open(file);
    ASSERT_TRUE(log);
    log->Line(engine::LogType::Info, "first run");
  }
  auto log = engine::LogFile::Open(file);
  ASSERT_TRUE(log);
  log->Line(engine::LogType::Warning, "second run");
  // On disk at once: nothing waits in a buffer for a crash to lose.
  EXPECT_EQ(ReadFile(file), "[warning] second run\n");
  EXPECT_EQ(ReadFile(engine::LogFile::Previous(file)), "[info] first run\n");

  // A third start keeps one generation only: the second run's file.
  log = engine::LogFile::Open(file);
  EXPECT_EQ(ReadFile(engine::LogFile::Previous(file)), "[warning] second run\n");
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(FileWrite, ALogThatCannotBeWrittenSaysSoOnce) {
  auto log = engine::LogFile::Open(dir_ / "dirtline.log");
  ASSERT_TRUE(log);
  LimitFileSize(200);  // room for the captured stderr, not for the ten lines
  testing::internal::CaptureStderr();
  for (int i = 0; i < 10; ++i) log->Line(engine::LogType::Info, "a line of the log that fills the file");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "dirtline: log " + (dir_ / "dirtline.log").string() + " could not be written: File too large\n");

  EXPECT_EQ(engine::LogFile::Open(dir_ / "missing" / "dirtline.log"), nullptr);
}

}  // namespace
