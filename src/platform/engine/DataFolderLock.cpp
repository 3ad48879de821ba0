#include "platform/engine/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

std::optional<pid_t> ReadPid(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return std::nullopt;
  std::string_view digits(text, static_cast<std::size_t>(n));
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) digits.remove_suffix(1);
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
  fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    failure_ = std::strerror(errno);
    return;
  }
  int rc = 0;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      state_ = State::Taken;
      holder_ = ReadPid(fd_);
    } else {
      failure_ = std::strerror(error);
    }
    close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::Held;
  // Only for the message of a refused start; the lock, not the file's content, decides.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; a refused start then names no process.
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ < 0) return;
  if (state_ == State::Held && ftruncate(fd_, 0) != 0) {
    // A pid left in the file names a process that no longer holds anything; harmless.
  }
  close(fd_);  // drops the lock
}

}  // namespace engine
