// Saving at the level of the whole game: one game per save folder, and a main file that holds the
// progress on its own once play has been quiet for a moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/M_Data.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFolderLock.h"
#include "platform/services/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// The coins as the main file alone holds them (what a copy of just that file would give).
std::optional<int> CoinsInMainFileAlone(const fs::path& dir) {
  const fs::path copy = dir / "copy-of-main.sqlite3";
  fs::remove(copy);
  fs::copy_file(dir / nw::SaveStore::kFileName, copy);
  auto coins = nw::SaveStore(copy).LoadInt("Data_WanCoin");
  fs::remove(copy);
  return coins;
}

TEST(SafeSaving, ASecondCopyOnTheSameSaveFolderSaysSoAndWritesNothing) {
  nwtest::TempSaveDir dir;
  {
    nw::SaveFolderLock first(dir.path());  // the copy that plays
    ASSERT_TRUE(first.held());
    nw::LogCapture log;
    nw::App second(nw::AppOptions{.headless = true, .saveDir = dir.str()});
    EXPECT_TRUE(second.saveFolderTaken());
    EXPECT_FALSE(second.Boot());
    EXPECT_TRUE(log.Contains("すでに起動しています"));
    EXPECT_FALSE(second.store().persistent());
    EXPECT_FALSE(fs::exists(dir.path() / nw::SaveStore::kFileName)) << "nothing opened or written";
  }
  // Once the first copy has gone, the folder is free again.
  nw::App next(nw::AppOptions{.headless = true, .saveDir = dir.str()});
  EXPECT_FALSE(next.saveFolderTaken());
  EXPECT_TRUE(next.store().persistent());
  EXPECT_FALSE(nw::SaveFolderLock(dir.path()).held()) << "held while it runs";
}

TEST(SafeSaving, AfterAQuietMomentTheMainFileHoldsTheProgressOnItsOwn) {
  nwtest::TempSaveDir dir;
  nw::Driver d(nw::DriverOptions{.saveDir = dir.str()});
  ASSERT_TRUE(d.LoadScene("Splash"));
  ASSERT_NE(M_Data::instance, nullptr);
  d.Advance(M_Data::kQuietSeconds + 0.5);
  M_Data::instance->Data_WanCoin(9);
  d.Advance(M_Data::kQuietSeconds / 2);
  EXPECT_NE(CoinsInMainFileAlone(dir.path()), 9) << "still only in the log";
  d.Advance(M_Data::kQuietSeconds);
  EXPECT_EQ(CoinsInMainFileAlone(dir.path()), 9);
}

}  // namespace
