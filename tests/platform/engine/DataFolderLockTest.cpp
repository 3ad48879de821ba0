/*
 * Checks that a data folder admits one lock holder at a time, using a temporary folder created in
 * SetUp and removed in TearDown. The lock is contested inside one process, taken over a leftover
 * file, and contested across a fork, where a pipe tells the parent that the child has its lock.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine/DataFolderLock.hpp"
#include "support/RunBinary.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using State = DataFolderLock::State;

class DataFolderLockTest : public testing::Test {
 protected:
  void SetUp() override { dir = testsupport::MakeTempDir("folder-lock"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string LockFileText() const { return testsupport::ReadFile((dir / DataFolderLock::kFileName).string()); }

  fs::path dir;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  std::optional<DataFolderLock> first;
  first.emplace(dir);
  ASSERT_EQ(first->state(), State::Held);
  EXPECT_EQ(LockFileText(), std::to_string(getpid()) + "\n");
  {
    DataFolderLock second(dir);
    EXPECT_EQ(second.state(), State::Taken);
    EXPECT_EQ(second.holder(), getpid());
  }
  EXPECT_EQ(LockFileText(), std::to_string(getpid()) + "\n") << "a refused lock leaves the holder's file alone";
  first.reset();
  DataFolderLock third(dir);
  EXPECT_EQ(third.state(), State::Held);
}

TEST_F(DataFolderLockTest, AFileLeftByADeadGameDoesNotBlock) {
  // Text naming a process does not lock anything by itself. Nobody holds this file, so the
  // constructor takes it and replaces 999999 with the current process id.
  std::ofstream(dir / DataFolderLock::kFileName) << "999999\n";
  DataFolderLock lock(dir);
  EXPECT_EQ(lock.state(), State::Held);
  EXPECT_EQ(LockFileText(), std::to_string(getpid()) + "\n");
}

TEST_F(DataFolderLockTest, AKilledHolderLetsGoAtOnce) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(ready[0]);
    DataFolderLock lock(dir);
    const char held = lock.state() == State::Held ? 'y' : 'n';
    // The child leaves through _exit, which skips the destructors and test teardown it inherited
    // from the fork.
    if (write(ready[1], &held, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before writing makes read return 0
  // instead of blocking forever.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');
  {
    DataFolderLock refused(dir);
    EXPECT_EQ(refused.state(), State::Taken);
    EXPECT_EQ(refused.holder(), child);
  }
  kill(child, SIGKILL);
  int status = 0;
  // Waiting makes sure the child is really gone before the folder is locked again; kill alone only
  // sends the signal.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  DataFolderLock after(dir);
  EXPECT_EQ(after.state(), State::Held);
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheFileIsNotReportedAsTaken) {
  std::ofstream(dir / "plainfile") << "not a folder";
  DataFolderLock lock(dir / "plainfile");
  EXPECT_EQ(lock.state(), State::Failed);
  EXPECT_FALSE(lock.failure().empty());
  EXPECT_FALSE(lock.holder());
}

}  // namespace
}  // namespace engine
