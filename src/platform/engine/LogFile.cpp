/*
 * Keeps one open descriptor per log file and appends each line to it, until a write fails and the
 * descriptor becomes -1.
 */
#include "platform/engine/LogFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/FileWrite.hpp"

namespace engine {

std::filesystem::path LogFile::Previous(const std::filesystem::path& file) {
  std::filesystem::path previous = file;
  previous += ".1";
  return previous;
}

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& file) {
  // ENOENT only means there is no earlier file. After any other failure the open below still
  // truncates the old contents.
  if (::rename(file.c_str(), Previous(file).c_str()) != 0 && errno != ENOENT)
    std::fprintf(stderr, "dirtline: log %s could not be kept as %s: %s\n", file.c_str(), Previous(file).c_str(),
                 std::strerror(errno));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "dirtline: log %s could not be written: %s\n", file.c_str(), std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(file, fd));
}

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LogFile::Line(LogType type, std::string_view message) {
  if (fd_ < 0) return;
  std::string line;
  line.reserve(message.size() + 16);
  // Built whole so the line goes out in one call; the longest prefix, "[exception] ", plus the
  // newline takes 13 of the 16 spare bytes.
  line.append("[").append(LogTypeName(type)).append("] ").append(message).append("\n");
  if (const int error = WriteAllBytes(fd_, line); error != 0) {
    std::fprintf(stderr, "dirtline: log %s could not be written: %s\n", file_.c_str(), std::strerror(error));
    ::close(fd_);
    // Turns later calls into no-ops and keeps the destructor from closing the descriptor twice.
    fd_ = -1;
  }
}

}  // namespace engine
