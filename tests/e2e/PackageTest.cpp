// The Debian package as a player installs it: built from this build tree by CPack, unpacked with dpkg into a
// scratch folder and started from there through a first start to the menu. The installed game must find its
// assets under its own prefix and write only to its XDG data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/RunBinary.hpp"

// Builds the package, unpacks it, plays a scripted first start from the unpacked tree and compares
// the files on disk with what was there before. The steps depend on each other in that order, so a
// failed one ends the test. Outside programs run through RunIn, which waits for them and returns
// their exit status and output; Tool wraps it for the packaging commands. PlayerEnvironment gives
// each child the test's environment without the settings that would lead the game elsewhere.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The desktop entry, the icon and the metadata file are all named after this id, and the desktop
// entry's Icon line must match it too.
constexpr const char* kAppId = "com.dirtline.Dirtline";
// A first start takes about 30 simulated seconds, which a headless run does in a few wall seconds.
constexpr const char* kRunLimitSeconds = "120";

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  // For "/usr/bin:/bin" the first round takes characters 0 to 7 and the next starts at 9. No colon
  // follows, so the end is capped at the length, 13, and start becomes 14, which ends the loop.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// An exit code of -1 means that the program could not be started.
struct Outcome {
  int exitCode = -1;
  std::string out;
};

// Runs `args` (looked up on PATH) in `folder` with `environment`, its output in `log`.
Outcome RunIn(const std::vector<std::string>& args, const std::string& folder,
              const std::vector<std::string>& environment, const std::string& log) {
  // The spawn call wants writable, null-terminated pointer arrays, hence the copies. Pointers are
  // taken only once the strings are all in place, and the vectors must not change until the call
  // is done.
  std::vector<std::string> owned = args;
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envOwned = environment;
  std::vector<char*> envp;
  for (auto& e : envOwned) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder changes in the child only; the test process keeps its own.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Comes after the opening of the log as descriptor 1, because the actions run in order: the
  // other way round, stderr would go to the test's own stdout.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  Outcome outcome;
  // Returns an error number instead of setting errno; anything but 0 leaves the exit code at -1.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal is reported the way a shell does it: signal 9 gives 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // Read after waitpid, when the child has finished writing.
  outcome.out = ReadFile(log);
  return outcome;
}

// This process's environment with the game's own variables and the home folders replaced.
std::vector<std::string> PlayerEnvironment(const std::string& home, const std::string& dataHome) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // Dropped here and added anew below, so the home folders appear once each. A DIRTLINE_ASSETS
    // left in the test's environment would point the installed game away from its own assets.
    if (name == "HOME" || name == "XDG_DATA_HOME" || name.starts_with("DIRTLINE_")) continue;
    environment.push_back(entry);
  }
  environment.push_back("HOME=" + home);
  environment.push_back("XDG_DATA_HOME=" + dataHome);
  return environment;
}

