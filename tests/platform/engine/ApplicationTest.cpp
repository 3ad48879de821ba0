/*
 * Checks the static Application interface: opening links, quitting, frame rate, screen, clipboard,
 * reachability and the data path. Links are tested twice, first with a recording opener to see
 * which ones get through, then with the real opener starting a fake xdg-open script. Application's
 * state is shared by the whole process, so tests reset what they depend on or put values back when
 * done, and hooks that capture locals are removed before those locals go. LogCapture and ScopedEnv
 * do the same for the log and the environment.
 */
#include "platform/engine/Application.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Collects log messages while it lives and keeps them off the echo. The tap holds a pointer to
// this object, so the destructor has to remove it before the members go; the mutex member also
// makes the class non-copyable, which keeps that pointer valid.
class LogCapture {
 public:
  LogCapture() {
    Log::SetEcho(false);
    id = Log::AddTap([this](LogType type, std::string_view message) {
      std::lock_guard lock(mutex);
      // The message arrives as a view, so its text is copied to outlast the call.
      lines.push_back({type, std::string(message)});
    });
  }
  ~LogCapture() {
    Log::RemoveTap(id);
    Log::SetEcho(true);
  }
  // Returns a copy taken under the lock, so a test can compare the counts before and after a call.
  std::vector<std::string> Warnings() {
    std::lock_guard lock(mutex);
    std::vector<std::string> found;
    for (auto& [type, message] : lines) {
      if (type == LogType::Warning) found.push_back(message);
    }
    return found;
  }

 private:
  std::mutex mutex;
  std::vector<std::pair<LogType, std::string>> lines;
  Log::ListenerId id = 0;
};

// Sets an environment variable for the lifetime of the object and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable instead of setting it.
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The old value is copied into a string, because the pointer from getenv may no longer be
    // valid once setenv changes the variable.
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string, so it is removed again.
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name;
  std::optional<std::string> previous;
};

