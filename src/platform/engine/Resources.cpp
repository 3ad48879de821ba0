/*
 * Turns caller-supplied relative paths into files under one canonical root, and keeps a separate
 * map of named prefab builders. A path first passes a lexical check, is then joined to the root
 * and resolved through symlinks, and is used only if the result still lies inside the root. The
 * root is shared state behind a mutex, worked out on first need; the prefab map has no lock.
 * Failures come back as an empty optional, an empty list or null.
 */
#include "platform/engine/Resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct ResourcesState {
  std::mutex mutex;
  // Empty means not worked out yet, or reset by SetRoot; the next CurrentRoot call fills it from
  // the default.
  std::optional<fs::path> root;
};

ResourcesState& State() {
  static ResourcesState state;
  return state;
}

// Canonical form without a trailing separator, so component-wise prefix tests work.
std::optional<fs::path> Canonical(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return std::nullopt;
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) return std::nullopt;
  // A trailing separator leaves an empty last component, which would never match a real child's
  // component. The second test keeps a bare "/" as it is.
  if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
  return resolved;
}

// Inside means every root component was matched, so the root itself counts. Comparing components
// rather than characters keeps "/a/assets2" out of "/a/assets". Both paths must already be
// canonical.
bool IsWithin(const fs::path& root, const fs::path& candidate) {
  auto [rootEnd, candidateEnd] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end();
}

fs::path ResolveRoot(const fs::path& requested) {
  // An unresolvable or missing folder is kept as the root after the warning, so later lookups
  // simply find nothing until it exists.
  fs::path root = Canonical(requested).value_or(requested);
  std::error_code error;
  if (!fs::is_directory(root, error)) Log::Warning("Resources root {:?} is not a folder", root.string());
  return root;
}

// Returns a copy, so callers work on a stable root while another thread calls SetRoot. The default
// is resolved with the lock held, so neither DefaultRoot nor ResolveRoot may call back into here:
// the mutex is not recursive.
fs::path CurrentRoot() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.root) state.root = ResolveRoot(Resources::DefaultRoot());
  return *state.root;
}

// Lexical checks on the caller's string; the refusal is logged here.
std::optional<fs::path> CheckRelative(std::string_view relativePath) {
  const char* reason = nullptr;
  // System calls stop at the first NUL, so the file opened would differ from the path that was
  // checked.
  if (relativePath.find('\0') != std::string_view::npos) {
    reason = "NUL byte";
  } else {
    fs::path path{std::string(relativePath)};
    if (path.has_root_path()) {
      reason = "absolute path";
    } else if (std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; })) {
      reason = "parent folder";
    } else {
      return path;
    }
  }
  Log::Warning("Resources refused {:?}: {}", relativePath, reason);
  return std::nullopt;
}

// Follows symlinks and refuses anything that ends up outside the root.
std::optional<fs::path> Confine(const fs::path& root, const fs::path& relative, std::string_view shown) {
  // Missing files pass this step, because weak canonicalisation resolves only the part that
  // exists; callers test existence themselves.
  auto resolved = Canonical(root / relative);
  if (!resolved) {
    Log::Warning("Resources refused {:?}: cannot be resolved", shown);
    return std::nullopt;
  }
  if (!IsWithin(root, *resolved)) {
    Log::Warning("Resources refused {:?}: outside the assets folder", shown);
    return std::nullopt;
  }
  return resolved;
}

std::optional<fs::path> Resolve(std::string_view relativePath) {
  auto relative = CheckRelative(relativePath);
  if (!relative) return std::nullopt;
  return Confine(CurrentRoot(), *relative, relativePath);
}

// Only A to Z change, so the result does not depend on the locale and other bytes stay intact.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::optional<std::string> ReadBounded(const fs::path& file, std::string_view shown) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) return std::nullopt;
  if (size > Resources::maxTextSize) {
    Log::Warning("Resources refused {:?}: {} bytes is over the {} byte limit", shown, size, Resources::maxTextSize);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Sized by the stat, one byte over so a file that grew since then is noticed; only a grown file reads on.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  std::size_t got = static_cast<std::size_t>(in.gcount());
  // A full buffer means the file outgrew its size check. With 100 bytes reported, the buffer holds
  // 101; filling it doubles the buffer to 202. Growth stops at one byte over the limit, just
  // enough to prove the file too large without reading the rest.
  while (in && got == text.size() && got <= Resources::maxTextSize) {
    text.resize(std::min<std::size_t>(text.size() * 2, static_cast<std::size_t>(Resources::maxTextSize) + 1));
    in.read(text.data() + got, static_cast<std::streamsize>(text.size() - got));
    got += static_cast<std::size_t>(in.gcount());
  }
  text.resize(got);
  if (text.size() > Resources::maxTextSize) {
    Log::Warning("Resources refused {:?}: over the {} byte limit", shown, Resources::maxTextSize);
    return std::nullopt;
  }
  return text;
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
  auto& state = State();
  std::optional<fs::path> resolved;
  // Resolved before taking the lock, so disk access here does not hold up readers. An empty
  // argument stores an empty root, which makes CurrentRoot look up the default again.
  if (!root.empty()) resolved = ResolveRoot(root);
  std::lock_guard lock(state.mutex);
  state.root = std::move(resolved);
}

