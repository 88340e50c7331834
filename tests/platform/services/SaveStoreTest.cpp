#include "platform/services/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "platform/services/Log.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class SaveStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("SaveStoreTest-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    file_ = dir_ / nw::SaveStore::kFileName;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Files next to the store that a broken store was moved to.
  std::vector<fs::path> BrokenFiles() const {
    static const std::regex name(R"(save\.sqlite3\.broken-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_))
      if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    return found;
  }

  fs::path dir_;
  fs::path file_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
void ExecSql(const fs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << (err ? err : "");
}

const nw::DateTime kNow = std::chrono::system_clock::now();

struct RoundTripCase {
  const char* name;
  nw::SaveValue value;
};

const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"int zero", 0},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"float volume", 0.6f},
      {"float tiny", std::numeric_limits<float>::denorm_min()},
      {"float infinite", -std::numeric_limits<float>::infinity()},
      {"bool true", true},
      {"bool false", false},
      {"text empty", std::string()},
      {"text japanese", std::string("ありがとう、コロタ！\nてんすけ")},
      {"text with nul", std::string("a\0b", 3)},
      {"datetime now (ns)", kNow},
      {"datetime before 1970", nw::DateTime(-86'400'123'456'789ns)},
      {"list empty", nw::StringList{}},
      {"list", nw::StringList{"1_N_1", "", "3_SR_8", "1_N_1"}},
      {"map text-bool empty", nw::MapStringBool{}},
      {"map text-bool", nw::MapStringBool{{"Zeta", true}, {"Alpha", false}, {"てんすけ", true}}},
      {"map int-text empty", nw::MapIntString{}},
      {"map int-text", nw::MapIntString{{4, "null"}, {0, "Key_Moon"}, {-7, "コロタ"}}},
      {"map int-bool empty", nw::MapIntBool{}},
      {"map int-bool", nw::MapIntBool{{21, true}, {1, false}, {11, true}}},
      {"map text-text empty", nw::MapStringString{}},
      {"map text-text", nw::MapStringString{{"RC_Case_R", "null"}, {"BC_Case_L", "電池"}}},
      {"map text-datetime empty", nw::MapStringDateTime{}},
      {"map text-datetime",
       nw::MapStringDateTime{{"Gacha_Free", kNow}, {"Gacha_Ad", kNow - 1h}, {"", {}}}},
  };
  return cases;
}

TEST_F(SaveStoreTest, EveryTypeRoundTripsInSessionAndAfterReopen) {
  {
    nw::SaveStore store(file_);
    ASSERT_TRUE(store.persistent());
    for (const auto& c : RoundTripCases()) {
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(store.HasKey(c.name));
      ASSERT_TRUE(store.Save(c.name, c.value));
      EXPECT_TRUE(store.HasKey(c.name));
      EXPECT_EQ(store.Load(c.name), c.value);
    }
  }
  nw::LogCapture log;
  nw::SaveStore reopened(file_);
  ASSERT_TRUE(reopened.persistent());
  for (const auto& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    const auto loaded = reopened.Load(c.name);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->index(), c.value.index());
    EXPECT_EQ(*loaded, c.value);
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(BrokenFiles().empty());
}

