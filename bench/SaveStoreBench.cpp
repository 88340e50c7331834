// Cost of saving the story-flag map (94 entries) through the store, against a bare SQLite upsert
// of the very bytes the store writes, with the same journal settings. The gap is the store's own
// work: encoding the map and its bookkeeping.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SaveStore.h"

namespace fs = std::filesystem;

namespace {

const char* kKey = "Data_Story_UnLock";

fs::path BenchDir() {
  fs::path dir = fs::temp_directory_path() / ("nookwell-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

nw::MapStringBool Flags() {
  nw::MapStringBool flags;
  for (int i = 0; i < 94; ++i) flags["StoryFlag_" + std::to_string(i)] = i % 3 == 0;
  return flags;
}

void BM_SaveStoreSaveMap94(benchmark::State& state) {
  const fs::path dir = BenchDir();
  {
    nw::SaveStore store(dir / nw::SaveStore::kFileName);
    nw::MapStringBool flags = Flags();
    bool flip = false;
    for (auto _ : state) {
      flags["StoryFlag_5"] = flip = !flip;
      benchmark::DoNotOptimize(store.SaveMapStringBool(kKey, flags));
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveStoreSaveMap94)->Repetitions(9)->ReportAggregatesOnly(true);

// The row the store wrote for the map: its type name and value bytes.
std::pair<std::string, std::string> StoredRow(const fs::path& file) {
  {
    nw::SaveStore store(file);
    store.SaveMapStringBool(kKey, Flags());
  }
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, value FROM save_values WHERE key = ?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, kKey, -1, SQLITE_STATIC);
  std::pair<std::string, std::string> row;
  if (sqlite3_step(s) == SQLITE_ROW) {
    row.first = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    row.second.assign(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                      static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return row;
}

void BM_RawSqliteUpsertMap94(benchmark::State& state) {
  const fs::path dir = BenchDir();
  const auto [type, bytes] = StoredRow(dir / "store.sqlite3");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "raw.sqlite3").string().c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE save_values(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
               "value NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save_values(key, type, value) VALUES(?1, ?2, ?3)",
                     -1, &s, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(s, 1, kKey, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, type.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    benchmark::DoNotOptimize(sqlite3_step(s));
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  fs::remove_all(dir);
}
BENCHMARK(BM_RawSqliteUpsertMap94)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