// Creates a new, uniquely named directory, which the caller has to remove. mkdtemp replaces the X
// characters in place, so it needs the writable buffer of pattern, and the returned path copies
// the name before that buffer goes.
fs::path MakeTempDir(const char* tag) {
  std::string pattern = (fs::path(testing::TempDir()) / (std::string("dirtline-") + tag + "-XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return fs::path(made);
}

// Replaces the system opener with one that records each link and returns openerResult. The result
// is read at each call, so a test can change it after SetUp.
class AppOpenUrl : public testing::Test {
 protected:
  void SetUp() override {
    Application::ClearOpenedUrls();
    Application::SetUrlOpener([this](const std::string& url) {
      handed.push_back(url);
      return openerResult;
    });
  }
  void TearDown() override {
    // Null brings back the built-in opener and drops the lambda, which points into this fixture.
    Application::SetUrlOpener(nullptr);
    Application::ClearOpenedUrls();
  }

  LogCapture log;
  std::vector<std::string> handed;
  bool openerResult = true;
};

// The expected reason is the scheme in lower case when the scheme is not allowed, and a fixed
// phrase when the link is malformed.
struct RefusedCase {
  std::string url;
  std::string reason;
};

TEST_F(AppOpenUrl, RefusesEverythingButWebAndMarketLinks) {
  // Some cases fix the order of the checks: the "sh -c" text has no usable scheme either, yet it
  // is reported for its whitespace, so characters are checked first. The link with a NUL is built
  // with its length, 20 characters plus the NUL and three more, because a plain literal would end
  // at the NUL. User names and ports do not count as a host.
  const std::vector<RefusedCase> cases = {
      {"javascript:alert(1)", "javascript"},
      {"JavaScript://%0aalert(1)", "javascript"},
      {"file:///etc/passwd", "file"},
      {"FILE://localhost/etc/passwd", "file"},
      {"ftp://example.com/file", "ftp"},
      {"intent://scan/#Intent;scheme=zxing;package=com.example;end", "intent"},
      {"mailto:someone@example.com", "mailto"},
      {"data:text/html,<script>alert(1)</script>", "data"},
      {"sh -c 'xdg-open https://example.com'", "control character or whitespace"},
      {"https://example.com/a b", "control character or whitespace"},
      {"https://example.com/\nrm -rf ~", "control character or whitespace"},
      {"https://example.com/\r\n", "control character or whitespace"},
      {"https://example.com/\tx", "control character or whitespace"},
      {"https://exa\x7fmple.com/", "control character or whitespace"},
      {std::string("https://example.com/\0;id", 24), "control character or whitespace"},
      {" https://example.com/", "control character or whitespace"},
      {"", "empty URL"},
      {"example.com/page", "no scheme"},
      {"://example.com", "no scheme"},
      {"-https://example.com", "malformed scheme"},
      {"--help:x", "malformed scheme"},
      {"1http://example.com", "malformed scheme"},
      {"https:example.com", "missing //"},
      {"market:details?id=com.example", "missing //"},
      {"https:///path", "empty host"},
      {"http://user@/path", "empty host"},
      {"http://:8080/", "empty host"},
      {"https://?q=1", "empty host"},
      {"market://", "empty host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto before = log.Warnings().size();
    EXPECT_FALSE(Application::OpenURL(c.url));
    EXPECT_EQ(Application::UrlRefusal(c.url), c.reason);
    const auto warnings = log.Warnings();
    // Exactly one more warning: OpenURL logs the refusal, while the UrlRefusal call in between
    // must log nothing. Being an ASSERT, it also guarantees that back() has an element.
    ASSERT_EQ(warnings.size(), before + 1);
    EXPECT_EQ(warnings.back(), "OpenURL refused: " + c.reason);
  }
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(AppOpenUrl, HandsAllowedLinksToTheOpenerUnchanged) {
  const std::vector<std::string> urls = {
      "http://example.com",
      "https://example.com/path?q=1&r=2#frag",
      "HTTPS://Example.COM/",
      "hTtP://example.com:8080/x",
      "https://[::1]:8443/",
      "http://user:pw@example.com/",
      "market://details?id=com.example.game",
      "MARKET://search?q=pub:Example",
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Application::UrlRefusal(url), std::nullopt);
    EXPECT_TRUE(Application::OpenURL(url));
  }
  EXPECT_EQ(handed, urls);
  EXPECT_EQ(Application::OpenedUrls(), urls);
  EXPECT_TRUE(log.Warnings().empty());
}

// The opener is asked once; its false becomes OpenURL's result and keeps the link out of the
// opened list.
TEST_F(AppOpenUrl, LinkTheOpenerFailsOnIsNotRecorded) {
  openerResult = false;
  EXPECT_FALSE(Application::OpenURL("https://example.com/"));
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_TRUE(Application::OpenedUrls().empty());
}

// Uses the real opener with a fake xdg-open first on PATH that records its argv.
class AppSystemOpener : public testing::Test {
 protected:
  void SetUp() override {
    Application::SetUrlOpener(nullptr);
    Application::ClearOpenedUrls();
    dir = MakeTempDir("opener");
    const fs::path script = dir / "xdg-open";
    // The script writes its argument count and then one argument per line to a temporary file, and
    // renames it when complete, so a reader that sees argv.txt never sees half of it. It finds its
    // directory from its own path. The unnamed stream closes at the end of this statement, before
    // the script can be run.
    std::ofstream(script) << "#!/bin/sh\n"
                             "dir=${0%/*}\n"
                             "printf '%s\\n' \"$#\" > \"$dir/argv.tmp\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/argv.tmp\"; done\n"
                             "/bin/mv \"$dir/argv.tmp\" \"$dir/argv.txt\"\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  void TearDown() override {
    Application::ClearOpenedUrls();
    // With an error code remove_all reports failure without throwing, so cleanup cannot break the
    // test.
    std::error_code error;
    fs::remove_all(dir, error);
  }

  // The fake writes its file and exits; once no opener is left running every side effect has happened.
  std::vector<std::string> WaitForArgv() {
    // The deadline keeps a lost opener from hanging the run; the lines then come back empty or
    // short and the caller's size check fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!fs::exists(dir / "argv.txt") || Application::RunningOpenerProcesses() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(dir / "argv.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  LogCapture log;
  fs::path dir;
};

// Each link holds text that a shell would act on by creating the pwned file. ${IFS} stands in for
// a space, since links with whitespace are refused before reaching the opener. The link must
// arrive as a single argument, character for character, and the file must not appear.
TEST_F(AppSystemOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  // The real tools stay reachable, so a shell in between would be able to run them.
  ScopedEnv path("PATH", (dir.string() + ":" + oldPath).c_str());
  const std::string pwned = (dir / "pwned").string();
  const std::vector<std::string> urls = {
      "https://example.com/?a=1;touch${IFS}" + pwned,
      "https://example.com/$(touch${IFS}" + pwned + ")",
      "https://example.com/`touch${IFS}" + pwned + "`",
      "https://example.com/x|touch${IFS}" + pwned,
      "https://example.com/x&&touch${IFS}" + pwned + "&",
      "https://example.com/'\"$HOME\"'>" + pwned,
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    // Without this, the wait would find the previous link's file and could return its arguments.
    fs::remove(dir / "argv.txt");
    ASSERT_TRUE(Application::OpenURL(url));
    const auto argv = WaitForArgv();
    // Two lines: the argument count and the link itself.
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[0], "1");
    EXPECT_EQ(argv[1], url);
    EXPECT_FALSE(fs::exists(pwned));
  }
  EXPECT_EQ(Application::OpenedUrls(), urls);
  EXPECT_EQ(Application::RunningOpenerProcesses(), 0u);
}

TEST_F(AppSystemOpener, MissingOpenerFailsWithAWarning) {
  // An empty directory as the whole PATH means that no xdg-open can be found. The inner block puts
  // PATH back before the directory is removed.
  const fs::path empty = MakeTempDir("nopath");
  {
    ScopedEnv path("PATH", empty.string().c_str());
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
  }
  fs::remove_all(empty);
  EXPECT_TRUE(Application::OpenedUrls().empty());
  const auto warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  // Finding the text at position 0 means the warning starts with it; what follows is left open and
  // printed on failure.
  EXPECT_EQ(warnings[0].rfind("OpenURL failed: cannot start xdg-open", 0), 0u) << warnings[0];
}

TEST(AppSettings, QuitFlag) {
  Application::ResetQuit();
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetQuit();
  EXPECT_FALSE(Application::QuitRequested());
}

// A run that gives up keeps its first reason: later errors (a bot giving up as the scene goes) do not
// overwrite why it stopped; the reason stays one line and the code never reads as success.
TEST(AppSettings, QuitWithErrorKeepsTheFirstErrorAsOneLine) {
  Application::ResetQuit();
  EXPECT_FALSE(Application::quitError());
  // The line break in the reason must become a space.
  Application::QuitWithError(4, "no valid level file\nnothing to ride");
  Application::QuitWithError(5, "later");
  EXPECT_TRUE(Application::QuitRequested());
  ASSERT_TRUE(Application::quitError());
  EXPECT_EQ(Application::quitError()->exitCode, 4);
  EXPECT_EQ(Application::quitError()->reason, "no valid level file nothing to ride");
  Application::ResetQuit();
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_FALSE(Application::quitError());

  // A plain Quit records no error, so the error that follows still counts as the first. Its code 0
  // would read as success and is turned into 1.
  Application::Quit();
  Application::QuitWithError(0, "zero");
  EXPECT_EQ(Application::quitError()->exitCode, 1);
  Application::ResetQuit();
}

// Expects the defaults 60 and 0 at the start and leaves them behind at the end. A frame rate of 0
// is stored as -1, and the vsync count is held between 0 and 4, so 9 becomes 4 and -3 becomes 0.
TEST(AppSettings, FrameRateAndVSync) {
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  Application::SetTargetFrameRate(-1);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(60);

  EXPECT_EQ(Application::vSyncCount(), 0);
  Application::SetVSyncCount(2);
  EXPECT_EQ(Application::vSyncCount(), 2);
  Application::SetVSyncCount(9);
  EXPECT_EQ(Application::vSyncCount(), 4);
  Application::SetVSyncCount(-3);
  EXPECT_EQ(Application::vSyncCount(), 0);
}

TEST(AppSettings, ScreenSizeNeverDropsBelowOnePixel) {
  Application::SetScreenSize(1280, 720);
  EXPECT_EQ(Application::ScreenWidth(), 1280);
  EXPECT_EQ(Application::ScreenHeight(), 720);
  Application::SetScreenSize(0, -5);
  EXPECT_EQ(Application::ScreenWidth(), 1);
  EXPECT_EQ(Application::ScreenHeight(), 1);
  // The size is shared by the process, so a normal one is set again in place of 1 by 1.
  Application::SetScreenSize(1920, 1080);
}

// SetFullScreen records the wish and passes it to the hook; SetFullScreenState just records what
// is already the case. The hook therefore sees true and false, but neither the reported states nor
// the request made after its removal.
TEST(AppSettings, FullScreenRequestReachesTheHookButReportedStateDoesNot) {
  std::vector<bool> requests;
  Application::SetFullScreenHook([&](bool fullScreen) { requests.push_back(fullScreen); });
  Application::SetFullScreen(true);
  EXPECT_TRUE(Application::FullScreen());
  Application::SetFullScreenState(false);
  EXPECT_FALSE(Application::FullScreen());
  Application::SetFullScreen(false);
  Application::SetFullScreenHook(nullptr);
  Application::SetFullScreen(true);  // no hook installed: only recorded
  EXPECT_TRUE(Application::FullScreen());
  Application::SetFullScreenState(false);
  EXPECT_EQ(requests, (std::vector<bool>{true, false}));
}

TEST(AppSettings, CopiedTextIsKeptAndHandedToTheClipboardHookWhileOneIsInstalled) {
  std::vector<std::string> copied;
  Application::SetClipboardHook([&](const std::string& text) { copied.push_back(text); });
  Application::SetClipboardText("Race me! https://example.com/dirtline");
  // The hook refers to the local vector, so it is removed before the test ends. Text set from here
  // on is still kept, but not handed out.
  Application::SetClipboardHook(nullptr);
  Application::SetClipboardText("kept by the game alone");
  EXPECT_EQ(Application::ClipboardText(), "kept by the game alone");
  EXPECT_EQ(copied, std::vector<std::string>{"Race me! https://example.com/dirtline"});
  Application::SetClipboardText("");
}

TEST(AppSettings, SystemMemoryIsPlausible) {
  const int megabytes = Application::SystemMemorySize();
  EXPECT_GE(megabytes, 64);
  // A second reading must match the first, so the figure cannot be one that drifts during a run,
  // such as free memory.
  EXPECT_EQ(Application::SystemMemorySize(), megabytes);
}

TEST(AppSettings, ReachabilityOverrideWinsUntilCleared) {
  for (auto value : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                     NetworkReachability::ReachableViaLocalAreaNetwork}) {
    Application::SetReachabilityOverride(value);
    EXPECT_EQ(Application::internetReachability(), value);
  }
  Application::SetReachabilityOverride(std::nullopt);
  // The real answer depends on the machine, so one of the three known values is enough.
  const auto probed = Application::internetReachability();
  EXPECT_TRUE(probed == NetworkReachability::NotReachable ||
              probed == NetworkReachability::ReachableViaCarrierDataNetwork ||
              probed == NetworkReachability::ReachableViaLocalAreaNetwork);
}

// An empty path means no override. The default is worked out at each call, as the blocks change
// the environment without resetting anything in between. An override is used as it stands, with no
// dirtline folder added.
TEST(AppSettings, PersistentDataPathDefaultsAndOverride) {
  Application::SetPersistentDataPath("");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ(Application::persistentDataPath(), "/srv/xdg/dirtline");
  }
  {
    // A relative XDG_DATA_HOME is ignored as if it were unset, and the path falls back to
    // .local/share under HOME.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
    ScopedEnv home("HOME", "/home/rider");
    EXPECT_EQ(Application::persistentDataPath(), "/home/rider/.local/share/dirtline");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/rider");
    EXPECT_EQ(Application::persistentDataPath(), "/home/rider/.local/share/dirtline");
    Application::SetPersistentDataPath("/data/dir");
    EXPECT_EQ(Application::persistentDataPath(), "/data/dir");
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), "/home/rider/.local/share/dirtline");
  }
}

}  // namespace
}  // namespace engine
