/*
 * Swaps in a file's new contents by filling a sibling and renaming it, or writes straight through
 * when the target is neither regular nor a directory. Both routes share one write loop, and errors
 * stay errno numbers until the route's end turns the first one into text.
 */
#include "platform/engine/FileWrite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Reason(int error) { return std::strerror(error); }

std::optional<std::string> WriteSpecial(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Reason(errno);
  int error = WriteAllBytes(fd, bytes);
  // Closes even after a failed write so the descriptor isn't leaked; the earlier error wins.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Reason(error);
  return std::nullopt;
}

}  // namespace

int WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a call that makes no progress would loop forever.
    if (wrote == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(info.st_mode)) return WriteSpecial(file, bytes);
  }

  std::filesystem::path temporary = file;
  // The process id keeps two processes from filling the same temporary file.
  temporary += ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Reason(errno);
  int error = WriteAllBytes(fd, bytes);
  // Some file systems report a full disk only when the data is pushed out.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Reason(error);
  }
  return std::nullopt;
}

}  // namespace engine
