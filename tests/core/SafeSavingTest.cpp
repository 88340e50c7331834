// Saving at the level of the whole game: one game per save folder, a main file that holds the
// progress on its own once play has been quiet for a moment, and the player told when saving
// fails or cannot be done at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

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

// While it lives, no file of this process can grow: a write that needs room fails as on a full
// disk.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a refused write must fail, not end the process
    rlimit none = old_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

// Whether the story flag is set in the store on disk (a second look at the file, as the next
// start of the game would have it).
bool StoredFlag(const fs::path& dir, const char* flag) {
  auto flags = nw::SaveStore(dir / nw::SaveStore::kFileName).LoadMapStringBool("Data_Story_UnLock");
  return flags && flags->contains(flag) && flags->at(flag);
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

// Saving that fails (here every file is kept from growing, as on a full disk) is told to the
// player once, in the game; play goes on with what was saved, and the game writes it as soon as
// it can again.
TEST(SafeSaving, WhenSavingFailsThePlayerIsToldOnceAndTheGameWritesItLater) {
  nwtest::TempSaveDir dir;
  nw::Driver d(nw::DriverOptions{.saveDir = dir.str()});
  ASSERT_TRUE(d.LoadScene("Splash"));
  d.Advance(M_Data::kQuietSeconds + 0.5);  // the log is folded in: the next write must grow it
  const std::string notice = "Managers/SaveNotice";
  EXPECT_FALSE(d.IsActive(notice));
  {
    FullDisk full;
    nw::LogCapture log;
    M_Data::instance->Save_Story_UnLock("GetHintBook");
    EXPECT_TRUE(M_Data::StoryFlag("GetHintBook")) << "play goes on with it";
    d.Step();
    EXPECT_TRUE(d.IsActive(notice));
    EXPECT_EQ(d.TextOf(notice + "/Text"), M_Data::kSaveFailedText);
    d.Advance(M_Data::kNoticeSeconds + 0.5);
    EXPECT_FALSE(d.IsActive(notice));
    M_Data::instance->Save_Story_UnLock("ViewMoonMemo");
    d.Advance(M_Data::kRetrySeconds * 2);
    EXPECT_FALSE(d.IsActive(notice)) << "told once, not at every failed write";
    EXPECT_FALSE(StoredFlag(dir.path(), "GetHintBook"));
  }
  d.Advance(M_Data::kRetrySeconds + 0.5);
  EXPECT_TRUE(StoredFlag(dir.path(), "GetHintBook"));
  EXPECT_TRUE(StoredFlag(dir.path(), "ViewMoonMemo"));
  EXPECT_FALSE(d.IsActive(notice));
}

// A store that cannot be opened at all (here its file's place is taken by a folder): the game is
// played in memory, and the title says that progress will not be kept. A sound store says nothing.
TEST(SafeSaving, TheTitleTellsWhenProgressCannotBeKept) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "no store" : "a sound store");
    nwtest::TempSaveDir dir;
    if (broken) fs::create_directories(dir.path() / nw::SaveStore::kFileName);
    nw::Driver d(nw::DriverOptions{.saveDir = dir.str()});
    ASSERT_TRUE(d.LoadScene("Splash"));
    ASSERT_TRUE(d.RunUntil([&] { return d.world().activeScene() == "Title"; }, 15));
    d.Step();
    EXPECT_EQ(d.IsActive("Managers/SaveNotice"), broken);
    if (broken) {
      EXPECT_EQ(d.TextOf("Managers/SaveNotice/Text"), M_Data::kNotKeptText);
    }
  }
}

}  // namespace
