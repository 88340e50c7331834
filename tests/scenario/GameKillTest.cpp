// The game is killed with SIGKILL just before one of its store syncs, started again on the same
// save folder and played on to its end; this for each sync point in turn. Two plays: the first
// stretch (fresh installation to the open Clover door), and the whole game from a fresh
// installation through every room, the escape and the endings to the cleared title. Every time
// the play must be finishable, with no item lost or held twice and no coin lost or paid twice:
// the whole game ends exactly as it ends uncut.
//
// The plays run in copies of this test program (the filter and the environment pick the player),
// each on the virtual clock. A small SQLite file system in the player counts the store's syncs and
// kills the process just before the chosen one, where a crash or a force-quit hurts most: the
// write is made, not yet made durable.
//
// NW_GAME_KILL_POINTS=all tries every sync point (for the whole game, hours); NW_GAME_KILL_POINTS=N
// a sample of N; by default a small sample spread over the play keeps the suite quick.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "platform/ChildEnvironment.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "scenario/CloverSunWalk.h"
#include "scenario/CryptWalk.h"
#include "scenario/DogWalk.h"
#include "scenario/EndingWalk.h"
#include "scenario/FirstStretchPlay.h"
#include "scenario/RoofWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirEnv = "NW_GAME_KILL_DIR";
constexpr const char* kKillAtEnv = "NW_GAME_KILL_AT";  // 0 or missing: no kill
constexpr int kSampleSize = 4;
// A whole play takes half a minute or more under the sanitizers: two kills by default.
constexpr int kWholeGameSampleSize = 2;

// ---- Counting syncs: a file system that forwards everything to the real one ----

struct KillShim {
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  static inline long syncs = 0;
  static inline long killAt = 0;
};

// The real file lives right behind the shim's header in the memory SQLite gives each open file.
struct ShimFile {
  sqlite3_file base;
};
sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<ShimFile*>(f) + 1);
}

int ShimClose(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int ShimRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xRead(Real(f), p, n, o);
}
int ShimWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int ShimSync(sqlite3_file* f, int flags) {
  if (++KillShim::syncs == KillShim::killAt) kill(getpid(), SIGKILL);
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int ShimLock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int ShimUnlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int ShimCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int ShimFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int ShimSectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int ShimDeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShimShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int ShimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), o, n, out);
}
int ShimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), o, p);
}

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_file* real = Real(f);
  const int rc = KillShim::real->xOpen(KillShim::real, name, real, flags, outFlags);
  f->pMethods = real->pMethods ? &KillShim::methods : nullptr;
  return rc;
}

// Makes the shim the default file system of this process; every later store uses it.
void InstallKillShim(long killAt) {
  KillShim::real = sqlite3_vfs_find(nullptr);
  KillShim::killAt = killAt;
  KillShim::vfs = *KillShim::real;
  KillShim::vfs.zName = "nw-kill-shim";
  KillShim::vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + KillShim::real->szOsFile;
  KillShim::vfs.xOpen = ShimOpen;
  KillShim::methods = sqlite3_io_methods{3,
                                         ShimClose,
                                         ShimRead,
                                         ShimWrite,
                                         ShimTruncate,
                                         ShimSync,
                                         ShimFileSize,
                                         ShimLock,
                                         ShimUnlock,
                                         ShimCheckReservedLock,
                                         ShimFileControl,
                                         ShimSectorSize,
                                         ShimDeviceCharacteristics,
                                         ShimShmMap,
                                         ShimShmLock,
                                         ShimShmBarrier,
                                         ShimShmUnmap,
                                         ShimFetch,
                                         ShimUnfetch};
  sqlite3_vfs_register(&KillShim::vfs, 1);
}

// ---- The player: the first stretch from whatever state the save folder holds ----

using namespace nwtest;
const std::string kCloverFilter = "Asset/HomeView/gr_Clover/Lock_Filter";

class FirstStretch {
 public:
  explicit FirstStretch(nw::Driver& d) : d_(d) {}

