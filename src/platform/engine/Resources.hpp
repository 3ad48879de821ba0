#pragma once
// Read-only access to the game's asset folder. Every path is relative to the root and can never leave it:
// absolute paths, ".." and symlinks that lead outside are refused with a warning. Safe from any thread.
// Also the named prefabs: object builders that a scene registers under an asset name, so a component can
// create "the asset named X" without knowing who builds it (main thread only).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.hpp"

namespace engine {

class Resources {
 public:
  // Text assets above this size are refused rather than read into memory.
  static constexpr std::uintmax_t maxTextSize = 16u * 1024u * 1024u;

  // An empty path restores the default root.
  static void SetRoot(const std::filesystem::path& root);
  // The resolved (canonical) root in use.
  static std::filesystem::path Root();
  // $DIRTLINE_ASSETS, else <exe dir>/../share/dirtline/assets when present, else the source tree's assets.
  static std::filesystem::path DefaultRoot();

  // Tries the path as given, then with ".txt" and ".json" appended.
  static std::optional<std::string> LoadText(std::string_view relativePath);
  // Regular files directly inside the folder whose extension matches one of `extensions`
  // (".png" or "png", any case; empty = every file), as root-relative paths, sorted.
  static std::vector<std::string> ListFolder(std::string_view relativeFolder,
                                             const std::vector<std::string>& extensions = {});
  static bool Exists(std::string_view relativePath);
  // Size and last write of a file, so a reader can keep what it parsed until the file changes.
  struct FileStamp {
    std::filesystem::path file;  // resolved
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const FileStamp&) const = default;
  };
  // nullopt when the file is missing, refused or no regular file.
  static std::optional<FileStamp> Stamp(std::string_view relativePath);
  // Absolute path of an existing file or folder under the root; nullopt when missing or refused.
  static std::optional<std::filesystem::path> FullPath(std::string_view relativePath);

  // Named prefabs. Registering a name again replaces its builder.
  static void RegisterPrefab(std::string name, Prefab prefab);
  static void UnregisterPrefab(std::string_view name);
  static bool HasPrefab(std::string_view name);
  // Instantiates the prefab (its lifecycle runs at once); null, with a warning, when the name is unknown.
  static GameObject* InstantiatePrefab(std::string_view name, Transform* parent = nullptr);
};

}  // namespace engine
