#pragma once
// Runs the real dirtline binary with arguments and collects its exit status and output.
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

RunResult RunDirtline(const std::vector<std::string>& args);

// Runs the binary until `ready` holds (polled, at most `patience` seconds), then sends it `signal` and waits.
RunResult RunDirtlineUntilSignalled(const std::vector<std::string>& args, int signal,
                                    const std::function<bool()>& ready, double patience = 10);

// A fresh empty folder under the test temp dir.
std::string MakeTempDir(const std::string& prefix);
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& content);
std::string ReadFile(const std::string& path);

}  // namespace testsupport