  // Plays from the splash to the open Clover door, skipping what the save shows as done.
  void Play() {
    ASSERT_NO_FATAL_FAILURE(ToTitle());
    FromTitle();
  }
  // The splash, then the title with its first-start bonus taken.
  void ToTitle() {
    ASSERT_TRUE(d_.LoadScene("Splash"));
    ASSERT_TRUE(d_.RunUntil([&] { return Scene() == "Title"; }, 15));
    if (!Event("FastBonus")) TapWhenReady("Canvas/Pops/PopBonus/OK", 10);
    d_.Advance(0.5);
  }
  // From the title's start button on to the open Clover door.
  void FromTitle() {
    TapWhenReady("Canvas/SafeArea/Buttons/btnGameStart");
    ASSERT_TRUE(d_.RunUntil([&] { return Scene() != "Title"; }, 5));
    for (int guard = 0; guard < 40 && Scene() == "xPrologue"; ++guard) ReadWords(15);
    ASSERT_TRUE(d_.RunUntil([&] { return Scene() == "Game"; }, 20));
    CheckBag();
    if (!Speak("StoryFirst")) {
      ReadWords();
      d_.Advance(8);
      ReadWords(20);
      ASSERT_TRUE(d_.RunUntil([&] { return Speak("StoryFirst"); }, 5));
    }
    if (!Story("DoorMoonOpen")) {
      ASSERT_NO_FATAL_FAILURE(MoonRoom());
      CheckBag();
    }
    if (!Story("DoorCloverOpen")) {
      d_.Advance(1);
      SelectInBag("Key_Clover");
      TapWhenReady(kCloverFilter + "/Button_Filter");
      ASSERT_TRUE(d_.RunUntil([&] { return !d_.IsActive(kCloverFilter); }, 5));
    }
    d_.Advance(3);  // quiet: the store brings its main file up to date
  }
  // Taps the title's start button (after the escape it leads to the credits).
  void Start() { TapWhenReady("Canvas/SafeArea/Buttons/btnGameStart"); }

  // What the end of the stretch must hold, however often it was cut short.
  void CheckTheEnd() {
    for (const char* flag : {"GetHintBook", "ViewMoonMemo", "MoonBoxUnlockA", "GetCloverKey",
                             "GetMoonKey", "DoorMoonOpen", "DoorCloverOpen"})
      EXPECT_TRUE(Story(flag)) << flag;
    EXPECT_TRUE(Speak("StoryFirst"));
    EXPECT_EQ(Bag(), std::vector<std::string>(5, "null")) << "both keys used up, nothing else";
    EXPECT_EQ(M_Data::instance->Data_WanCoin(), 5) << "the first-start bonus, paid once";
    EXPECT_TRUE(Event("FastBonus"));
  }

 private:
  void MoonRoom() {
    if (!Story("GetHintBook")) {
      ASSERT_NO_FATAL_FAILURE(EnterMoonRoom());
      TapWhenReady(kDesk);
      TapWhenReady(kDesk + "/HintBook");
      ASSERT_TRUE(Story("GetHintBook"));
      ReadWords();
      d_.Advance(2);
      TapWhenReady(kBack);
    }
    if (!Story("ViewMoonMemo")) {
      ASSERT_NO_FATAL_FAILURE(EnterMoonRoom());
      TapWhenReady(kDesk);
      TapWhenReady(kDesk + "/Memo");
      ASSERT_TRUE(Story("ViewMoonMemo"));
      TapWhenReady(kLook + "/Close");
      TapWhenReady(kBack);
    }
    if (!Story("GetCloverKey")) {
      ASSERT_NO_FATAL_FAILURE(EnterMoonRoom());
      TapWhenReady(kShelf);
      TapWhenReady(kShelf + "/Box");
      if (!Story("MoonBoxUnlockA"))
        for (int b : {1, 3, 4}) TapWhenReady(kLook + "/Moon_Box/Close/btn_" + std::to_string(b));
      TakeTheItem();
      ASSERT_TRUE(Story("GetCloverKey"));
      TapWhenReady(kLook + "/Close");
      TapWhenReady(kBack);
    }
    if (!Story("GetMoonKey")) {
      ASSERT_NO_FATAL_FAILURE(EnterMoonRoom());
      TapWhenReady(kBed);
      TapWhenReady(kBed + "/Key_Moon");
      TakeTheItem();
      ASSERT_TRUE(Story("GetMoonKey"));
      TapWhenReady(kBack);
    }
    ASSERT_NO_FATAL_FAILURE(EnterMoonRoom());
    SelectInBag("Key_Moon");
    TapWhenReady(kMoon + "/btn_Door");
    ASSERT_TRUE(Story("DoorMoonOpen"));
    ReadWords();
    ReadWords();
  }

