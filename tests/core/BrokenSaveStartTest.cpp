// The game started on a save folder whose store is broken: it plays on as a fresh installation,
// keeps the broken file aside exactly as it was found, says so in the log, and saves again from
// then on.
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
    if (e.path().filename().string().find(".broken-") != std::string::npos &&
        e.path().extension() != ".sqlite3-wal" && e.path().extension() != ".sqlite3-shm")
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
      {"a valid database holding a garbage value",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.string().c_str(), &db);
         sqlite3_exec(db, "UPDATE save_values SET value = 'lots' WHERE key = 'Data_WanCoin'",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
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

}  // namespace
