// The real binary on a data folder another game holds, and on one its store cannot use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/DataFolderLock.hpp"
#include "platform/engine/Driver.hpp"
#include "support/RunBinary.hpp"

using testsupport::ReadFile;
using testsupport::RunDirtline;
using testsupport::WriteFile;

namespace {

namespace fs = std::filesystem;

// Each test starts the game binary through RunDirtline on a path below a fresh temporary folder,
// then judges the run by its exit status, its stderr and, in the first test, the files left
// behind. The fixture makes that folder before a test and deletes it afterwards, so no saved state
// passes between tests. One test holds the folder's lock itself while the game starts; the other
// lets a script look for the notice.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir("e2e-folder"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(DataFolder, ASecondGameOnATakenFolderRefusesAndTouchesNothing) {
  const std::string data = dir_ + "/data";
  fs::create_directories(data);
  WriteFile(data, "dirtline.log", "the first game's log\n");
  // Held by the test process until the test ends, which is why the refusal must name getpid() as
  // the owner.
  engine::DataFolderLock first(data);
  ASSERT_EQ(first.state(), engine::DataFolderLock::State::Held);

  auto r = RunDirtline({"--headless", "--data-dir", data, "--scene", "AutomationTest", "--seconds", "1"});
  EXPECT_EQ(r.exitCode, engine::Driver::kExitDataFolderInUse);
  EXPECT_NE(r.err.find("dirtline: the data folder " + data + " is in use by another Dirtline (pid " +
                       std::to_string(getpid()) + "); close it or use another --data-dir"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFile(data + "/dirtline.log"), "the first game's log\n");
  EXPECT_FALSE(fs::exists(data + "/prefs.sqlite"));
}

// The notice shows while the store cannot save, in each scene that has one, and not otherwise.
TEST_F(DataFolder, APathTooLongForTheStoreSaysSoAndShowsTheNotice) {
  // The loop adds 101 characters a round until the path has at least 600. Each folder name stays
  // at 100, so it is the whole path that is too long, not one name in it.
  std::string deep = dir_ + "/data";
  while (deep.size() < 600) deep += "/" + std::string(100, 'd');
  const std::string script = WriteFile(dir_, "notice.txt", "frames 3\nexpect-active SaveNoticeStrip\n");
  const std::string quiet = WriteFile(dir_, "quiet.txt", "frames 3\nexpect-inactive SaveNoticeStrip\n");
  for (const char* scene : {"MainMenu", "InGame"}) {
    SCOPED_TRACE(scene);
    auto r = RunDirtline({"--headless", "--data-dir", deep, "--scene", scene, "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the path is too long for SQLite"), std::string::npos) << r.err;
    auto fine = RunDirtline({"--headless", "--data-dir", dir_ + "/fine", "--scene", scene, "--script", quiet});
    EXPECT_EQ(fine.exitCode, 0) << fine.err;
  }
}

}  // namespace
