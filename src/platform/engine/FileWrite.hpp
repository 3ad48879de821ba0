#pragma once
// Writes a whole file so that a reader never sees half of it: a regular file (or a missing one) is written
// to a temporary file beside it and renamed over it once every byte is on disk; a special file such as a
// pipe or /dev/full is written directly. Every write, the flush and the close are checked.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// nullopt when the file was written; otherwise why not (the system's words, e.g. "No space left on device").
std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Writes every byte to an open descriptor, going on after short writes and interruptions; 0 or the errno.
int WriteAllBytes(int fd, std::string_view bytes);

}  // namespace engine
