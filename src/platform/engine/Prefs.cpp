#include "platform/engine/Prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The layout of version 1. The stored text is compared on open, so a table of the same name made by anything
// else is recognised as foreign. `value` has no declared type so SQLite keeps each value's storage class.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
    "value CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(type = 1 AND typeof(value) IN ('real', 'null')) OR "
    "(type = 2 AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool IsBusy(int resultCode) { return (resultCode & 0xff) == SQLITE_BUSY || (resultCode & 0xff) == SQLITE_LOCKED; }

// Errors that say nothing about the file itself: moving it aside would throw away good data.
bool IsTransient(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// Renames the file and its companions so that the moved set still opens as one database. A log that cannot go
// along is removed: left behind, it could be replayed into the fresh file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& failure) {
  const fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = WithSuffix(base, "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (ec) {
    failure = ec.message();
    return std::nullopt;
  }
  for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, companion), ec);
    if (!ec) continue;
    const std::string renameFailure = ec.message();
    fs::remove(from, ec);
    if (fs::exists(from, ec)) {
      failure = fmt::format("{} stays next to the file: {}", from.string(), renameFailure);
      return std::nullopt;
    }
  }
  return target;
}

PrefsStore*& BoundStore() {
  static PrefsStore* bound = nullptr;
  return bound;
}

}  // namespace

// One open SQLite connection with the statements the store reuses.
class PrefsStore::Database {
 public:
  struct Error {
    bool transient = false;
    bool busy = false;
    std::string reason;
  };

  explicit Database(BusyWait& wait) : wait_(wait) {}

  // Looks at an existing file without writing to it, so a damaged file (and its log) is moved aside exactly
  // as it was found. A read-write connection would replay and remove the log on close.
  static std::optional<Error> Check(const fs::path& file, BusyWait& wait) {
    Database probe(wait);
    if (auto error = probe.Connect(file, SQLITE_OPEN_READONLY)) return error;
    if (auto error = probe.CheckIntegrity()) return error;
    bool fresh = false;
    return probe.InspectSnapshot(fresh);
  }

