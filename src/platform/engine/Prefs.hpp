#pragma once
// Persistent key-value preferences: 32-bit signed ints, floats and strings under case-sensitive keys.
// Reads and writes go to an in-memory table at once; Commit() (end of every frame) writes the frame's
// changes to SQLite in one transaction, so a crash or kill loses at most the changes since the last commit.
// A frame never waits for a lock another program holds on the file: the commit gives up at once and the
// next frame tries again. Main thread only: there is no locking anywhere in here.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefsType { Int = 0, Float = 1, String = 2 };
const char* PrefsTypeName(PrefsType type);  // "int", "float", "string"

// One stored value for reports and dumps; only the field matching `type` is meaningful.
struct PrefsEntry {
  std::string key;
  PrefsType type = PrefsType::Int;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

class PrefsStore {
 public:
  // Stored in PRAGMA user_version; bump it when the table layout changes and migrate older files on open.
  // A file of a version this build does not know is treated as damaged.
  static constexpr int kSchemaVersion = 1;

  // In memory only: nothing is read or written to disk (tests, and the facade's fallback).
  PrefsStore();
  // Backed by one SQLite file, created with its parent folders if missing. Never throws: a damaged or
  // unreadable file is renamed to "<file>.damaged-<UTC timestamp>" (with its -wal/-shm) and the store starts
  // empty; if no file can be used at all the store keeps working in memory and says so in the log. A file
  // that is only locked or briefly unusable (busy, disk full) is opened again at each commit; the run plays
  // on in memory meanwhile, and once it opens its values are loaded under the run's own changes.
  explicit PrefsStore(std::filesystem::path file);
  // Flushes what is still pending, so a clean shutdown loses nothing.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key stored with another type reads as the default (0 / 0.0f / "" without one); HasKey still says true.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // A set replaces the key's value and its type.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes the pending changes in one transaction, without waiting for a lock held elsewhere. On failure
  // they are logged and kept for the next call.
  bool Commit();
  // Commit for the end of a run: waits up to kFlushWait in all for a lock held elsewhere.
  bool Flush();
  // Commit, then checkpoint the write-ahead log into the database file so the data also survives a power
  // loss, not only a crash of the process.
  bool Save();

  std::vector<PrefsEntry> Entries() const;  // sorted by key (byte order)
  std::size_t PendingChanges() const { return pending_.size(); }
  // True while a database file backs the store; false for the in-memory mode, after opening failed and
  // while it waits for the file to open.
  bool IsPersistent() const;
  // True while a store made for a file is not saving: it could not be opened, its commits fail, or a lock
  // has kept it from the file for about a second of frames (a busy frame or two is no news).
  bool SavingFails() const;
  // How often this store slept waiting for a lock held elsewhere (only the start and Flush() may).
  std::size_t BusySleeps() const { return busy_.sleeps; }
  const std::filesystem::path& File() const { return file_; }

  static constexpr std::chrono::milliseconds kOpenWait{100};
  static constexpr std::chrono::milliseconds kFlushWait{2000};
  static constexpr std::size_t kBusyAttemptsBeforeNotice = 60;

 private:
  using Value = std::variant<std::int32_t, float, std::string>;  // index == PrefsType
  using Table = std::map<std::string, Value, std::less<>>;
  class Database;
  // Until when SQLite's busy handler may sleep for a lock; the store moves it before each attempt.
  struct BusyWait {
    std::chrono::steady_clock::time_point until;
    std::size_t sleeps = 0;
  };
  enum class OpenResult { Opened, Retry, Unusable };

  void Put(std::string_view key, Value value);
  bool Tracking() const { return database_ != nullptr || waitingToOpen_; }
  OpenResult TryOpen(Table& table);
  bool RetryOpen();
  bool CommitWithin(std::chrono::milliseconds wait);

  std::filesystem::path file_;
  BusyWait busy_;
  std::unique_ptr<Database> database_;
  Table table_;
  // Changes since the last successful commit; an empty optional is a delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool wantsFile_ = false;
  bool waitingToOpen_ = false;
  bool lastFailureBusy_ = false;
  std::size_t failedCommits_ = 0;
  std::size_t failedOpens_ = 0;
  std::chrono::milliseconds flushWaitLeft_ = kFlushWait;
};

// The engine's preference calls, bound to the application's store. With nothing bound they use a
// process-local in-memory store, so early callers and tests never crash. Main thread only.
class Prefs {
 public:
  // nullptr unbinds. A store unbinds itself when destroyed.
  static void Bind(PrefsStore* store);
  static PrefsStore& Current();

  static std::int32_t GetInt(std::string_view key) { return Current().GetInt(key); }
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) { return Current().GetInt(key, defaultValue); }
  static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
  static float GetFloat(std::string_view key) { return Current().GetFloat(key); }
  static float GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static std::string GetString(std::string_view key) { return Current().GetString(key); }
  static std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static bool Save() { return Current().Save(); }
  static bool SavingFails() { return Current().SavingFails(); }
  // Called by the engine at the end of every frame.
  static bool Commit() { return Current().Commit(); }
  static std::vector<PrefsEntry> Entries() { return Current().Entries(); }
};

}  // namespace engine
