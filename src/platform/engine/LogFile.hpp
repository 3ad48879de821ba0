#pragma once
// The log file in the data folder, written for the case of a crash: every line goes to the file with one
// write of its own, so a killed process leaves every line it logged. The previous run's file is kept as
// "<name>.1" (one generation). A failed write is said once on stderr and the file is given up.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/engine/Log.hpp"

namespace engine {

class LogFile {
 public:
  // Moves an existing file to "<file>.1" and starts a new one; nullptr (said on stderr) when it cannot be made.
  static std::unique_ptr<LogFile> Open(const std::filesystem::path& file);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Line(LogType type, std::string_view message);

  static std::filesystem::path Previous(const std::filesystem::path& file);

 private:
  LogFile(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}

  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace engine
