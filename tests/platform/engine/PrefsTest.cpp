/*
 * Checks a key-value preferences store that holds typed values in memory and writes its changes to
 * a SQLite file on Commit. The first tests use a store without a file to check values, types and
 * keys, the next ones the static facade that forwards to whichever store is bound. The rest get a
 * folder and a log tap of their own, and mostly open the file with a second store to see what
 * reached the disk. Raw SQLite connections hold locks or damage files, and forked children die
 * without running destructors or work under a file size limit.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparing damaged files with their copies. A file that
// cannot be opened reads as an empty string, because the stream iterator is then at its end from
// the start.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content: trunc drops the old bytes first, so an empty view leaves a file of
// zero bytes.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file with a connection of its own, as another program (or a tamperer) would.
void ExecRaw(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // assertion, which returns from this function when it fails.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first row of SQLite's integrity check, which is "ok" for a sound database and
// otherwise names a problem. The text stays "cannot open" if opening, preparing or stepping fails.
// The read-only flag keeps the check from creating a file that is not there.
std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into result before the finalize below
      // frees it.
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  // A failed open usually still hands out a connection that has to be closed, so this runs on both
  // paths; closing a null one does nothing.
  sqlite3_close(db);
  return result;
}

struct LogLine {
  LogType type;
  std::string message;
};

// A fresh folder per test and the log lines the test produced.
class PrefsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for repeats of a test within one process. A folder left by an earlier process with the
    // same id is removed below.
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("dirtline-prefs-{}-{}-{}-{}", getpid(), info->test_suite_name(), info->name(),
                                   counter++);
    // Names of parameterized suites and tests contain slashes, which would otherwise turn the one
    // folder name into nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.db";
    // The message is a view that need not outlive the callback, so the line keeps a copy of its
    // own.
    tap = Log::AddTap([this](LogType type, std::string_view message) { lines.push_back({type, std::string(message)}); });
  }
  void TearDown() override {
    // The tap captures this and goes first, before lines is destroyed. The error_code overload
    // below keeps a failed cleanup from throwing out of TearDown.
    Log::RemoveTap(tap);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

 public:
  // The members from here on are public because the lambdas in kDamageCases, which are not part of
  // the class, use file and MakeRealStore.
  std::vector<LogLine> LinesOf(LogType type) const {
    std::vector<LogLine> result;
    for (const auto& line : lines) {
      if (line.type == type) result.push_back(line);
    }
    return result;
  }

  // Finds the files that a store moved aside, by their name. A copy can have its log moved along
  // with it; skipping names with -wal and -shm makes such a pair count as one copy.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> result;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        result.push_back(entry.path());
      }
    }
    return result;
  }

  // A real store file with enough rows to span several pages, closed cleanly (no -wal left).
  void MakeRealStore(int keys) {
    {
      // The inner block closes the store, and the last connection to close folds the log into the
      // main file and removes it, which the check below relies on. With 300 keys of 100 characters
      // the values alone take 30000 bytes, more than seven pages of 4096.
      PrefsStore store(file);
      for (int i = 0; i < keys; ++i) store.SetString(fmt::format("key{:04}", i), std::string(100, 'a' + i % 26));
      ASSERT_TRUE(store.Commit());
    }
    ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
  }

  fs::path dir;
  fs::path file;
  std::vector<LogLine> lines;
  Log::ListenerId tap = 0;
};

// ---- values, types and keys (in memory: no SQLite involved) ----

TEST(PrefsStoreTest, AbsentKeysReadAsZeroOrTheDefault) {
  PrefsStore store;
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  // These defaults differ from the zero values above, so a getter that ignored its default would
  // show.
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing", "1000000000"), "1000000000");
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_FALSE(store.IsPersistent());
}

TEST(PrefsStoreTest, StoredValuesWinOverDefaults) {
  PrefsStore store;
  store.SetInt("MyCoins", 100);
  store.SetFloat("volume", 0.25f);
  store.SetString("isShareDone", "false");
  EXPECT_EQ(store.GetInt("MyCoins", 7), 100);
  EXPECT_EQ(store.GetFloat("volume", 1.0f), 0.25f);
  EXPECT_EQ(store.GetString("isShareDone", "true"), "false");
  // Zero and empty are values, not absence.
  store.SetInt("zero", 0);
  store.SetString("empty", "");
  EXPECT_TRUE(store.HasKey("zero"));
  EXPECT_EQ(store.GetInt("zero", 5), 0);
  EXPECT_EQ(store.GetString("empty", "x"), "");
}

TEST(PrefsStoreTest, ExtremeNumbersAreKeptExactly) {
  PrefsStore store;
  store.SetInt("min", std::numeric_limits<std::int32_t>::min());
  store.SetInt("max", std::numeric_limits<std::int32_t>::max());
  store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store.SetFloat("inf", -std::numeric_limits<float>::infinity());
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // A NaN is not equal to itself, so EXPECT_EQ cannot check it. The default of 1.0f makes a lost
  // value visible.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

// Values are not converted between types. Each case stores one value under "k" and reads it with
// all three getters: the text "5" read by GetInt("k", -9) gives -9, just as if the key were
// absent, although HasKey is true.
TEST(PrefsStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> set;
  };
  const std::vector<Case> cases = {
      {"int", [](PrefsStore& s) { s.SetInt("k", 5); }},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 5.0f); }},
      {"string", [](PrefsStore& s) { s.SetString("k", "5"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore store;
    c.set(store);
    EXPECT_TRUE(store.HasKey("k"));
    const bool isInt = std::string_view(c.name) == "int";
    const bool isFloat = std::string_view(c.name) == "float";
    const bool isString = std::string_view(c.name) == "string";
    EXPECT_EQ(store.GetInt("k", -9), isInt ? 5 : -9);
    EXPECT_EQ(store.GetInt("k"), isInt ? 5 : 0);
    EXPECT_EQ(store.GetFloat("k", -9.0f), isFloat ? 5.0f : -9.0f);
    EXPECT_EQ(store.GetFloat("k"), isFloat ? 5.0f : 0.0f);
    EXPECT_EQ(store.GetString("k", "d"), isString ? "5" : "d");
    EXPECT_EQ(store.GetString("k"), isString ? "5" : "");
  }
}

TEST(PrefsStoreTest, SettingAnotherTypeReplacesTheValueAndType) {
  PrefsStore store;
  store.SetString("LanguageSelected", "yes");
  store.SetInt("LanguageSelected", 1);
  EXPECT_EQ(store.GetInt("LanguageSelected", -1), 1);
  EXPECT_EQ(store.GetString("LanguageSelected", "none"), "none");
  // A key has one value of one type, so the earlier string must not remain as a second entry
  // beside the int.
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, PrefsType::Int);
}

TEST(PrefsStoreTest, KeysDifferingOnlyByCaseOrOneLetterStayApart) {
  PrefsStore store;
  store.SetInt("Mycoins", 0);
  store.SetInt("MyCoins", 100);
  store.SetString("SavedDate", "spin");
  store.SetString("SavedDatee", "daily");
  store.SetInt("Mycoins", store.GetInt("Mycoins") + 100);
  EXPECT_EQ(store.GetInt("Mycoins"), 100);
  EXPECT_EQ(store.GetInt("MyCoins"), 100);
  // Both keys hold 100 at this point, so equal reads would prove nothing. Raising MyCoins to 1100
  // while Mycoins stays at 100 shows that they do not share a value.
  store.SetInt("MyCoins", 1100);
  EXPECT_EQ(store.GetInt("Mycoins"), 100);
  store.DeleteKey("SavedDatee");
  EXPECT_FALSE(store.HasKey("SavedDatee"));
  EXPECT_EQ(store.GetString("SavedDate"), "spin");
  EXPECT_FALSE(store.HasKey("mycoins"));
}

TEST(PrefsStoreTest, DeleteRemovesOnlyThatKey) {
  PrefsStore store;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteKey("a");
  // Deleting a key that does not exist is allowed and leaves the others alone.
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 42), 42);
  EXPECT_EQ(store.GetInt("b"), 2);
  store.SetInt("a", 3);
  EXPECT_EQ(store.GetInt("a"), 3);
}

TEST(PrefsStoreTest, EntriesAreSortedByKeyWithTheirTypes) {
  PrefsStore store;
  store.SetString("b", "two");
  store.SetFloat("a", 1.5f);
  store.SetInt("B", 7);
  store.SetInt("c", -3);
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 4u);
  // Keys are ordered by their bytes, with capitals before small letters: 'B' is 0x42 and 'a' is
  // 0x61, so the result is B, a, b, c whatever the order of the calls above.
  EXPECT_EQ(entries[0].key, "B");
  EXPECT_EQ(entries[0].type, PrefsType::Int);
  EXPECT_EQ(entries[0].intValue, 7);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].type, PrefsType::Float);
  EXPECT_EQ(entries[1].floatValue, 1.5f);
  EXPECT_EQ(entries[2].key, "b");
  EXPECT_EQ(entries[2].type, PrefsType::String);
  EXPECT_EQ(entries[2].stringValue, "two");
  EXPECT_EQ(entries[3].intValue, -3);
  EXPECT_STREQ(PrefsTypeName(PrefsType::Int), "int");
  EXPECT_STREQ(PrefsTypeName(PrefsType::Float), "float");
  EXPECT_STREQ(PrefsTypeName(PrefsType::String), "string");
}

TEST(PrefsStoreTest, InMemoryStoreKeepsNothingPending) {
  PrefsStore store;
  store.SetInt("a", 1);
  store.DeleteKey("a");
  // A store without a file has nothing to write later, so it does not count changes, and Commit
  // and Save report success.
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_TRUE(store.Commit());
  EXPECT_TRUE(store.Save());
}

// ---- the facade ----

TEST(PrefsFacadeTest, WorksUnboundAndFollowsTheBoundStore) {
  // With nothing bound the facade uses a fallback store, which keeps its values while another
  // store is bound: the 9 set here is read again at the end. The fallback is shared with other
  // tests in the process, hence the long key names.
  Prefs::Bind(nullptr);
  Prefs::SetInt("PrefsFacadeTest.fallback", 9);
  EXPECT_EQ(Prefs::GetInt("PrefsFacadeTest.fallback"), 9);

  PrefsStore store;
  Prefs::Bind(&store);
  EXPECT_FALSE(Prefs::HasKey("PrefsFacadeTest.fallback"));
  Prefs::SetInt("i", 1);
  Prefs::SetFloat("f", 2.0f);
  Prefs::SetString("s", "three");
  EXPECT_EQ(store.GetInt("i"), 1);
  EXPECT_EQ(Prefs::GetInt("i", 5), 1);
  EXPECT_EQ(Prefs::GetFloat("f"), 2.0f);
  EXPECT_EQ(Prefs::GetFloat("nope", 4.0f), 4.0f);
  EXPECT_EQ(Prefs::GetString("s"), "three");
  EXPECT_EQ(Prefs::GetString("nope", "x"), "x");
  Prefs::DeleteKey("i");
  EXPECT_FALSE(store.HasKey("i"));
  // "f" and "s" are left after "i" was deleted. The fallback's key is not among them, so the two
  // stores do not mix.
  EXPECT_EQ(Prefs::Entries().size(), 2u);
  EXPECT_TRUE(Prefs::Commit());
  EXPECT_TRUE(Prefs::Save());

  Prefs::Bind(nullptr);
  EXPECT_EQ(Prefs::GetInt("PrefsFacadeTest.fallback"), 9);
  EXPECT_FALSE(Prefs::HasKey("s"));
}

TEST(PrefsFacadeTest, DestroyedStoreUnbindsItself) {
  {
    PrefsStore store;
    store.SetInt("PrefsFacadeTest.gone", 1);
    Prefs::Bind(&store);
    EXPECT_EQ(&Prefs::Current(), &store);
  }
  // The store was still bound when its block ended. Its key is gone and a new write works, so the
  // facade has dropped the pointer and gone back to the fallback.
  EXPECT_FALSE(Prefs::HasKey("PrefsFacadeTest.gone"));
  Prefs::SetInt("PrefsFacadeTest.after", 2);
  EXPECT_EQ(Prefs::GetInt("PrefsFacadeTest.after"), 2);
}

// ---- the database file ----

TEST_F(PrefsFileTest, CommittedValuesSurviveAReopen) {
  {
    PrefsStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.File(), file);
    store.SetInt("totalCoins", -250);
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetFloat("volume", 0.1f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("vehiclePurchased", "1000000000");
    store.SetString("gone", "soon");
    // Eight keys were set, so eight changes wait. Deleting "gone" later leaves the seven entries
    // counted after the reopen.
    EXPECT_EQ(store.PendingChanges(), 8u);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(store.PendingChanges(), 0u);
    store.DeleteKey("gone");
    store.SetString("vehiclePurchased", "1100000000");
    ASSERT_TRUE(store.Commit());
  }
  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("totalCoins"), -250);
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  // 0.1f has no exact binary form, so equality here shows that the value was not rounded on its
  // way through the file.
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
  // SQLite turns a NaN bound as a double into NULL, so this comes back as a NaN just when the
  // store allows for that.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  EXPECT_EQ(store.GetString("vehiclePurchased"), "1100000000");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.Entries().size(), 7u);
  EXPECT_TRUE(LinesOf(LogType::Warning).empty());
  EXPECT_TRUE(LinesOf(LogType::Error).empty());
}

TEST_F(PrefsFileTest, OddKeysAndStringsRoundTrip) {
  // Each pair would break a different shortcut: SQL built by pasting text, strings cut at a zero
  // byte, ASCII-only handling, format strings, or values larger than a page. The explicit lengths
  // 10 and 3 keep what follows the zero byte, which a plain literal would lose.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"", "empty key"},
      {"quote's \"double\"", "it's \"quoted\""},
      {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
      {"Joueur é ü ß", "Оля 李小龍 🏍️"},
      {"tab\tand\nnewline", "%s %d {} \\"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"empty value", ""},
      {std::string(5000, 'k'), std::string(200000, 'v')},
  };
  {
    PrefsStore store(file);
    for (const auto& [key, value] : values) store.SetString(key, value);
    ASSERT_TRUE(store.Commit());
  }
  PrefsStore store(file);
  ASSERT_EQ(store.Entries().size(), values.size());
  for (const auto& [key, value] : values) {
    // The cut keeps the trace readable for the key of 5000 characters.
    SCOPED_TRACE(key.substr(0, 40));
    ASSERT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetString(key, "absent"), value);
  }
  // A key cut at its zero byte would be found as "nul", and one matched by prefix would be found
  // under the shorter name.
  EXPECT_FALSE(store.HasKey("nul"));
  EXPECT_FALSE(store.HasKey("Joueur é ü"));
}

TEST_F(PrefsFileTest, KeysDifferingOnlyByCaseStayApartOnDisk) {
  {
    PrefsStore store(file);
    store.SetInt("Mycoins", 300);
    store.SetInt("MyCoins", 100);
    store.SetString("SavedDate", "a");
    store.SetString("SavedDatee", "b");
    ASSERT_TRUE(store.Commit());
    // The delete must match the key exactly on disk too: SavedDatee, one letter longer, has to
    // survive it.
    store.DeleteKey("SavedDate");
    ASSERT_TRUE(store.Commit());
  }
  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("Mycoins"), 300);
  EXPECT_EQ(store.GetInt("MyCoins"), 100);
  EXPECT_FALSE(store.HasKey("SavedDate"));
  EXPECT_EQ(store.GetString("SavedDatee"), "b");
}

TEST_F(PrefsFileTest, OnlyTheLastChangeOfAFrameIsWritten) {
  {
    PrefsStore store(file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit());
    store.SetInt("a", 2);
    store.DeleteKey("a");
    store.SetString("a", "three");
    store.SetInt("b", 1);
    store.DeleteKey("b");
    // Changes are counted per key, not per call: five calls since the commit touched two keys. "b"
    // still counts although it never reached the file, because its last change is a delete.
    EXPECT_EQ(store.PendingChanges(), 2u);
    ASSERT_TRUE(store.Commit());
    store.SetString("a", "three");  // unchanged: nothing to write
    EXPECT_EQ(store.PendingChanges(), 0u);
  }
  PrefsStore store(file);
  EXPECT_EQ(store.GetString("a"), "three");
  EXPECT_FALSE(store.HasKey("b"));
}

// No Commit is called here. The destructor at the end of the block writes the pending change
// before the second store opens the file.
TEST_F(PrefsFileTest, ClosingTheStoreCommitsWhatIsPending) {
  {
    PrefsStore store(file);
    store.SetInt("late", 5);
  }
  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("late"), 5);
}

TEST_F(PrefsFileTest, ChangesNotCommittedBeforeACrashAreLost) {
  // The child's memory is its own, so what it learns comes back as an exit code: 2 if the commit
  // failed, 0 if it got to the end. The parent checks the code before it judges the file.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PrefsStore store(file);
    store.SetInt("committed", 1);
    store.SetString("text", "kept");
    if (!store.Commit()) _exit(2);
    // A new key, an overwrite and a delete follow the commit, one of each kind. None of them may
    // show in the file: the parent expects 1, "kept" and no "uncommitted".
    store.SetInt("uncommitted", 2);
    store.SetString("text", "lost");
    store.DeleteKey("committed");
    _exit(0);  // no destructor: the process dies mid-frame
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("committed"), 1);
  EXPECT_EQ(store.GetString("text"), "kept");
  EXPECT_FALSE(store.HasKey("uncommitted"));
}

TEST_F(PrefsFileTest, CreatesMissingParentFolders) {
  // SQLite creates a database file but not the folders above it, so the store has to make a/b/c
  // itself before it opens the file.
  const fs::path nested = dir / "a" / "b" / "c" / "prefs.db";
  {
    PrefsStore store(nested);
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Commit());
  }
  EXPECT_TRUE(fs::exists(nested));
  PrefsStore store(nested);
  EXPECT_EQ(store.GetInt("x"), 1);
}

TEST_F(PrefsFileTest, UnusablePathKeepsWorkingInMemory) {
  // A plain file where a folder is needed makes the path unusable for every user, while a folder
  // without write permission would not stop root.
  WriteBytes(dir / "plainfile", "not a folder");
  PrefsStore store(dir / "plainfile" / "prefs.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(LinesOf(LogType::Error).empty());
  store.SetInt("x", 4);
  EXPECT_EQ(store.GetInt("x"), 4);
  // Once the store has given up its file it acts like one in memory: Commit succeeds and nothing
  // is left pending.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.PendingChanges(), 0u);
}

TEST_F(PrefsFileTest, EmptyPathKeepsWorkingInMemory) {
  // The braces matter: with parentheses this line would declare a function instead of creating a
  // store.
  PrefsStore store{fs::path()};
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(LinesOf(LogType::Error).size(), 1u);
  store.SetString("s", "v");
  EXPECT_EQ(store.GetString("s"), "v");
  EXPECT_TRUE(store.Save());
}

TEST_F(PrefsFileTest, FailedCommitKeepsChangesAndRetries) {
  PrefsStore store(file);
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Commit());

  // Another connection holds the write lock, so the commit cannot get it.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, before any row is written, and holds it until the
  // ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.SetInt("coins", 2);
  store.SetString("name", "VI Radavi");
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(store.PendingChanges(), 2u);
  EXPECT_EQ(store.GetInt("coins"), 2);
  // The key changes again while its first change is still waiting. The retry has to write the
  // newest value, so the reopened store expects 3 and not 2.
  store.SetInt("coins", 3);
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(LinesOf(LogType::Error).size(), 1u) << "one line per run of failures";
  ASSERT_FALSE(LinesOf(LogType::Error).empty());
  EXPECT_NE(LinesOf(LogType::Error)[0].message.find(file.string()), std::string::npos);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The same store recovers by itself: the next Commit after the lock is gone writes what the
  // failed ones kept.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.PendingChanges(), 0u);

  PrefsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("coins"), 3);
  EXPECT_EQ(reopened.GetString("name"), "VI Radavi");
}

TEST_F(PrefsFileTest, SaveLeavesTheDataInTheMainFile) {
  PrefsStore store(file);
  store.SetInt("SelectedLocaleIndex", 4);
  ASSERT_TRUE(store.Save());
  // The main file alone, without its write-ahead log, already holds the value.
  const fs::path copy = dir / "copy.db";
  // The copy is made while the store is still open, so the data must have been moved by Save and
  // not by the clean-up that SQLite does when a connection closes.
  fs::copy_file(file, copy);
  PrefsStore fromCopy(copy);
  EXPECT_EQ(fromCopy.GetInt("SelectedLocaleIndex", -1), 4);
}

// ---- locks held by another connection, and stores that cannot save ----

// Another program's connection to the store's file (a tool, a backup), driven by the test.
class OtherConnection {
 public:
  // EXPECT is used since the fatal ASSERT macros contain a return statement and do not compile in
  // a constructor.
  explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.string().c_str(), &db_), SQLITE_OK); }
  ~OtherConnection() { Close(); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  // The text may hold several statements; they run in order up to the first that fails. A BEGIN
  // without its COMMIT leaves the transaction, and so the lock, open after this call returns.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  void Close() {
    // Closing also rolls back a transaction that is still open. The pointer is reset so that the
    // destructor can run after an explicit Close: closing a null connection does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct StartLockCase {
  const char* name;
  const char* takeLock;  // leaves the file locked against readers too, with the blocker's changes in it
};

class PrefsLockedAtStartTest : public PrefsFileTest, public testing::WithParamInterface<StartLockCase> {};

// A store whose file is locked at the start begins empty, takes changes, and tries the file again
// with each Commit. When that succeeds, the file's values are loaded and the changes of this run
// go on top. So levelUnlocked comes back as 21 from the file, totalCoins goes from 100 to 150, and
// name ends as "this run" although the blocker wrote it as well.
TEST_P(PrefsLockedAtStartTest, TheRunPlaysOnAndKeepsEveryValueOnceReleased) {
  {
    PrefsStore earlier(file);
    earlier.SetInt("levelUnlocked", 21);
    earlier.SetInt("totalCoins", 100);
    earlier.SetString("name", "earlier run");
  }
  // The earlier store has to be closed by now, because one of the cases leaves WAL mode, which
  // SQLite allows just when no other connection has the file open.
  OtherConnection blocker(file);
  blocker.Exec(GetParam().takeLock);

  PrefsStore store(file);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("levelUnlocked", 1), 1) << "nothing could be read yet";
  ASSERT_EQ(LinesOf(LogType::Error).size(), 1u);
  EXPECT_NE(LinesOf(LogType::Error)[0].message.find(file.string()), std::string::npos);
  // Opening at the start may sleep while it waits for the lock. This count is the baseline that
  // the frames below must not raise.
  const std::size_t sleptAtStart = store.BusySleeps();

  store.SetInt("totalCoins", 150);
  store.SetString("name", "this run");
  store.SetInt("scratch", 1);
  // Set and deleted before the file could be opened, this key must not turn up in it later.
  store.DeleteKey("scratch");
  // One failed open at the start and one per frame; the notice waits for about a second of them.
  for (std::size_t frame = 1; frame < PrefsStore::kBusyAttemptsBeforeNotice; ++frame) {
    // Counting starts at 1 because the constructor's failed open was the first attempt. The last
    // Commit of the loop therefore reaches the limit, and SavingFails turns true right after it.
    EXPECT_FALSE(store.SavingFails()) << "frame " << frame;
    EXPECT_FALSE(store.Commit());
  }
  EXPECT_TRUE(store.SavingFails());
  EXPECT_EQ(store.BusySleeps(), sleptAtStart) << "a frame never waits for the lock";
  EXPECT_EQ(LinesOf(LogType::Error).size(), 1u) << "one line per run of failures";

  blocker.Exec("COMMIT");
  blocker.Close();
  EXPECT_TRUE(store.Commit());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.SavingFails());
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_EQ(store.GetInt("levelUnlocked"), 21) << "what the file held is loaded";
  // The blocker added this row after the store had started, so the late load reads the file as it
  // is now.
  EXPECT_EQ(store.GetString("other"), "the blocker's");

  PrefsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("levelUnlocked"), 21);
  EXPECT_EQ(reopened.GetInt("totalCoins"), 150) << "the run's changes are newer";
  EXPECT_EQ(reopened.GetString("name"), "this run");
  EXPECT_EQ(reopened.GetString("other"), "the blocker's");
  EXPECT_FALSE(reopened.HasKey("scratch"));
  EXPECT_TRUE(DamagedCopies().empty());
}

// Both cases shut out readers as well as writers, by different means. Without WAL an exclusive
// transaction is enough. Under WAL it would still let readers in, so the second case also needs
// the exclusive locking mode. The 2 marks a string, as GetString reads these rows, and the doubled
// quote is SQL's way to write one quote. The transaction stays open until the test commits it.
const StartLockCase kStartLockCases[] = {
    {"RollbackJournalExclusiveTransaction",
     "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
     "INSERT OR REPLACE INTO prefs VALUES ('other', 2, 'the blocker''s'), ('name', 2, 'the blocker''s');"},
    {"WalExclusiveLockingMode",
     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
     "INSERT OR REPLACE INTO prefs VALUES ('other', 2, 'the blocker''s'), ('name', 2, 'the blocker''s');"},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsLockedAtStartTest, testing::ValuesIn(kStartLockCases),
                         [](const testing::TestParamInfo<StartLockCase>& info) {
                           // The name becomes part of the test's name, where gtest accepts
                           // letters, digits and underscores, so the cases must keep to those and
                           // stay unique.
                           return std::string(info.param.name);
                         });

TEST_F(PrefsFileTest, AWriteLockHeldAcrossFramesNeverMakesAFrameWait) {
  PrefsStore store(file);
  store.SetInt("frame", 0);
  ASSERT_TRUE(store.Commit());

  OtherConnection writer(file);
  // The open transaction holds the write lock across the frames below. Its row for "tool" becomes
  // visible to others after the COMMIT.
  writer.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('tool', 0, 7);");
  {
    // Under WAL a writer elsewhere does not keep a store from opening: only reading is needed for that.
    PrefsStore starting(file);
    EXPECT_TRUE(starting.IsPersistent());
    EXPECT_EQ(starting.GetInt("frame", -1), 0);
    EXPECT_EQ(starting.BusySleeps(), 0u);
  }
  // This store opened without trouble, so no failure is counted yet and it takes the full number
  // of failing commits to reach the notice. That is why the loop includes the limit, while the
  // test of a lock at the start stops one short of it.
  for (std::int32_t frame = 1; frame <= static_cast<std::int32_t>(PrefsStore::kBusyAttemptsBeforeNotice); ++frame) {
    EXPECT_FALSE(store.SavingFails()) << "frame " << frame;
    store.SetInt("frame", frame);
    EXPECT_FALSE(store.Commit());
  }
  EXPECT_TRUE(store.SavingFails());
  EXPECT_EQ(store.BusySleeps(), 0u);
  // Each frame wrote the same key, so one change waits however many commits failed.
  EXPECT_EQ(store.PendingChanges(), 1u);

  writer.Exec("COMMIT");
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.SavingFails());
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("frame"), static_cast<std::int32_t>(PrefsStore::kBusyAttemptsBeforeNotice));
  EXPECT_EQ(reopened.GetInt("tool"), 7);
}

// The end of a run may wait for a lock: Flush() and the destructor both keep what the run wrote last.
TEST_F(PrefsFileTest, TheEndOfARunWaitsForALockReleasedSoon) {
  // The store sits in an optional so that a case can destroy it at a chosen moment, while the lock
  // is still held.
  struct Case {
    const char* name;
    std::function<void(std::optional<PrefsStore>&)> end;
  };
  const Case cases[] = {
      {"Flush",
       [](std::optional<PrefsStore>& store) {
         EXPECT_TRUE(store->Flush());
         // More than zero sleeps proves that Flush met the lock and waited for it. The destructor
         // case leaves no store to ask, so there the reopened file is the proof.
         EXPECT_GT(store->BusySleeps(), 0u);
       }},
      {"Destructor", [](std::optional<PrefsStore>& store) { store.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the same file, so each has a key of its own; otherwise the second could pass
    // on the value left by the first.
    const std::string key = std::string("last words of ") + c.name;
    std::optional<PrefsStore> store;
    store.emplace(file);
    store->SetString(key, "kept");
    OtherConnection writer(file);
    writer.Exec("BEGIN IMMEDIATE");
    // A failed Commit makes sure that the lock is in place and the change is still pending when
    // the run ends.
    ASSERT_FALSE(store->Commit());
    // The release has to come from another thread, because this one is busy waiting inside the
    // store. The writer is not touched here again until the join.
    std::thread release([&writer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      writer.Exec("COMMIT");
    });
    c.end(store);
    release.join();
    // The Flush case still has its store open and closes it here; after the Destructor case the
    // optional is already empty and this does nothing.
    store.reset();
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetString(key), "kept");
  }
}

TEST_F(PrefsFileTest, ALockNeverLetGoEndsTheRunWithinOneWaitAndSaysWhatIsLost) {
  std::optional<PrefsStore> store;
  store.emplace(file);
  OtherConnection writer(file);
  writer.Exec("BEGIN IMMEDIATE");
  store->SetInt("coins", 5);
  EXPECT_FALSE(store->Flush());
  // The first Flush uses up the waiting time and the second adds no sleep, so repeated calls do
  // not each wait anew for a lock that stays.
  const std::size_t slept = store->BusySleeps();
  EXPECT_GT(slept, 0u);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->BusySleeps(), slept) << "the wait is spent";
  // Lines from the failed flushes are dropped, so that the one error counted below comes from the
  // destructor.
  lines.clear();
  store.reset();
  const auto errors = LinesOf(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // "coins" is the one key with a pending change, hence the 1 in the message.
  EXPECT_NE(errors[0].message.find("1 changes of this run could not be written"), std::string::npos)
      << errors[0].message;
}

// Games started together on a fresh file meet each other's locks while the file is made and switched to WAL.
TEST_F(PrefsFileTest, StoresStartedTogetherOnAFreshFileKeepEveryValue) {
  constexpr int kStores = 4;
  constexpr std::int32_t kFrames = 200;
  std::vector<pid_t> children;
  for (int n = 0; n < kStores; ++n) {
    // Separate processes are used, so the stores share nothing but the file and its locks, from
    // the moment it is created.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      Log::SetEcho(false);
      PrefsStore store(file);
      for (std::int32_t frame = 1; frame <= kFrames; ++frame) {
        store.SetInt(fmt::format("store{}", n), frame);
        // The result may be ignored here: a commit that meets another store's lock keeps its
        // change, and a later frame or the final Flush writes it.
        store.Commit();
        usleep(200);
      }
      // The child leaves through _exit so that it does not run on into the parent's tests. The
      // destructor is skipped with that, so Flush has to write the last frame, and its result
      // becomes the exit code.
      _exit(store.Flush() ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  PrefsStore store(file);
  // Each child wrote a key of its own, so no store overwrites another and each key must end at the
  // last frame, 200.
  for (int n = 0; n < kStores; ++n) EXPECT_EQ(store.GetInt(fmt::format("store{}", n)), kFrames) << n;
}

// A file that may not grow (as on a full disk) fails the commit at once, not after a second of frames.
TEST_F(PrefsFileTest, AFullDiskShowsAtOnceAndTheChangesWaitForSpace) {
  // The size limit applies to a whole process, so it is set in a child and the parent's own files
  // stay unaffected.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log::SetEcho(false);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    PrefsStore store(file);
    store.SetInt("coins", 1);
    // Each step has its own code, from 10 to 17, so the parent's message tells which one failed; a
    // gtest failure recorded in the child would not reach the parent.
    if (!store.Commit()) _exit(10);
    // The soft limit drops to 64 KiB while the hard one stays at infinity, so the process may
    // raise the soft one again later. The value of 256 KiB written next cannot fit below it.
    rlimit small{64 * 1024, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(11);
    store.SetString("big", std::string(256 * 1024, 'x'));
    store.SetInt("coins", 2);
    if (store.Commit()) _exit(12);
    // Unlike a busy lock, which has to last for many attempts, this kind of failure is reported
    // after a single commit.
    if (!store.SavingFails()) _exit(13);
    // "big" and the second value of "coins" wait together, as one failed transaction leaves both
    // unwritten.
    if (store.PendingChanges() != 2) _exit(14);
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &unlimited) != 0) _exit(15);
    if (!store.Commit()) _exit(16);
    if (store.SavingFails()) _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";
  PrefsStore store(file);
  EXPECT_EQ(store.GetInt("coins"), 2);
  EXPECT_EQ(store.GetString("big").size(), 256u * 1024);
}

TEST_F(PrefsFileTest, StoresThatCannotSaveSaySo) {
  WriteBytes(dir / "plainfile", "not a folder");
  // Each part has 100 characters, below the usual limit of 255 for one name, so the length of the
  // whole path is what stands in the way.
  fs::path deep = dir;
  while (deep.string().size() < 600) deep /= std::string(100, 'd');
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PrefsStore>()> make;
    bool fails;
    const char* says;
  };
  const Case cases[] = {
      {"memory by choice", [] { return std::make_unique<PrefsStore>(); }, false, ""},
      {"a usable file", [this] { return std::make_unique<PrefsStore>(file); }, false, ""},
      {"no file given", [] { return std::make_unique<PrefsStore>(fs::path()); }, true, "no file given"},
      {"a folder that is a file", [this] { return std::make_unique<PrefsStore>(dir / "plainfile" / "prefs.db"); }, true,
       "cannot create the folder"},
      {"a path too long for SQLite", [&deep] { return std::make_unique<PrefsStore>(deep / "prefs.sqlite"); }, true,
       "the path is too long for SQLite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    auto store = c.make();
    EXPECT_EQ(store->SavingFails(), c.fails);
    // Two cases do not fail, but one of them is in memory by choice, so just the usable file gives
    // a persistent store.
    EXPECT_EQ(store->IsPersistent(), !c.fails && std::string_view(c.name) != "memory by choice");
    const auto errors = LinesOf(LogType::Error);
    if (c.fails) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
    } else {
      EXPECT_TRUE(errors.empty());
    }
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
    // Commit returns true even for stores that could not use their file, so its result does not
    // reveal that nothing is saved. SavingFails does.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->SavingFails(), c.fails) << "nothing to retry: the store stays in memory";
  }
}

// ---- damaged files ----

struct DamageCase {
  const char* name;
  // Runs before the test opens its store and leaves the bad file at the fixture's path.
  std::function<void(PrefsFileTest&)> damage;
};

class PrefsDamagedFileTest : public PrefsFileTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamagedFileTest, IsMovedAsideAndTheStoreStartsEmptyAndWritable) {
  GetParam().damage(*this);
  // The bytes are taken before the store is opened, because opening moves the file away. Comparing
  // them with the copy later shows that nothing was repaired or folded in on the way.
  const std::string before = ReadBytes(file);
  const fs::path wal(file.string() + "-wal");
  // Some cases leave a log beside the file and others do not, so it is checked just where there
  // was one.
  const bool hadWal = fs::exists(wal);
  const std::string walBefore = hadWal ? ReadBytes(wal) : "";
  {
    PrefsStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetString("vehiclePurchased", "1000000000"), "1000000000");
    store.SetInt("levelUnlocked_twoPlayers", 2);
    ASSERT_TRUE(store.Commit());
  }

  const auto warnings = LinesOf(LogType::Warning);
  // Damage that the store got over is one warning and no error, and the line names both the file
  // and its copy.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].message.find(file.string()), std::string::npos) << warnings[0].message;
  EXPECT_TRUE(LinesOf(LogType::Error).empty());

  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), before) << "the damaged file is kept as it was";
  EXPECT_NE(warnings[0].message.find(copies[0].string()), std::string::npos);
  if (hadWal) {
    // SQLite looks for a log under the database's name plus "-wal", so the log has to be renamed
    // to match the copy for the two to stay a pair.
    EXPECT_EQ(ReadBytes(fs::path(copies[0].string() + "-wal")), walBefore);
  }

  PrefsStore reopened(file);
  EXPECT_EQ(reopened.GetInt("levelUnlocked_twoPlayers"), 2);
  // Still one copy: the new file opens as a normal store and is not taken for damaged in its turn.
  EXPECT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(IntegrityOf(file), "ok");
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](PrefsFileTest& t) {
       // The text has 23 characters, so this makes 69000 bytes that do not begin with SQLite's
       // header.
       std::string junk;
       for (int i = 0; i < 3000; ++i) junk += "this is not a database ";
       WriteBytes(t.file, junk);
       WriteBytes(t.file.string() + "-wal", "junk log");
     }},
    {"TruncatedToHalf",
     [](PrefsFileTest& t) {
       t.MakeRealStore(300);
       // The header is still intact but gives a larger number of pages than the file now holds.
       fs::resize_file(t.file, fs::file_size(t.file) / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](PrefsFileTest& t) {
       t.MakeRealStore(10);
       // SQLite's header takes 100 bytes, so a cut at 60 falls inside it.
       fs::resize_file(t.file, 60);
     }},
    {"CorruptPage",
     [](PrefsFileTest& t) {
       t.MakeRealStore(300);
       std::string bytes = ReadBytes(t.file);
       // The damage goes to bytes 8192 to 8491, the start of the third page of 4096. More than
       // 16384 bytes make sure that this page is there. The first page with the header stays as it
       // was, so a look at the header alone would not find the damage.
       ASSERT_GT(bytes.size(), 4096u * 4);
       for (std::size_t i = 4096 * 2; i < 4096 * 2 + 300; ++i) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(t.file, bytes);
     }},
    {"CorruptPageWithAnUncheckpointedLog",
     [](PrefsFileTest& t) {
       t.MakeRealStore(300);
       const pid_t child = fork();
       ASSERT_NE(child, -1);
       if (child == 0) {
         PrefsStore store(t.file);
         store.SetString("zzz", "only in the log");
         _exit(store.Commit() ? 0 : 1);  // dies without closing, so the log stays as it is
       }
       int status = 0;
       ASSERT_EQ(waitpid(child, &status, 0), child);
       ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
       // With an empty log this case would be no different from CorruptPage, so the test insists
       // on one with content before it damages the main file.
       ASSERT_GT(fs::file_size(t.file.string() + "-wal"), 0u);
       std::string bytes = ReadBytes(t.file);
       for (std::size_t i = 4096 * 2; i < 4096 * 2 + 300; ++i) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(t.file, bytes);
     }},
    {"ForeignDatabase", [](PrefsFileTest& t) { ExecRaw(t.file, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1);"); }},
    {"UnknownSchemaVersion",
     [](PrefsFileTest& t) {
       t.MakeRealStore(3);
       // The table and its rows stay valid here; the version number alone has to be enough to
       // refuse the file.
       ExecRaw(t.file, "PRAGMA user_version=99");
     }},
    {"ValueBreakingTheTypeRules",
     [](PrefsFileTest& t) {
       t.MakeRealStore(3);
       ExecRaw(t.file, "PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES ('intAsText', 0, 'five');");
     }},
    {"WrongTableLayout",
     [](PrefsFileTest& t) {
       // The version is set as well, so it is the table's definition and not a version of 0 that
       // is wrong.
       ExecRaw(t.file, "CREATE TABLE prefs (key TEXT, type INTEGER, value); PRAGMA user_version=1;");
     }},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamagedFileTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
  WriteBytes(file, std::string(5000, 'a'));
  { PrefsStore store(file); }
  // The first store left a new database at this path, which is overwritten here. The second copy
  // follows the first within moments, so its name has to differ by more than a coarse time.
  WriteBytes(file, std::string(5000, 'b'));
  { PrefsStore store(file); }
  auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 2u);
  // A directory lists its entries in no fixed order, so the copies are sorted by content to put
  // the one made of 'a' first.
  std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) { return ReadBytes(a) < ReadBytes(b); });
  EXPECT_EQ(ReadBytes(copies[0]), std::string(5000, 'a'));
  EXPECT_EQ(ReadBytes(copies[1]), std::string(5000, 'b'));
}

TEST_F(PrefsFileTest, EmptyFileIsAFreshStore) {
  // To SQLite a file of zero bytes is a valid empty database, so it must not be moved aside as
  // damaged.
  WriteBytes(file, "");
  PrefsStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(DamagedCopies().empty());
  store.SetInt("x", 1);
  EXPECT_TRUE(store.Commit());
}

// ---- a real kill -9 ----

class PrefsKillTest : public PrefsFileTest, public testing::WithParamInterface<int> {};

// The child commits an increasing counter every "frame" and reports each committed value on a pipe; the
// parent kills it at some point. The reopened store must be intact and hold the last reported value or the
// one after it (committed, but killed before it could report).
TEST_P(PrefsKillTest, KilledWhileCommittingKeepsTheLastCommittedFrame) {
  const int commitsBeforeKill = GetParam();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(fds[0]);
    Log::SetEcho(false);
    PrefsStore store(file);
    if (!store.IsPersistent()) _exit(2);
    for (std::int32_t i = 1; i < std::numeric_limits<std::int32_t>::max(); ++i) {
      store.SetInt("counter", i);
      store.SetString("counterText", std::to_string(i));
      store.SetFloat("half", static_cast<float>(i) * 0.5f);
      // Every third frame adds a value of varying size, so the transactions differ and the log
      // grows faster. Frame 300, for example, writes 300 bytes to "extra9", as 300 % 97 is 9.
      if (i % 3 == 0) {
        store.SetString(fmt::format("extra{}", i % 97), std::string(static_cast<std::size_t>(i % 500), 'x'));
      }
      if (!store.Commit()) _exit(3);
      // The report comes after the commit, so a number on the pipe was committed before it was
      // sent. Writes this small go into a pipe whole, so a kill cannot leave half a number.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  // The parent must close its own write end; otherwise the pipe would stay open after the child's
  // death and read would not report the end.
  close(fds[1]);

  std::int32_t lastReported = 0;
  int reported = 0;
  bool killed = false;
  std::string buffer;
  for (;;) {
    pollfd pfd{fds[0], POLLIN, 0};
    if (poll(&pfd, 1, 30000) <= 0) break;  // a stuck child fails the checks below
    char chunk[4096];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    // A read may return many numbers at once or stop inside one, so bytes collect in the buffer
    // and are taken out four at a time; a rest waits for the next read.
    while (buffer.size() >= sizeof(std::int32_t)) {
      std::memcpy(&lastReported, buffer.data(), sizeof lastReported);
      buffer.erase(0, sizeof lastReported);
      ++reported;
    }
    // The loop goes on after the kill, because numbers already in the pipe were committed too.
    // lastReported is final once the child's end of the pipe is closed.
    if (!killed && reported >= commitsBeforeKill) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  // If the loop ended early the child may still be running or stuck, and waitpid below would then
  // block without this kill.
  if (!killed) kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(killed) << "child reported only " << reported << " commits";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(reported, commitsBeforeKill);

  // The check comes before a store opens the file, so a fresh database put in the place of a
  // damaged one could not hide the damage.
  EXPECT_EQ(IntegrityOf(file), "ok");
  PrefsStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(LinesOf(LogType::Warning).empty());
  const std::int32_t counter = store.GetInt("counter", -1);
  // With 150 as the last report, the file may hold 150, or 151 if the kill fell between that
  // commit and its report. Anything lower is a lost commit.
  EXPECT_GE(counter, lastReported);
  EXPECT_LE(counter, lastReported + 1);
  // All keys of one frame are in the same transaction.
  EXPECT_EQ(store.GetString("counterText"), std::to_string(counter));
  EXPECT_EQ(store.GetFloat("half"), static_cast<float>(counter) * 0.5f);

  // Intact is not enough: the store must also still accept changes after the kill.
  store.SetInt("counter", counter + 1);
  EXPECT_TRUE(store.Commit());
}

// Some kills land before, some after the first automatic checkpoints of the log into the main file.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsKillTest, testing::Values(1, 150, 1200, 3000));

}  // namespace
}  // namespace engine