  // The Moon room's furniture can be tapped once its room is zoomed in. A game started again
  // shows the whole house first, where a tap anywhere on the room (here on its desk) zooms in.
  void EnterMoonRoom() {
    if (M_Static::NowZoom == "Room") return;
    TapWhenReady(kDesk);
    ASSERT_TRUE(d_.RunUntil([&] { return M_Static::NowZoom == "Room"; }, 3));
  }

  void TakeTheItem() {
    ASSERT_TRUE(d_.RunUntil([&] { return d_.IsActive(kGetItem); }, 3));
    d_.Advance(0.5);
    TapWhenReady(kGetItem + "/Close");
    CheckBag();
  }
  void SelectInBag(const std::string& item) {
    std::vector<std::string> bag = Bag();
    for (size_t i = 0; i < bag.size(); ++i)
      if (bag[i] == item) {
        TapWhenReady(kBagPanel + "/Slot_" + std::to_string(i) + "/btn_Item");
        return;
      }
    FAIL() << item << " is not in the bag";
  }
  // No item is ever held twice.
  void CheckBag() {
    std::set<std::string> seen;
    for (const std::string& item : Bag())
      if (item != "null") {
        EXPECT_TRUE(seen.insert(item).second) << item << " held twice";
      }
  }

  std::string Scene() { return d_.world().activeScene(); }
  bool Story(const std::string& f) { return M_Data::StoryFlag(f); }
  bool Speak(const std::string& f) { return M_Data::SpeakFlag(f); }
  bool Event(const std::string& e) {
    auto events = M_Data::instance->Set_OneEvent();
    return events.contains(e) && events.at(e);
  }
  std::vector<std::string> Bag() {
    std::vector<std::string> out;
    for (auto& [slot, item] : M_Data::instance->Data_Item_Bag()) out.push_back(item);
    return out;
  }
  void TapWhenReady(const std::string& path, double timeout = 10) {
    ASSERT_TRUE(d_.RunUntil([&] { return nwtest::ButtonReady(d_, path); }, timeout)) << path;
    d_.Advance(0.4);
    ASSERT_TRUE(d_.Tap(path)) << path;
    d_.Advance(0.5);
  }
  // Taps away every page of the remark that shows within `timeout` seconds.
  void ReadWords(double timeout = 10) {
    nw::GameObject* word = d_.world().Find("Word");
    const std::string bubble = word ? word->Path() + "/Word" : "Word/Word";
    if (!d_.RunUntil([&] { return d_.IsActive(bubble); }, timeout)) return;
    auto* next = d_.Find(bubble + "/Next")->GetComponent<nw::Button>();
    while (d_.IsActive(bubble)) {
      if (!d_.RunUntil([&] { return next->interactable; }, 10)) break;
      d_.Tap(bubble + "/Next");
      d_.Advance(0.4);
    }
  }

  nw::Driver& d_;
};

// ---- The player: the whole game from whatever state the save folder holds ----

// Plays on to the cleared title, skipping what the save shows as done: the first stretch, then
// each room's walk (each piece of it guarded by the flag it saves), the escape and the endings.
void PlayTheWholeGame(nw::Driver& d) {
  FirstStretch stretch(d);
  ASSERT_NO_FATAL_FAILURE(stretch.ToTitle());
  if (M_Data::StoryFlag("Ending")) return;  // the title is the cleared one
  if (M_Data::StoryFlag("EscapeHouse")) {
    stretch.Start();
    ASSERT_TRUE(d.RunUntil([&] { return d.world().activeScene() == "xEndRoll"; }, 5));
    ASSERT_TRUE(ending::Walk(d).FromCreditsToTitle());
    return;
  }
  const bool startedAgain = M_Data::StoryFlag("DoorCloverOpen");
  ASSERT_NO_FATAL_FAILURE(stretch.FromTitle());
  walk::Player p(d, [](const std::string&) {});
  p.startedAgain = startedAgain;
  for (void (*room)(walk::Player&) :
       {walk::PlayCloverRoom, walk::PlaySunRoom, walk::PlayLeafRoom, walk::PlayDiaRoom,
        walk::PlayCloverSwitches, walk::PlayDogStretch, walk::PlayRoofFirstVisit,
        walk::PlayDogFood}) {
    ASSERT_NO_FATAL_FAILURE(room(p));
  }
  ASSERT_NO_FATAL_FAILURE(walk::PlayCrypt(p, /*noticeWords=*/false));
  ASSERT_NO_FATAL_FAILURE(walk::PlayRoofEscape(p));
  ASSERT_TRUE(ending::Walk(d).FromEscapeToTitle());
}