  // Opens the file for use, creating the table in a fresh one, and loads it into `table`.
  std::optional<Error> Open(const fs::path& file, std::map<std::string, Value, std::less<>>& table) {
    if (auto error = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return error;
    if (auto error = Configure()) return error;
    if (auto error = EnsureSchema()) return error;
    if (auto error = PrepareStatements()) return error;
    return Load(table);
  }

  // Writes the changes in one transaction; says why on failure, after rolling back.
  std::optional<Error> Write(const std::map<std::string, std::optional<Value>, std::less<>>& changes) {
    int rc = Run(begin_.get());
    if (rc == SQLITE_DONE) {
      for (const auto& [key, change] : changes) {
        rc = change ? RunUpsert(key, *change) : RunDelete(key);
        if (rc != SQLITE_DONE) break;
      }
    }
    if (rc == SQLITE_DONE) rc = Run(commit_.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    Error error = Failure(rc);
    if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
    return error;
  }

  std::optional<std::string> Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    return std::string(sqlite3_errmsg(db_.get()));
  }

 private:
  Error Failure(int rc) const {
    return {IsTransient(rc), IsBusy(rc),
            db_ ? std::string(sqlite3_errmsg(db_.get())) : std::string(sqlite3_errstr(rc))};
  }

  // In place of a fixed busy timeout: a frame's commit gives up at once, the start and the end of a run
  // wait for as long as the store allows.
  static int OnBusy(void* context, int) {
    auto& wait = *static_cast<BusyWait*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (now >= wait.until) return 0;
    ++wait.sleeps;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(2), wait.until - now));
    return 1;
  }

  Statement Prepare(const char* sql, int& rc) const {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
  }

  static int Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
  }

  // The first result column of a one-row statement, as text.
  std::optional<std::string> QueryText(const char* sql, Error& error) const {
    int rc = SQLITE_OK;
    Statement statement = Prepare(sql, rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return ColumnText(statement.get(), 0);
    if (rc == SQLITE_DONE) return std::string();
    error = Failure(rc);
    return std::nullopt;
  }

  std::optional<Error> Connect(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      Error error = Failure(rc);
      if (auto limit = PathLimitExceeded(file)) error.reason = *limit;
      return error;
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_handler(db_.get(), &Database::OnBusy, &wait_);
    return std::nullopt;
  }

  std::optional<Error> CheckIntegrity() {
    Error error;
    auto result = QueryText("PRAGMA integrity_check(1)", error);
    if (!result) return error;
    if (*result != "ok") {
      std::replace(result->begin(), result->end(), '\n', ' ');
      return Error{false, false, "integrity check: " + *result};
    }
    return std::nullopt;
  }

  std::optional<Error> Configure() {
    Error error;
    // WAL keeps every committed transaction through a killed process; NORMAL skips the fsync per commit,
    // which only matters on power loss, and Save() checkpoints for that case.
    auto mode = QueryText("PRAGMA journal_mode=WAL", error);
    if (!mode) return error;
    if (*mode != "wal") Log::Warning("Prefs: journal mode of the store is {} instead of wal", *mode);
    if (int rc = sqlite3_exec(db_.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failure(rc);
    }
    return std::nullopt;
  }

  // SQLite's "unable to open database file" does not say that the name was too long for it. The limit is
  // the VFS's, less room for the "-journal" the pager adds to the full path.
  static std::optional<std::string> PathLimitExceeded(const fs::path& file) {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::error_code ec;
    const std::size_t length = fs::absolute(file, ec).string().size();
    if (vfs == nullptr || ec) return std::nullopt;
    const std::size_t limit = static_cast<std::size_t>(std::max(0, vfs->mxPathname - 8));
    if (length <= limit) return std::nullopt;
    return fmt::format("the path is too long for SQLite ({} bytes, at most {})", length, limit);
  }

  // A file that already holds the table is only read, so a write lock held elsewhere does not hold up the
  // start. A fresh one is made under a write lock, so two processes do not both create the table.
  std::optional<Error> EnsureSchema() {
    bool fresh = false;
    if (auto result = InspectSnapshot(fresh); result || !fresh) return result;
    if (int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failure(rc);
    }
    auto result = Inspect(fresh);
    if (!result && fresh) result = CreateTable();
    const char* end = result ? "ROLLBACK" : "COMMIT";
    int rc = sqlite3_exec(db_.get(), end, nullptr, nullptr, nullptr);
    if (!result && rc != SQLITE_OK) {
      result = Failure(rc);
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return result;
  }

  // Inspect in a read transaction of its own: its queries must see one state of the file, not a version
  // from before and a table from after another process made a fresh file.
  std::optional<Error> InspectSnapshot(bool& fresh) const {
    if (int rc = sqlite3_exec(db_.get(), "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK) return Failure(rc);
    auto result = Inspect(fresh);
    sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    return result;
  }

  // A fresh file has no tables and version 0; anything else must be this store's current layout.
  std::optional<Error> Inspect(bool& fresh) const {
    Error error;
    auto version = QueryText("PRAGMA user_version", error);
    if (!version) return error;
    auto tables = QueryText("SELECT count(*) FROM sqlite_schema", error);
    if (!tables) return error;
    fresh = *version == "0" && *tables == "0";
    if (fresh) return std::nullopt;
    if (*version != std::to_string(kSchemaVersion)) {
      return Error{false, false, fmt::format("schema version {} is not {}", *version, kSchemaVersion)};
    }
    auto layout = QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", error);
    if (!layout) return error;
    if (*layout != kCreateTable) return Error{false, false, "unexpected table layout"};
    return std::nullopt;
  }

  std::optional<Error> CreateTable() {
    if (int rc = sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failure(rc);
    }
    const std::string setVersion = fmt::format("PRAGMA user_version={}", kSchemaVersion);
    if (int rc = sqlite3_exec(db_.get(), setVersion.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failure(rc);
    }
    return std::nullopt;
  }

  std::optional<Error> PrepareStatements() {
    int rc = SQLITE_OK;
    begin_ = Prepare("BEGIN IMMEDIATE", rc);
    if (rc == SQLITE_OK) commit_ = Prepare("COMMIT", rc);
    if (rc == SQLITE_OK) rollback_ = Prepare("ROLLBACK", rc);
    if (rc == SQLITE_OK) upsert_ = Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", rc);
    if (rc == SQLITE_OK) remove_ = Prepare("DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return Failure(rc);
    return std::nullopt;
  }

  // This store never writes a row that breaks the type rules (and the read-only integrity check does not
  // evaluate CHECK constraints), so such a row is damage like any other.
  std::optional<Error> Load(std::map<std::string, Value, std::less<>>& table) {
    int rc = SQLITE_OK;
    Statement select = Prepare("SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return Failure(rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      std::string key = ColumnText(row, 0);
      const int storage = sqlite3_column_type(row, 2);
      const auto type = sqlite3_column_int64(row, 1);
      const auto number = sqlite3_column_int64(row, 2);
      if (type == 0 && storage == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()) {
        table.insert_or_assign(std::move(key), Value(std::in_place_index<0>, static_cast<std::int32_t>(number)));
      } else if (type == 1 && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL.
        const float value = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                   : static_cast<float>(sqlite3_column_double(row, 2));
        table.insert_or_assign(std::move(key), Value(std::in_place_index<1>, value));
      } else if (type == 2 && storage == SQLITE_TEXT) {
        table.insert_or_assign(std::move(key), Value(std::in_place_index<2>, ColumnText(row, 2)));
      } else {
        table.clear();
        return Error{false, false, "a value does not match its type"};
      }
    }
    if (rc != SQLITE_DONE) {
      table.clear();
      return Failure(rc);
    }
    return std::nullopt;
  }

  int RunUpsert(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<0>(&value)) {
      sqlite3_bind_int(statement, 3, *i);
    } else if (const auto* f = std::get_if<1>(&value)) {
      sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
      const std::string& text = std::get<2>(value);
      sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Run(statement);
  }

  int RunDelete(const std::string& key) {
    sqlite3_bind_text64(remove_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(remove_.get());
  }

  BusyWait& wait_;
  // Declared before the statements so they are finalised before the connection closes.
  DatabaseHandle db_;
  Statement begin_, commit_, rollback_, upsert_, remove_;
};

const char* PrefsTypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int: return "int";
    case PrefsType::Float: return "float";
    case PrefsType::String: return "string";
  }
  return "?";
}

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)), wantsFile_(true) {
  if (file_.empty()) {
    // SQLite would open a private temporary file that looks persistent but is gone at exit.
    Log::Error("Prefs: no file given; keeping preferences in memory only");
    return;
  }
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    Log::Error("Prefs: cannot create the folder of {}: {}; keeping preferences in memory only", file_.string(),
               ec.message());
    return;
  }
  busy_.until = std::chrono::steady_clock::now() + kOpenWait;
  if (TryOpen(table_) == OpenResult::Opened) Log::Info("Prefs: opened {} (entries: {})", file_.string(), table_.size());
}

PrefsStore::OpenResult PrefsStore::TryOpen(Table& table) {
  auto unusable = [this] {
    waitingToOpen_ = false;
    pending_.clear();
    return OpenResult::Unusable;
  };
  std::error_code ec;
  std::optional<Database::Error> error;
  if (fs::exists(file_, ec)) error = Database::Check(file_, busy_);
  auto database = std::make_unique<Database>(busy_);
  if (!error) error = database->Open(file_, table);
  if (error && !error->transient && fs::exists(file_, ec)) {
    database.reset();
    table.clear();
    std::string failure;
    auto movedTo = MoveAside(file_, failure);
    if (!movedTo) {
      Log::Error("Prefs: {} is damaged ({}) and could not be moved aside ({}); keeping preferences in memory only",
                 file_.string(), error->reason, failure);
      return unusable();
    }
    Log::Warning("Prefs: {} is damaged ({}); moved aside to {} and starting with defaults", file_.string(),
                 error->reason, movedTo->string());
    database = std::make_unique<Database>(busy_);
    error = database->Open(file_, table);
  }
  if (error) {
    table.clear();
    if (error->transient) {
      lastFailureBusy_ = error->busy;
      // One line per run of failures, as for commits.
      if (failedOpens_++ == 0) {
        Log::Error("Prefs: cannot open {} yet: {}; keeping this run's changes in memory and retrying every frame",
                   file_.string(), error->reason);
      }
      waitingToOpen_ = true;
      return OpenResult::Retry;
    }
    Log::Error("Prefs: cannot open {}: {}; keeping preferences in memory only", file_.string(), error->reason);
    return unusable();
  }
  database_ = std::move(database);
  waitingToOpen_ = false;
  return OpenResult::Opened;
}

// What the run changed while it waited goes over what the file holds: those changes are newer.
bool PrefsStore::RetryOpen() {
  Table loaded;
  if (TryOpen(loaded) != OpenResult::Opened) return false;
  for (auto& [key, change] : pending_) {
    if (change) {
      loaded.insert_or_assign(key, *change);
    } else {
      loaded.erase(key);
    }
  }
  table_ = std::move(loaded);
  Log::Info("Prefs: opened {} after {} attempts (entries: {}, changes of this run on top: {})", file_.string(),
            failedOpens_ + 1, table_.size(), pending_.size());
  failedOpens_ = 0;
  return true;
}

PrefsStore::~PrefsStore() {
  if (BoundStore() == this) BoundStore() = nullptr;
  try {
    if (!Flush() && !pending_.empty()) {
      Log::Error("Prefs: {} changes of this run could not be written to {} and are lost", pending_.size(),
                 file_.string());
    }
  } catch (const std::exception& e) {
    Log::Exception(e, "Prefs: final commit");
  }
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = table_.find(key);
  if (it == table_.end()) return defaultValue;
  const auto* value = std::get_if<0>(&it->second);
  return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = table_.find(key);
  if (it == table_.end()) return defaultValue;
  const auto* value = std::get_if<1>(&it->second);
  return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = table_.find(key);
  if (it == table_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<2>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Put(key, Value(std::in_place_index<0>, value)); }

void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, Value(std::in_place_index<1>, value)); }

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::in_place_index<2>, std::string(value)));
}