TEST_F(SaveStoreTest, TypedFormsReadTheirOwnTypeAndRefuseOthers) {
  nw::SaveStore store(file_);
  store.SaveInt("Data_WanCoin", 5);
  store.SaveMapStringBool("Set_OneEvent", {{"FastBonus", true}, {"GameClear", false}});
  EXPECT_EQ(store.LoadInt("Data_WanCoin"), 5);
  EXPECT_EQ(store.LoadMapStringBool("Set_OneEvent"),
            (nw::MapStringBool{{"FastBonus", true}, {"GameClear", false}}));

  {
    nw::LogCapture log;
    EXPECT_EQ(store.LoadString("Data_WanCoin"), std::nullopt);
    EXPECT_TRUE(log.Contains("\"Data_WanCoin\" holds int, not text"));
    EXPECT_EQ(store.LoadMapIntBool("Set_OneEvent"), std::nullopt);
    EXPECT_TRUE(log.Contains("\"Set_OneEvent\" holds map<text,bool>, not map<int,bool>"));
    EXPECT_EQ(store.LoadBool("Data_WanCoin"), std::nullopt);
    // The refused reads changed nothing.
    EXPECT_EQ(store.LoadInt("Data_WanCoin"), 5);
  }
  {
    // A missing key is simply absent, without a log line.
    nw::LogCapture log;
    EXPECT_EQ(store.LoadFloat("Set_VolumeBGM"), std::nullopt);
    EXPECT_EQ(store.Load("Set_VolumeBGM"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
  }

  // A later save replaces value and type at once.
  ASSERT_TRUE(store.SaveString("Data_WanCoin", "many"));
  EXPECT_EQ(store.LoadString("Data_WanCoin"), "many");
  nw::LogCapture log;
  EXPECT_EQ(store.LoadInt("Data_WanCoin"), std::nullopt);
  EXPECT_TRUE(log.Contains("\"Data_WanCoin\" holds text, not int"));
}

TEST_F(SaveStoreTest, OrderedMapKeepsFirstInsertionOrder) {
  nw::MapStringString m{{"b", "1"}, {"a", "2"}, {"b", "ignored"}};
  m["c"] = "3";
  m["b"] = "4";  // existing entry changes in place
  EXPECT_FALSE(m.insert({"a", "no overwrite"}).second);
  ASSERT_EQ(m.size(), 3u);
  std::vector<std::pair<std::string, std::string>> entries(m.begin(), m.end());
  EXPECT_EQ(entries,
            (std::vector<std::pair<std::string, std::string>>{{"b", "4"}, {"a", "2"}, {"c", "3"}}));
  EXPECT_EQ(m.at("a"), "2");
  EXPECT_THROW((void)m.at("zz"), std::out_of_range);
  EXPECT_FALSE(m.contains("zz"));
  // Order is part of equality: the stored form keeps it.
  EXPECT_NE(m, (nw::MapStringString{{"a", "2"}, {"b", "4"}, {"c", "3"}}));
}

TEST_F(SaveStoreTest, CreatesMissingSaveFolder) {
  const fs::path nested = dir_ / "a" / "b" / nw::SaveStore::kFileName;
  nw::SaveStore store(nested);
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.SaveBool("Fix_FoulPlay", true));
  EXPECT_TRUE(fs::exists(nested));
}

// Keys and values are bound parameters, never SQL text.
TEST_F(SaveStoreTest, KeysAndTextWithQuotesAreData) {
  const std::string key = "x'); DROP TABLE save_values; --";
  {
    nw::SaveStore store(file_);
    ASSERT_TRUE(store.SaveString(key, "'; DELETE FROM save_values; --"));
    ASSERT_TRUE(store.SaveInt("other", 1));
  }
  nw::SaveStore store(file_);
  EXPECT_EQ(store.LoadString(key), "'; DELETE FROM save_values; --");
  EXPECT_EQ(store.LoadInt("other"), 1);
}

// NaN would be stored as NULL, and a NULL float would make the whole store unreadable next time.
TEST_F(SaveStoreTest, NanIsRefusedAndTheOldValueKept) {
  {
    nw::SaveStore store(file_);
    store.SaveFloat("Set_VolumeSE", 0.25f);
    nw::LogCapture log;
    EXPECT_FALSE(store.SaveFloat("Set_VolumeSE", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Contains("NaN"));
    EXPECT_EQ(store.LoadFloat("Set_VolumeSE"), 0.25f);
  }
  nw::SaveStore reopened(file_);
  EXPECT_EQ(reopened.LoadFloat("Set_VolumeSE"), 0.25f);
  EXPECT_TRUE(BrokenFiles().empty());
}

// The main file alone (what a backup or a copy of just that file holds) has every value once the
// store has been brought up to date, and after it has been closed.
TEST_F(SaveStoreTest, MainFileHoldsEveryValueOnItsOwnAfterACheckpointAndAfterClosing) {
  const fs::path copy = dir_ / "copy.sqlite3";
  auto copyMainFileAlone = [&] {
    fs::remove(copy);
    fs::copy_file(file_, copy);
    return nw::SaveStore(copy).LoadInt("Data_WanCoin");
  };
  {
    nw::SaveStore store(file_);
    store.SaveInt("Data_WanCoin", 3);
    EXPECT_EQ(store.commitsSinceCheckpoint(), 1);
    EXPECT_EQ(copyMainFileAlone(), std::nullopt) << "a commit goes to the log first";
    EXPECT_TRUE(store.Checkpoint());
    EXPECT_EQ(store.commitsSinceCheckpoint(), 0);
    EXPECT_EQ(copyMainFileAlone(), 3);
    store.SaveInt("Data_WanCoin", 4);
  }
  EXPECT_EQ(copyMainFileAlone(), 4);
  EXPECT_FALSE(fs::exists(dir_ / "save.sqlite3-wal") && fs::file_size(dir_ / "save.sqlite3-wal"));
}

// ---- Broken stores ----

void FillStore(const fs::path& file) {
  nw::SaveStore store(file);
  // Enough data for several pages, so that a cut lands inside the tree.
  for (int i = 0; i < 40; ++i) store.SaveString("key" + std::to_string(i), std::string(3000, 'x'));
  store.SaveInt("Data_WanCoin", 42);
}

struct BrokenCase {
  const char* name;
  std::function<void(const fs::path&)> spoil;
  const char* logPart;  // what the log line names as the reason
};

const std::vector<BrokenCase>& BrokenCases() {
  static const std::vector<BrokenCase> cases = {
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); },
       "integrity"},
      {"random bytes",
       [](const fs::path& f) {
         std::string bytes(20000, '\0');
         unsigned x = 12345;
         for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
         WriteBytes(f, bytes);
       },
       "not a database"},
      {"table of another shape",
       [](const fs::path& f) {
         ExecSql(f, "DROP TABLE save_values; CREATE TABLE save_values(key TEXT, v)");
       },
       "another shape"},
  };
  return cases;
}

