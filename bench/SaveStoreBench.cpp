// Cost of saving through the store and through M_Data, against a bare SQLite upsert of the very
// bytes they write, with the same journal settings. The gap is our own work: encoding the
// values, M_Data's read of the current map before it changes one entry, and the bookkeeping.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "core/M_Data.h"
#include "platform/scene/World.h"
#include "platform/services/SaveStore.h"

namespace fs = std::filesystem;

namespace {

const char* kKey = "Data_Story_UnLock";
// The keys NewGame writes back, in its order.
const char* const kNewGameKeys[] = {"Data_Story_UnLock", "Data_Speak_UnLock",  "Data_Item_Bag",
                                    "Data_GimmickHint",  "Data_GimmickAnswer", "Data_Commons"};

nw::MapStringBool Flags() {
  nw::MapStringBool flags;
  for (int i = 0; i < 94; ++i) flags["StoryFlag_" + std::to_string(i)] = i % 3 == 0;
  return flags;
}

struct Row {
  std::string key, type, value;
};

// The rows a store file holds for these keys: type names and value bytes.
std::vector<Row> StoredRows(const fs::path& file, const std::vector<std::string>& keys) {
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, value FROM save_values WHERE key = ?1", -1, &s, nullptr);
  std::vector<Row> rows;
  for (const auto& key : keys) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW)
      rows.push_back({key, reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      std::string(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, 1)))});
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// A database laid out and tuned as the store's, written with one prepared upsert; each write is
// its own transaction, as in the store.
class RawStore {
 public:
  explicit RawStore(const fs::path& file) {
    sqlite3_open(file.string().c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE save_values(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                 "value NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT OR REPLACE INTO save_values(key, type, value) VALUES(?1, ?2, ?3)",
                       -1, &upsert_, nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;

  int Write(const Row& row) {
    sqlite3_bind_text(upsert_, 1, row.key.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, row.type.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_blob(upsert_, 3, row.value.data(), static_cast<int>(row.value.size()),
                      SQLITE_STATIC);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

void BM_SaveStoreSaveMap94(benchmark::State& state) {
  bench::TempDir dir("store");
  nw::SaveStore store(dir.path() / nw::SaveStore::kFileName);
  nw::MapStringBool flags = Flags();
  bool flip = false;
  for (auto _ : state) {
    flags["StoryFlag_5"] = flip = !flip;
    benchmark::DoNotOptimize(store.SaveMapStringBool(kKey, flags));
  }
}
BENCHMARK(BM_SaveStoreSaveMap94)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RawSqliteUpsertMap94(benchmark::State& state) {
  bench::TempDir dir("raw");
  {
    nw::SaveStore store(dir.path() / "store.sqlite3");
    store.SaveMapStringBool(kKey, Flags());
  }
  const std::vector<Row> rows = StoredRows(dir.path() / "store.sqlite3", {kKey});
  RawStore raw(dir.path() / "raw.sqlite3");
  for (auto _ : state) benchmark::DoNotOptimize(raw.Write(rows.front()));
}
BENCHMARK(BM_RawSqliteUpsertMap94)->Repetitions(9)->ReportAggregatesOnly(true);

// Both sides on disk (disk:1), as the game saves, where the file system's flush of each commit
// dominates; or both in memory (disk:0), which leaves our own work against SQLite's.
bool OnDisk(const benchmark::State& state) {
  return state.range(0) != 0;
}

// M_Data on a store of its own in a throw-away world, as the game runs it (an empty path: a
// store in memory).
struct GameData {
  explicit GameData(const fs::path& file) : store(file) {
    M_Data::SetStore(&store);
    data = world.CreateObject("Managers")->AddComponent<M_Data>();
  }
  ~GameData() { M_Data::SetStore(nullptr); }
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;
  nw::SaveStore store;
  nw::World world;
  M_Data* data = nullptr;
};

// One story flag set, through M_Data (load the map, change one entry, save it) and as the bare
// upsert of the bytes M_Data writes. Medians of the two, taken in turn, and their ratio.
void BM_SaveStoryUnLockVsRawUpsert(benchmark::State& state) {
  bench::TempDir dir("story");
  const fs::path file = dir.path() / nw::SaveStore::kFileName;
  {
    GameData first(file);
    first.data->Save_Story_UnLock("GetMoonKey");
  }
  const std::vector<Row> rows = StoredRows(file, {kKey});
  GameData game(OnDisk(state) ? file : fs::path());
  RawStore raw(OnDisk(state) ? dir.path() / "raw.sqlite3" : fs::path(":memory:"));
  game.data->Save_Story_UnLock("GetMoonKey");
  bench::Paired paired;
  for (auto _ : state)
    paired.Iteration(
        state, [&] { game.data->Save_Story_UnLock("GetMoonKey"); },
        [&] { benchmark::DoNotOptimize(raw.Write(rows.front())); });
  paired.Report(state, "mdata", "raw");
}
BENCHMARK(BM_SaveStoryUnLockVsRawUpsert)
    ->ArgName("disk")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A whole NewGame (six keys, six transactions) against the six bare upserts of its bytes.
void BM_NewGameVsRawUpserts(benchmark::State& state) {
  bench::TempDir dir("newgame");
  const fs::path file = dir.path() / nw::SaveStore::kFileName;
  {
    GameData first(file);
    first.data->NewGame();
  }
  const std::vector<Row> rows =
      StoredRows(file, std::vector<std::string>(std::begin(kNewGameKeys), std::end(kNewGameKeys)));
  if (rows.size() != std::size(kNewGameKeys)) {
    state.SkipWithError("NewGame did not write the keys it should");
    return;
  }
  GameData game(OnDisk(state) ? file : fs::path());
  RawStore raw(OnDisk(state) ? dir.path() / "raw.sqlite3" : fs::path(":memory:"));
  game.data->NewGame();
  bench::Paired paired;
  for (auto _ : state)
    paired.Iteration(
        state, [&] { game.data->NewGame(); },
        [&] {
          for (const Row& row : rows) benchmark::DoNotOptimize(raw.Write(row));
        });
  paired.Report(state, "mdata", "raw");
}
BENCHMARK(BM_NewGameVsRawUpserts)
    ->ArgName("disk")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
