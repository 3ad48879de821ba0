/*
 * Runs the binary as a child process with its output sent to files in a fresh folder, then turns
 * the way it ended into a RunResult. Spawn starts the child and Reap waits for it; a Spawned
 * carries the pid and the paths between them. Reap collects the status and deletes the folder, so
 * it is called once per child. The signalled run polls between the two halves.
 */
#include "support/RunBinary.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = testing::TempDir() + "/" + prefix + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& content) {
  std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

struct Spawned {
  pid_t pid = -1;
  std::string dir, outPath, errPath;
};

Spawned Spawn(const std::vector<std::string>& args) {
  Spawned spawned;
  spawned.dir = MakeTempDir("run");
  spawned.outPath = spawned.dir + "/stdout";
  spawned.errPath = spawned.dir + "/stderr";
  std::vector<std::string> argvStrings{DIRTLINE_BINARY};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken once argvStrings is complete, because growing it could move the strings.
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files, unlike pipes, cannot fill up and block the child while nobody reads.
  posix_spawn_file_actions_addopen(&actions, 1, spawned.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, spawned.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // On failure pid stays -1, and Reap returns the default result with exit code -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) spawned.pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

RunResult Reap(const Spawned& spawned) {
  RunResult result;
  if (spawned.pid < 0) return result;
  int status = 0;
  waitpid(spawned.pid, &status, 0);
  // An end by signal is reported the way shells do: SIGTERM, 15, gives 143.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(spawned.outPath);
  result.err = ReadFile(spawned.errPath);
  std::error_code ec;
  std::filesystem::remove_all(spawned.dir, ec);
  return result;
}

}  // namespace

RunResult RunDirtline(const std::vector<std::string>& args) { return Reap(Spawn(args)); }

RunResult RunDirtlineUntilSignalled(const std::vector<std::string>& args, int signal,
                                    const std::function<bool()>& ready, double patience) {
  Spawned spawned = Spawn(args);
  if (spawned.pid < 0) return Reap(spawned);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
  // Looks for an early end without reaping it, so Reap still reads its status.
  auto running = [&spawned] {
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when the child is still running; si_pid, zeroed
    // beforehand, tells the two apart.
    return waitid(P_PID, static_cast<id_t>(spawned.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  };
  while (running() && !ready() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Also reached when the child has already ended. It has not been reaped yet, so its pid cannot
  // belong to another process.
  kill(spawned.pid, signal);
  return Reap(spawned);
}

}  // namespace testsupport
