// The game started on a save folder whose store is broken: a file it cannot read at all is kept
// aside exactly as it was found and the game plays on as a fresh installation, saving again from
// then on; a single value it cannot read is reset alone and the rest of the progress kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> BrokenFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (const std::string name = e.path().filename().string();
        name.find(".broken-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      out.push_back(e.path());
  return out;
}

// A run of the game up to its first scene, the managers and M_Data with it.
std::unique_ptr<nw::Driver> StartGame(const fs::path& saveDir) {
  auto d = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = saveDir.string()});
  EXPECT_TRUE(d->LoadScene("Splash"));
  EXPECT_NE(M_Data::instance, nullptr);
  return d;
}

bool Flag(const std::string& name) {
  return M_Data::instance->Data_Story_UnLock()[name];
}

struct Spoil {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

TEST(BrokenSaveStart, TheGameStartsFreshAndKeepsTheBrokenStoreAside) {
  const Spoil cases[] = {
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) * 3 / 5); }},
      {"random bytes",
       [](const fs::path& f) {
         std::string bytes(fs::file_size(f), '\0');
         unsigned x = 2024;
         for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
         std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::TempSaveDir dir;
    const fs::path file = dir.path() / nw::SaveStore::kFileName;
    {
      auto game = StartGame(dir.path());
      M_Data::instance->Data_WanCoin(42);
      M_Data::instance->Save_Story_UnLock("GetMoonKey");
      M_Data::instance->Data_Gacha_NewMark({});  // every new toy seen
      ASSERT_TRUE(Flag("GetMoonKey"));
    }
    c.apply(file);
    const std::string spoiled = ReadBytes(file);

    nw::LogCapture log;
    {
      auto game = StartGame(dir.path());
      game->Advance(1);
      EXPECT_GT(game->world().time().frameCount, 30) << "the game plays on";
      EXPECT_EQ(M_Data::instance->Data_WanCoin(), 0) << "a fresh installation";
      EXPECT_FALSE(Flag("GetMoonKey"));
      EXPECT_EQ(M_Data::instance->Data_Gacha_NewMark(), M_Data::instance->Gacha_NewMark);
      const auto broken = BrokenFiles(dir.path());
      ASSERT_EQ(broken.size(), 1u);
      EXPECT_EQ(ReadBytes(broken[0]), spoiled) << "kept exactly as it was found";
      EXPECT_TRUE(log.Contains(broken[0].string()));
      EXPECT_TRUE(log.Contains("started a fresh one"));
      M_Data::instance->Data_WanCoin(5);
    }
    // The fresh store holds what the game saved after the breakage.
    auto again = StartGame(dir.path());
    EXPECT_EQ(M_Data::instance->Data_WanCoin(), 5);
    EXPECT_EQ(BrokenFiles(dir.path()).size(), 1u);
  }
}

// One value that does not decode costs that value alone: the game starts with all the rest of
// its progress, the bad key back at its default, and a copy of the old file aside.
TEST(BrokenSaveStart, ABadValueIsResetAloneAndTheRestOfTheGameKept) {
  nwtest::TempSaveDir dir;
  const fs::path file = dir.path() / nw::SaveStore::kFileName;
  {
    auto game = StartGame(dir.path());
    M_Data::instance->Data_WanCoin(42);
    M_Data::instance->Save_Story_UnLock("GetMoonKey");
    M_Data::instance->Save_BagItem(0, "Key_Moon");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE save_values SET value = 'lots' WHERE key = 'Data_WanCoin'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  nw::LogCapture log;
  auto game = StartGame(dir.path());
  EXPECT_EQ(M_Data::instance->Data_WanCoin(), 0);
  EXPECT_TRUE(Flag("GetMoonKey"));
  EXPECT_EQ(M_Data::instance->Data_Item_Bag().at(0), "Key_Moon");
  ASSERT_EQ(BrokenFiles(dir.path()).size(), 1u);
  EXPECT_TRUE(log.Contains("\"Data_WanCoin\""));
}

}  // namespace