fs::path Resources::Root() { return CurrentRoot(); }

fs::path Resources::DefaultRoot() {
  if (const char* env = std::getenv("DIRTLINE_ASSETS"); env != nullptr && env[0] != '\0') return fs::path(env);
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = exe.parent_path() / ".." / "share" / "dirtline" / "assets";
    // The ".." is removed lexically here; CurrentRoot still canonicalises the result.
    if (fs::is_directory(installed, error)) return installed.lexically_normal();
  }
#ifdef DIRTLINE_SOURCE_ASSETS
  return fs::path(DIRTLINE_SOURCE_ASSETS);
#else
  return fs::current_path(error) / "assets";
#endif
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath) {
  auto relative = CheckRelative(relativePath);
  if (!relative) return std::nullopt;
  const fs::path root = CurrentRoot();
  // For "data/level" this tries "data/level", "data/level.txt" and "data/level.json". The first
  // regular file decides: if it is too large or unreadable, the later suffixes are not tried.
  for (const char* suffix : {"", ".txt", ".json"}) {
    fs::path candidate = *relative;
    candidate += suffix;
    const std::string shown = std::string(relativePath) + suffix;
    auto resolved = Confine(root, candidate, shown);
    // A refused candidate ends the search; a merely missing one moves on to the next suffix.
    if (!resolved) return std::nullopt;
    std::error_code error;
    if (fs::is_regular_file(*resolved, error)) return ReadBounded(*resolved, shown);
  }
  return std::nullopt;
}

std::vector<std::string> Resources::ListFolder(std::string_view relativeFolder,
                                               const std::vector<std::string>& extensions) {
  std::vector<std::string> found;
  auto relative = CheckRelative(relativeFolder);
  if (!relative) return found;
  const fs::path root = CurrentRoot();
  auto folder = Confine(root, *relative, relativeFolder);
  std::error_code error;
  if (!folder || !fs::is_directory(*folder, error)) return found;

  std::vector<std::string> wanted;
  for (const std::string& extension : extensions) {
    // Both "PNG" and ".png" become ".png", the form path::extension gives. An empty string stays
    // empty and matches names without an extension.
    wanted.push_back(AsciiLower(extension.empty() || extension.front() == '.' ? extension : "." + extension));
  }
  // Uses the error-code increment, so a folder that fails midway ends the listing with the entries
  // found so far instead of throwing.
  for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    const std::string extension = AsciiLower(name.extension().string());
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), extension) == wanted.end()) continue;
    const std::string entry = (*relative / name).lexically_normal().generic_string();
    // Each entry is confined again, since it may itself be a symlink leading outside. The link's
    // own name is listed, not its target.
    auto resolved = Confine(root, *relative / name, entry);
    std::error_code fileError;
    if (resolved && fs::is_regular_file(*resolved, fileError)) found.push_back(entry);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool Resources::Exists(std::string_view relativePath) { return FullPath(relativePath).has_value(); }

// The lexical and symlink checks come first, so existence is never tested for a path outside the
// root.
std::optional<fs::path> Resources::FullPath(std::string_view relativePath) {
  auto resolved = Resolve(relativePath);
  std::error_code error;
  if (!resolved || !fs::exists(*resolved, error)) return std::nullopt;
  return resolved;
}

std::optional<Resources::FileStamp> Resources::Stamp(std::string_view relativePath) {
  auto resolved = Resolve(relativePath);
  if (!resolved) return std::nullopt;
  std::error_code error;
  if (!fs::is_regular_file(*resolved, error)) return std::nullopt;
  FileStamp stamp{*resolved, fs::file_size(*resolved, error), {}};
  // Checked before the next call, which would overwrite the error from file_size.
  if (error) return std::nullopt;
  stamp.written = fs::last_write_time(*resolved, error);
  if (error) return std::nullopt;
  return stamp;
}

namespace {

// The transparent comparator lets lookups take a string_view without building a string. The map is
// created on first use, so registration does not depend on static initialisation order.
std::map<std::string, Prefab, std::less<>>& Prefabs() {
  static std::map<std::string, Prefab, std::less<>> prefabs;
  return prefabs;
}

}  // namespace

void Resources::RegisterPrefab(std::string name, Prefab prefab) { Prefabs()[std::move(name)] = std::move(prefab); }

void Resources::UnregisterPrefab(std::string_view name) {
  auto& prefabs = Prefabs();
  if (auto it = prefabs.find(name); it != prefabs.end()) prefabs.erase(it);
}

bool Resources::HasPrefab(std::string_view name) { return Prefabs().find(name) != Prefabs().end(); }

GameObject* Resources::InstantiatePrefab(std::string_view name, Transform* parent) {
  auto& prefabs = Prefabs();
  auto it = prefabs.find(name);
  // A name registered with an empty builder counts as unknown; calling it would throw.
  if (it == prefabs.end() || !it->second) {
    Log::Warning("No prefab named {:?}", std::string(name));
    return nullptr;
  }
  // A copy, so a builder that registers prefabs itself cannot pull the one running from under it.
  Prefab prefab = it->second;
  return &Instantiate(prefab, parent);
}

}  // namespace engine