// Lists folders as well as files, relative to `folder`, so two listings can be compared directly.
// An error ends the walk without throwing, and a folder that does not exist gives an empty set.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    files.insert(fs::relative(it->path(), folder).string());
  return files;
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing tool skips the test instead of failing it, and does so before the scratch folder
    // is made.
    for (const char* tool : {"dpkg-deb", "cpack"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed; the package cannot be built or unpacked";
    scratch_ = testsupport::MakeTempDir("package");
    ASSERT_FALSE(scratch_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // Still empty when SetUp skipped the test, and then there is nothing to delete.
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
  }
  Outcome Tool(const std::vector<std::string>& args, const std::string& name) {
    // Each tool gets a log of its own name in the scratch folder, so the names within a test
    // should differ.
    return RunIn(args, scratch_, PlayerEnvironment(scratch_, scratch_ + "/unused"), scratch_ + "/" + name + ".log");
  }

  std::string scratch_;
};

TEST_F(DebianPackage, InstalledFromTheDebItStartsAndWritesOnlyToItsDataFolder) {
  const std::string built = scratch_ + "/built";
  const Outcome pack =
      Tool({"cpack", "-G", "DEB", "--config", DIRTLINE_BUILD_TREE "/CPackConfig.cmake", "-B", built}, "cpack");
  ASSERT_EQ(pack.exitCode, 0) << pack.out;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << pack.out;

  const Outcome depends = Tool({"dpkg-deb", "--field", deb, "Depends"}, "depends");
  ASSERT_EQ(depends.exitCode, 0) << depends.out;
  EXPECT_NE(depends.out.find("libsdl2"), std::string::npos) << depends.out;

  const std::string root = scratch_ + "/root";
  const Outcome unpack = Tool({"dpkg-deb", "-x", deb, root}, "unpack");
  ASSERT_EQ(unpack.exitCode, 0) << unpack.out;
  for (const std::string& file :
       {std::string("usr/bin/dirtline"), std::string("usr/share/dirtline/assets/settings.json"),
        std::string("usr/share/dirtline/assets/locales/en.startup.json"),
        "usr/share/applications/" + std::string(kAppId) + ".desktop",
        "usr/share/icons/hicolor/256x256/apps/" + std::string(kAppId) + ".png",
        "usr/share/metainfo/" + std::string(kAppId) + ".metainfo.xml", std::string("usr/share/doc/dirtline/copyright")})
    EXPECT_TRUE(fs::is_regular_file(root + "/" + file)) << file;
  // The searches below include the newlines on both sides, so the whole line must match:
  // "Exec=dirtline --headless" would not pass.
  const std::string desktop = ReadFile(root + "/usr/share/applications/" + kAppId + ".desktop");
  EXPECT_NE(desktop.find("\nExec=dirtline\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos) << desktop;
  EXPECT_EQ(ReadFile(root + "/usr/share/metainfo/" + kAppId + ".metainfo.xml").find("@"), std::string::npos)
      << "the metadata's placeholders are filled in";

  // A player's first start: no --data-dir, from a folder of its own, with a home of its own.
  const std::string home = scratch_ + "/home";
  // Home, data and working folder are separate and start empty, so a stray file shows which of
  // them the game wrote to.
  const std::string dataHome = scratch_ + "/data";
  const std::string cwd = scratch_ + "/cwd";
  for (const std::string& folder : {home, dataHome, cwd}) fs::create_directories(folder);
  const std::string script = WriteFile(scratch_, "first.txt", R"(wait-active countrySelection 1
press Select
wait-active LanguagePanel 1
frames 2
press SelectLanguage
wait-scene AdsInitialization 1
wait-active ConsentForm 3
press ConsentAccept
wait-active WelcomeGiftPage 6
press claimBtnClick
wait-scene Splash 12
press okbtn
wait-active AppOpenClose 4
press AppOpenClose
press privacyOk
wait-scene MainMenu 5
)");
  // Taken before the run, so that a file the game adds to or removes from its own tree shows up as
  // a difference afterwards.
  const std::set<std::string> installed = FilesUnder(root);
  // The timeout command ends a run that hangs and then exits with 124, which fails the check
  // below.
  const Outcome run = RunIn(
      {"timeout", kRunLimitSeconds, root + "/usr/bin/dirtline", "--headless", "--ads-fill", "0", "--script", script},
      cwd, PlayerEnvironment(home, dataHome), scratch_ + "/run.log");
  ASSERT_EQ(run.exitCode, 0) << run.out;

  const std::string log = ReadFile(dataHome + "/dirtline/dirtline.log");
  const std::string assets = fs::canonical(root + "/usr/share/dirtline/assets").string();
  EXPECT_NE(log.find("Assets: " + assets), std::string::npos) << log.substr(0, 2000);
  EXPECT_EQ(FilesUnder(root), installed) << "the installed tree is left as it was";
  EXPECT_TRUE(FilesUnder(cwd).empty());
  EXPECT_TRUE(FilesUnder(home).empty());
  const std::set<std::string> data = FilesUnder(dataHome);
  ASSERT_FALSE(data.empty());
  // The listing holds the game's folder itself and what lies in it, so each entry must begin with
  // that folder's name.
  for (const std::string& file : data) EXPECT_TRUE(file.starts_with("dirtline")) << file;
}

}  // namespace