// What the whole game leaves: the story flags set, the bag, the coins and the once-only events,
// one a line, to compare with the uncut play's.
std::string EndOfTheGame() {
  std::string out;
  for (const auto& [flag, on] : M_Data::instance->Data_Story_UnLock())
    if (on) out += "story " + flag + "\n";
  for (const auto& [slot, item] : M_Data::instance->Data_Item_Bag())
    out += "bag " + std::to_string(slot) + " " + item + "\n";
  out += "coins " + std::to_string(M_Data::instance->Data_WanCoin()) + "\n";
  for (const auto& [event, on] : M_Data::instance->Set_OneEvent())
    if (on) out += "event " + event + "\n";
  return out;
}

// Runs only as a player started by the kill test: plays the stretch on the folder it is given,
// killed at the sync asked for, or to its end; at the end it writes the number of syncs made.
TEST(GameKillChild, PlaysTheFirstStretch) {
  const char* dir = std::getenv(kDirEnv);
  if (!dir) GTEST_SKIP() << "runs only as a player of GameKillTest";
  const char* at = std::getenv(kKillAtEnv);
  InstallKillShim(at ? std::atol(at) : 0);
  M_Static::iWord = 0;
  {
    nw::Driver d(nw::DriverOptions{.saveDir = dir});
    FirstStretch stretch(d);
    ASSERT_NO_FATAL_FAILURE(stretch.Play());
    stretch.CheckTheEnd();
  }  // the game quits: its store closes
  std::ofstream(fs::path(dir) / "syncs.txt") << KillShim::syncs;
}

// The same for the whole game; at the end it also writes what the game holds.
TEST(GameKillChild, PlaysTheWholeGame) {
  const char* dir = std::getenv(kDirEnv);
  if (!dir) GTEST_SKIP() << "runs only as a player of GameKillTest";
  const char* at = std::getenv(kKillAtEnv);
  InstallKillShim(at ? std::atol(at) : 0);
  nwtest::ResetGameStatics();
  std::string end;
  {
    nw::Driver d(nw::DriverOptions{.saveDir = dir});
    ASSERT_NO_FATAL_FAILURE(PlayTheWholeGame(d));
    d.Advance(3);  // quiet: the store brings its main file up to date
    EXPECT_TRUE(M_Data::StoryFlag("Ending"));
    EXPECT_TRUE(M_Data::instance->Set_OneEvent()["GameClear"]);
    end = EndOfTheGame();
  }  // the game quits: its store closes
  std::ofstream(fs::path(dir) / "syncs.txt") << KillShim::syncs;
  std::ofstream(fs::path(dir) / "end.txt") << end;
}

struct PlayResult {
  bool killed = false;
  bool finished = false;  // ran to its end with every check passed
};

