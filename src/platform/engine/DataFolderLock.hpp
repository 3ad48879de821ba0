#pragma once
// One game per data folder: an advisory lock on "dirtline.lock" in the folder, held for as long as the
// object lives. The kernel drops it with the process however that ends (kill -9 too), so a file left on disk
// by a dead game never blocks the next start; the file itself stays and only says who held it last.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "dirtline.lock";

  enum class State {
    Held,    // this process has the folder
    Taken,   // another process holds the lock
    Failed,  // no lock file could be made (the folder is unusable): nothing to protect, nothing to refuse
  };

  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  // The holder's process id as it wrote it into the file, when it is readable.
  std::optional<pid_t> holder() const { return holder_; }
  // Why the lock file could not be made (Failed only).
  const std::string& failure() const { return failure_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::Failed;
  std::optional<pid_t> holder_;
  std::string failure_;
};

}  // namespace engine
