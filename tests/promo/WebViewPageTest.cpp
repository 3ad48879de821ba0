// The built-in test page in a real browser engine: headless Chromium loads it from the game's endpoint,
// presses its three buttons (the page's own "?autopress" check) and the DOM it ends with is read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "promo/WebViewFixture.hpp"
#include "support/RunBinary.hpp"

// POSIX leaves it to the program to declare this. It is passed to posix_spawn so that the browser
// inherits the environment of the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Returns the first executable found under either name, or an empty string when there is none.
// Within one directory "chromium" wins, but an earlier PATH entry wins over both names in a later
// one.
std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // Without a further colon, find gives npos and min turns that into the end of the string. For
    // "/usr/bin:/bin" the slices are 0 to 8 and 9 to 13; start then becomes 14, past the size of
    // 13, and the loop ends.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
      if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

class WebViewPageTest : public testsupport::WebViewFixture {
 protected:
  // Runs the browser on `url` while frames go on, at most `patience`; its process group is killed after.
  // Returns the DOM it dumped, empty when it did not finish.
  std::string DumpDom(const std::string& chromium, const std::string& url, std::chrono::seconds patience) {
    // Profile, DOM dump and stderr share one new directory, so a run starts without browser state
    // from an earlier one and a single remove_all clears it.
    const std::string dir = testsupport::MakeTempDir("webview-page");
    const std::string out = dir + "/dom.html";
    const std::vector<std::string> args = {chromium,
                                           "--headless=new",
                                           "--no-sandbox",
                                           "--disable-gpu",
                                           "--no-first-run",
                                           "--no-default-browser-check",
                                           "--disable-extensions",
                                           "--user-data-dir=" + dir + "/profile",
                                           "--virtual-time-budget=15000",
                                           "--dump-dom",
                                           url};
    std::vector<char*> argv;
    // posix_spawn takes a null-terminated array of mutable pointers. These point into the strings
    // of args, which must stay alive and unchanged until the spawn has returned.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid. That is what lets
    // kill(-pid) reach the helpers without hitting the test process.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, chromium.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << chromium;
      return {};
    }
    const auto until = std::chrono::steady_clock::now() + patience;
    int status = 0;
    bool exited = false;
    // The page gets its answers while frames run, so this polls instead of blocking in waitpid,
    // which would stop the game the browser is waiting for. With WNOHANG the call returns 0 while
    // the child lives and its pid once it is reaped.
    while (!exited && std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    // Its helpers (renderer, zygote, crash handler) share the group.
    kill(-pid, SIGKILL);
    // Needed only after a timeout: the loop has already reaped a browser that exited, while a
    // killed one would stay a zombie without this.
    if (!exited) waitpid(pid, &status, 0);
    EXPECT_TRUE(exited) << "chromium did not finish within " << patience.count() << " s; stderr:\n"
                        << testsupport::ReadFile(dir + "/stderr");
    // A browser killed at the deadline may have written half a page, so its output is dropped and
    // the caller sees an empty DOM. The file has to be read before the directory is removed.
    const std::string dom = exited ? testsupport::ReadFile(out) : std::string();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return dom;
  }
};

TEST_F(WebViewPageTest, ItsThreeButtonsAskTheGameAndShowItsAnswers) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  BuildScreen();
  const std::string address = OpenedPage();
  ASSERT_FALSE(address.empty());

  const std::string dom = DumpDom(chromium, address + "?autopress=1", std::chrono::seconds(60));
  ASSERT_FALSE(dom.empty());
  // The dump is serialised HTML, so the ">" of each arrow comes back as "&gt;". The numbers are
  // the 1080 by 2340 screen set by the fixture, and matching the closing tag too rules out a
  // fourth answer.
  EXPECT_NE(dom.find("<pre id=\"autopress\" data-done=\"true\">"
                     "GetDimensions =&gt; { \"width\": \"1080\", \"height\": \"2340\" }\n"
                     "GetWidth =&gt; 1080\n"
                     "GetHeight =&gt; 2340\n"
                     "</pre>"),
            std::string::npos)
      << dom;
  // The paragraph holds the latest answer only: 2340 belongs to GetHeight, the last button
  // pressed.
  EXPECT_NE(dom.find("<p id=\"response\">2340</p>"), std::string::npos) << dom;
  for (const char* request : {"GetDimensions", "GetWidth", "GetHeight"})
    EXPECT_TRUE(Logged(std::string("Message received from JavaScript: ") + request)) << request;
  EXPECT_FALSE(Logged("Unexpected message"));
  // The browser asked for nothing the endpoint had to refuse except, at most, its favicon.
  EXPECT_LE(view_->server()->refusedRequests(), 1u);
}

}  // namespace