// One play in a copy of this program, on `dir`, killed at sync `killAt` (0: none).
PlayResult Play(const fs::path& dir, long killAt, const fs::path& log,
                const std::string& player = "PlaysTheFirstStretch") {
  nwtest::ChildEnvironment env(
      std::vector<std::string>{std::string(kDirEnv) + "=" + dir.string(),
                               std::string(kKillAtEnv) + "=" + std::to_string(killAt)});
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=GameKillChild." + player;
  char* argv[] = {exe.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.get());
  posix_spawn_file_actions_destroy(&actions);
  PlayResult result;
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return result;
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

long SyncsOf(const fs::path& dir) {
  long n = 0;
  std::ifstream(dir / "syncs.txt") >> n;
  return n;
}

// The sync points to kill at: every one with NW_GAME_KILL_POINTS=all, else a sample of `sample`
// (or of NW_GAME_KILL_POINTS=N) spread evenly over the play, with its first and last point or
// (`ends` false) between them.
std::vector<long> KillPoints(long syncs, int sample, bool ends = true) {
  std::vector<long> points;
  const char* asked = std::getenv("NW_GAME_KILL_POINTS");
  if (asked && std::string(asked) == "all") {
    for (long n = 1; n <= syncs; ++n) points.push_back(n);
    return points;
  }
  if (asked && std::atoi(asked) > 1) sample = std::atoi(asked);
  for (int i = 0; i < sample; ++i)
    points.push_back(ends ? 1 + i * (syncs - 1) / (sample - 1) : (i + 1) * syncs / (sample + 1));
  return points;
}

std::string TextOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GameKillTest, TheFirstStretchSurvivesAKillBeforeEachStoreSync) {
  const fs::path root = fs::path(testing::TempDir()) / ("GameKillTest-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);

  // An uncut play tells how many syncs the stretch makes.
  const fs::path whole = root / "whole";
  ASSERT_TRUE(Play(whole, 0, root / "whole.log").finished) << "see " << root / "whole.log";
  const long syncs = SyncsOf(whole);
  ASSERT_GT(syncs, 10);

  const std::vector<long> points = KillPoints(syncs, kSampleSize);

  int kills = 0, restarts = 0, failures = 0;
  for (long n : points) {
    SCOPED_TRACE("killed before sync " + std::to_string(n) + " of " + std::to_string(syncs));
    const fs::path dir = root / ("kill-" + std::to_string(n));
    const fs::path log = root / ("kill-" + std::to_string(n) + ".log");
    const PlayResult cut = Play(dir, n, log);
    kills += cut.killed ? 1 : 0;
    EXPECT_TRUE(cut.killed) << "the play ended before its sync " << n;
    const PlayResult rest = Play(dir, 0, log);
    ++restarts;
    if (!rest.finished) {
      ++failures;
      ADD_FAILURE() << "the stretch could not be finished after the kill; see " << log;
      continue;
    }
    fs::remove_all(dir);
    fs::remove(log);
  }
  std::cout << "kill points " << points.size() << " of " << syncs << " syncs, kills " << kills
            << ", restarts " << restarts << ", failures " << failures << "\n";
  RecordProperty("syncs", static_cast<int>(syncs));
  RecordProperty("failures", failures);
  if (failures == 0) fs::remove_all(root);
}

// The whole game, killed before a sync and started again, plays on to the cleared title and ends
// with what the uncut play ends with: the same flags, bag, coins and once-only events.
TEST(GameKillTest, TheWholeGameSurvivesAKillBeforeAStoreSync) {
  const fs::path root =
      fs::path(testing::TempDir()) / ("GameKillTestWhole-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string player = "PlaysTheWholeGame";

  const fs::path whole = root / "whole";
  ASSERT_TRUE(Play(whole, 0, root / "whole.log", player).finished) << "see " << root / "whole.log";
  const long syncs = SyncsOf(whole);
  const std::string uncut = TextOf(whole / "end.txt");
  ASSERT_GT(syncs, 100);
  ASSERT_NE(uncut.find("story Ending"), std::string::npos) << uncut;

  int failures = 0;
  const std::vector<long> points = KillPoints(syncs, kWholeGameSampleSize, /*ends=*/false);
  for (long n : points) {
    SCOPED_TRACE("killed before sync " + std::to_string(n) + " of " + std::to_string(syncs));
    const fs::path dir = root / ("kill-" + std::to_string(n));
    const fs::path log = root / ("kill-" + std::to_string(n) + ".log");
    EXPECT_TRUE(Play(dir, n, log, player).killed) << "the play ended before its sync " << n;
    if (!Play(dir, 0, log, player).finished) {
      ++failures;
      ADD_FAILURE() << "the game could not be finished after the kill; see " << log;
      continue;
    }
    EXPECT_EQ(TextOf(dir / "end.txt"), uncut) << "see " << log;
    fs::remove_all(dir);
    fs::remove(log);
  }
  std::cout << "kill points " << points.size() << " of " << syncs << " syncs, failures " << failures
            << "\n";
  RecordProperty("syncs", static_cast<int>(syncs));
  RecordProperty("failures", failures);
  if (failures == 0 && !HasFailure()) fs::remove_all(root);
}

}  // namespace