void PrefsStore::Put(std::string_view key, Value value) {
  auto it = table_.find(key);
  if (it == table_.end()) {
    it = table_.emplace(std::string(key), value).first;
  } else if (it->second == value) {
    return;  // games write the same value every frame; that need not cost a transaction
  } else {
    it->second = value;
  }
  if (!Tracking()) return;
  auto change = pending_.find(key);
  if (change == pending_.end()) {
    pending_.emplace(std::string(key), std::move(value));
  } else {
    change->second = std::move(value);
  }
}

bool PrefsStore::HasKey(std::string_view key) const { return table_.find(key) != table_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = table_.find(key);
  if (it == table_.end()) return;
  table_.erase(it);
  if (!Tracking()) return;
  auto change = pending_.find(key);
  if (change == pending_.end()) {
    pending_.emplace(std::string(key), std::nullopt);
  } else {
    change->second.reset();
  }
}

bool PrefsStore::Commit() { return CommitWithin(std::chrono::milliseconds(0)); }

// The waits of every Flush together stay within kFlushWait, so a run that flushes and then destroys its store
// does not wait twice for a lock that is not let go.
bool PrefsStore::Flush() {
  const auto start = std::chrono::steady_clock::now();
  const bool written = CommitWithin(flushWaitLeft_);
  flushWaitLeft_ -= std::min(
      flushWaitLeft_, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
  return written;
}

bool PrefsStore::CommitWithin(std::chrono::milliseconds wait) {
  busy_.until = std::chrono::steady_clock::now() + wait;
  if (waitingToOpen_ && !RetryOpen()) return false;
  if (pending_.empty() || !database_) return true;
  if (auto failure = database_->Write(pending_)) {
    lastFailureBusy_ = failure->busy;
    // One line per run of failures: a full disk would otherwise log every frame.
    if (failedCommits_++ == 0) {
      Log::Error("Prefs: could not write {} changes to {}: {}; keeping them in memory and retrying", pending_.size(),
                 file_.string(), failure->reason);
    }
    return false;
  }
  if (failedCommits_ > 0) {
    Log::Info("Prefs: wrote {} after {} failed attempts", file_.string(), failedCommits_);
    failedCommits_ = 0;
  }
  pending_.clear();
  return true;
}

bool PrefsStore::Save() {
  if (!Commit()) return false;
  if (!database_) return true;
  if (auto failure = database_->Checkpoint()) {
    Log::Warning("Prefs: could not checkpoint {}: {}", file_.string(), *failure);
    return false;
  }
  return true;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
  std::vector<PrefsEntry> entries;
  entries.reserve(table_.size());
  for (const auto& [key, value] : table_) {
    PrefsEntry& entry = entries.emplace_back();
    entry.key = key;
    entry.type = static_cast<PrefsType>(value.index());
    if (const auto* i = std::get_if<0>(&value)) entry.intValue = *i;
    if (const auto* f = std::get_if<1>(&value)) entry.floatValue = *f;
    if (const auto* s = std::get_if<2>(&value)) entry.stringValue = *s;
  }
  return entries;
}

bool PrefsStore::IsPersistent() const { return database_ != nullptr; }

bool PrefsStore::SavingFails() const {
  if (!wantsFile_) return false;
  if (!Tracking()) return true;
  const std::size_t failures = waitingToOpen_ ? failedOpens_ : failedCommits_;
  if (failures == 0) return false;
  return !lastFailureBusy_ || failures >= kBusyAttemptsBeforeNotice;
}

void Prefs::Bind(PrefsStore* store) { BoundStore() = store; }

PrefsStore& Prefs::Current() {
  if (PrefsStore* bound = BoundStore()) return *bound;
  static PrefsStore fallback;
  return fallback;
}

}  // namespace engine
