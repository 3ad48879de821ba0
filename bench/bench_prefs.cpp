// Cost of the preference store on the main thread: the end-of-frame commit of a few writes to a real file,
// and a read from the in-memory table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("dirtline-bench-prefs-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A frame that picks up a coin and moves the standings: five int writes, then the frame's commit.
void BM_PrefsFrameCommit(benchmark::State& state) {
  TempFolder folder;
  engine::PrefsStore store(folder.Path() / "prefs.db");
  std::int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    store.SetInt("totalCoins", frame);
    store.SetInt("Mycoins", frame * 100);
    store.SetInt("RewardDay", frame % 7);
    store.SetInt("SessionCount", frame / 3);
    store.SetInt("levelUnlocked_twoPlayers", frame % 40);
    if (!store.Commit()) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsFrameCommit);

// A frame's commit while another program holds the file's write lock: the commit gives up and the next
// frame tries again, so this is what each frame pays for as long as the lock is held.
void BM_PrefsFrameCommitAgainstAHeldLock(benchmark::State& state) {
  TempFolder folder;
  const fs::path file = folder.Path() / "prefs.db";
  engine::PrefsStore store(file);
  store.SetInt("totalCoins", 0);
  store.Commit();
  sqlite3* other = nullptr;
  if (sqlite3_open(file.string().c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("no second connection");
  }
  std::int32_t frame = 0;
  for (auto _ : state) {
    store.SetInt("totalCoins", ++frame);
    if (store.Commit()) state.SkipWithError("the commit got past the lock");
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_PrefsFrameCommitAgainstAHeldLock)->Unit(benchmark::kMicrosecond);

// What Save() adds on top of a commit: the checkpoint into the main file.
void BM_PrefsSave(benchmark::State& state) {
  TempFolder folder;
  engine::PrefsStore store(folder.Path() / "prefs.db");
  std::int32_t n = 0;
  for (auto _ : state) {
    store.SetInt("SelectedLocaleIndex", ++n);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PrefsSave);

void BM_PrefsGetInt(benchmark::State& state) {
  engine::PrefsStore store;
  for (int i = 0; i < 60; ++i) store.SetInt("key" + std::to_string(i), i);
  store.SetInt("levelUnlocked_fourPlayers", 12);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("levelUnlocked_fourPlayers", 1));
}
BENCHMARK(BM_PrefsGetInt);

// Start-up cost: open with the integrity check and load a store of a played game.
void BM_PrefsOpen(benchmark::State& state) {
  TempFolder folder;
  const fs::path file = folder.Path() / "prefs.db";
  {
    engine::PrefsStore store(file);
    for (int i = 0; i < state.range(0); ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  for (auto _ : state) {
    engine::PrefsStore store(file);
    benchmark::DoNotOptimize(store.HasKey("key0"));
  }
}
BENCHMARK(BM_PrefsOpen)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);  // the open benchmark would print a line per iteration
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