// A single row that does not decode, in an otherwise sound store; logPart names the key.
const std::vector<BrokenCase>& BadRowCases() {
  static const std::vector<BrokenCase> cases = {
      {"list blob cut short",
       [](const fs::path& f) {
         ExecSql(f,
                 "INSERT INTO save_values VALUES('Data_Gacha_NewMark', 'list<text>', "
                 "x'0200000005000000315f4e5f31')");
       },
       "\"Data_Gacha_NewMark\""},
      {"map with a repeated key",
       [](const fs::path& f) {
         ExecSql(f,
                 "INSERT INTO save_values VALUES('Data_GimmickHint', 'map<int,bool>', "
                 "x'0200000001000000010100000000')");
       },
       "\"Data_GimmickHint\""},
      {"list blob with bytes left over",
       [](const fs::path& f) {
         ExecSql(f,
                 "INSERT INTO save_values VALUES('Data_Gacha_Capsules_3', 'list<text>', "
                 "x'0000000000')");
       },
       "\"Data_Gacha_Capsules_3\""},
      {"unknown type name",
       [](const fs::path& f) {
         ExecSql(f, "UPDATE save_values SET type = 'money' WHERE key = 'Data_WanCoin'");
       },
       "\"Data_WanCoin\""},
      {"int holding text",
       [](const fs::path& f) {
         ExecSql(f, "UPDATE save_values SET value = 'lots' WHERE key = 'Data_WanCoin'");
       },
       "\"Data_WanCoin\""},
      {"int out of range",
       [](const fs::path& f) {
         ExecSql(f, "UPDATE save_values SET value = 5000000000 WHERE key = 'Data_WanCoin'");
       },
       "\"Data_WanCoin\""},
      {"bool not 0 or 1",
       [](const fs::path& f) {
         ExecSql(f, "INSERT INTO save_values VALUES('Fix_FoulPlay', 'bool', 7)");
       },
       "\"Fix_FoulPlay\""},
  };
  return cases;
}

TEST_F(SaveStoreTest, BrokenStoreIsKeptAsideAndAFreshOneStarted) {
  for (const auto& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    FillStore(file_);
    c.spoil(file_);
    const std::string spoiled = ReadBytes(file_);

    {
      nw::LogCapture log;
      nw::SaveStore store(file_);
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey("Data_WanCoin"));
      EXPECT_FALSE(store.HasKey("key0"));
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(c.logPart), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("started a fresh one"), std::string::npos);
      const auto broken = BrokenFiles();
      ASSERT_EQ(broken.size(), 1u);
      EXPECT_NE(log.lines()[0].find(broken[0].string()), std::string::npos);
      // Kept exactly as it was found.
      EXPECT_EQ(ReadBytes(broken[0]), spoiled);
      EXPECT_TRUE(store.SaveInt("Data_WanCoin", 7));
    }
    // The fresh store is a sound one: it opens again without being moved.
    nw::LogCapture log;
    nw::SaveStore again(file_);
    EXPECT_EQ(again.LoadInt("Data_WanCoin"), 7);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(BrokenFiles().size(), 1u);
  }
}

// A row that does not decode costs that key alone: it reads as missing (so the game writes its
// default again), every other row is kept, and a copy of the file as it was found is kept aside.
TEST_F(SaveStoreTest, ARowThatDoesNotDecodeIsResetAloneAndTheOldFileKeptAside) {
  for (const auto& c : BadRowCases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    FillStore(file_);
    c.spoil(file_);
    const std::string spoiled = ReadBytes(file_);
    // The key the case spoils, as the log line quotes it.
    const std::string bad = std::string(c.logPart).substr(1, std::strlen(c.logPart) - 2);
    {
      nw::LogCapture log;
      nw::SaveStore store(file_);
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey(bad));
      for (int i = 0; i < 40; i += 13)
        EXPECT_EQ(store.LoadString("key" + std::to_string(i)), std::string(3000, 'x'));
      if (bad != "Data_WanCoin") {
        EXPECT_EQ(store.LoadInt("Data_WanCoin"), 42);
      }
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(c.logPart), std::string::npos) << log.lines()[0];
      const auto broken = BrokenFiles();
      ASSERT_EQ(broken.size(), 1u);
      EXPECT_NE(log.lines()[0].find(broken[0].string()), std::string::npos);
      EXPECT_EQ(ReadBytes(broken[0]), spoiled);
      EXPECT_TRUE(store.SaveInt(bad == "Data_WanCoin" ? "Data_WanCoin" : "fresh", 7));
    }
    nw::LogCapture log;
    nw::SaveStore again(file_);
    EXPECT_TRUE(log.lines().empty()) << "healed for good";
    EXPECT_EQ(BrokenFiles().size(), 1u);
  }
}

// The log next to the main file is replayed only when it is this store's own (after a crash all
// the latest progress may be in it). A torn log, or the log of another store, is set aside with a
// copy of the main file before anything is written, and the main file's values are kept.
TEST_F(SaveStoreTest, AForeignOrTornLogIsSetAsideAndOnlyTheStoresOwnLogReplayed) {
  // The log a store holds while it runs (before any checkpoint), as a kill would leave it.
  auto liveLog = [&](const fs::path& folder, int coins) {
    fs::remove_all(folder);
    nw::SaveStore store(folder / nw::SaveStore::kFileName);
    store.SaveInt("Data_WanCoin", coins);
    store.SaveString("Data_Favorite", "1_SR_" + std::to_string(coins));
    return ReadBytes(folder / "save.sqlite3-wal");
  };
  const struct {
    const char* name;
    std::function<std::string()> log;  // what lies next to the main file
    bool setAside;
    int coins;
  } cases[] = {
      {"the store's own log, left by a crash",
       [&] {
         // The same store, killed after a commit: its main file and its log together.
         const fs::path crashed = dir_ / "crashed";
         fs::remove_all(crashed);
         fs::create_directories(crashed);
         std::string log;
         {
           nw::SaveStore store(file_);
           store.SaveInt("Data_WanCoin", 43);
           fs::copy_file(file_, crashed / "main");
           log = ReadBytes(dir_ / "save.sqlite3-wal");
         }
         fs::remove(file_);
         fs::copy_file(crashed / "main", file_);
         return log;
       },
       false, 43},
      {"the log of another store", [&] { return liveLog(dir_ / "other", 1000); }, true, 42},
      {"a torn log", [] { return std::string(5000, '\x5a'); }, true, 42},
      {"a log cut inside its header", [&] { return liveLog(dir_ / "other", 1000).substr(0, 20); },
       true, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      nw::SaveStore store(file_);
      store.SaveInt("Data_WanCoin", 42);
    }
    const std::string mainFile = ReadBytes(file_);
    const std::string log = c.log();
    WriteBytes(dir_ / "save.sqlite3-wal", log);
    nw::LogCapture capture;
    {
      nw::SaveStore store(file_);
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.LoadInt("Data_WanCoin"), c.coins);
      EXPECT_NE(store.LoadString("Data_Favorite"), "1_SR_1000");
      const auto aside = BrokenFiles();
      ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
      if (c.setAside) {
        EXPECT_TRUE(capture.Contains("set it aside"));
        EXPECT_EQ(ReadBytes(aside[0]), mainFile) << "a copy of the main file, as found";
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), log) << "the log, as found";
      }
      EXPECT_TRUE(store.SaveInt("Data_WanCoin", 44));
    }
    EXPECT_EQ(nw::SaveStore(file_).LoadInt("Data_WanCoin"), 44);
  }
}

TEST_F(SaveStoreTest, SecondBreakageInTheSameSecondGetsItsOwnName) {
  fs::create_directories(dir_);
  for (int i = 0; i < 2; ++i) {
    WriteBytes(file_, "not a database, attempt " + std::to_string(i) + std::string(600, '#'));
    nw::LogCapture log;
    nw::SaveStore store(file_);
    EXPECT_TRUE(store.persistent());
  }
  const auto broken = BrokenFiles();
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_NE(ReadBytes(broken[0]), ReadBytes(broken[1]));
}

// A store that cannot be opened at all (here the path is a folder) is left alone: the run goes on
// in memory, and nothing is moved.
TEST_F(SaveStoreTest, UnusablePathFallsBackToMemoryAndMovesNothing) {
  fs::create_directories(file_);
  nw::LogCapture log;
  nw::SaveStore store(file_);
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(log.Contains("in memory only"));
  EXPECT_TRUE(store.SaveInt("Data_WanCoin", 3));
  EXPECT_EQ(store.LoadInt("Data_WanCoin"), 3);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(BrokenFiles().empty());
}

TEST_F(SaveStoreTest, EmptyPathIsAStoreInMemory) {
  nw::LogCapture log;
  nw::SaveStore store{fs::path()};
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.SaveMapIntBool("Data_GimmickHint", {{1, true}}));
  EXPECT_EQ(store.LoadMapIntBool("Data_GimmickHint"), (nw::MapIntBool{{1, true}}));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
