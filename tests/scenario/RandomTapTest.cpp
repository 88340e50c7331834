// Random play of every scene: a seeded player taps buttons and random points, drags, taps through
// word bubbles and follows the scene moves it causes, for a stretch of game time per case, through
// the real input path on the virtual clock. After every move the saved state must still hold
// together and nothing may have been logged as an error; at the end, left alone, the game must
// come back to taking taps (no blocker left up for good).
//
// A failing case names its seed and scene; run it alone with
//   ./build/nookwell_tests --gtest_filter='RandomTap/RandomTapTest.Plays/<Scene>_seed<N>_<Save>'
// and with NW_RANDOM_PLAY_TRACE=1 in the environment to see every move it makes.
//
// For a long soak, NW_RANDOM_PLAY_SEEDS=FROM-TO (or one seed N) plays every scene with each seed
// of that range from each kind of save, in place of the fixed table below; with nothing set the
// table alone is played. The cases are made when the binary starts, so run the binary itself
// (ctest lists the cases once, at build time), in parallel with gtest's sharding, e.g. eight
// shards GTEST_TOTAL_SHARDS=8 GTEST_SHARD_INDEX=0…7 of
//   NW_RANDOM_PLAY_SEEDS=1-300 ./build/nookwell_tests --gtest_filter='RandomTap/*'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/Game_Pop_Look.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "scenario/RandomPlay.h"

namespace {

// Game time each case plays, how long the game may take to answer a finger again at the end,
// and the moves kept for a failure report.
constexpr double kSecondsPerCase = 40;
constexpr double kSecondsToAnswer = 30;
constexpr size_t kTrail = 15;

// The credits have nothing to tap: they roll to their end (106 s) and the ending, which takes
// taps, follows. Everywhere else the game answers within kSecondsToAnswer.
double SecondsToAnswerIn(const std::string& scene) {
  return scene == "xEndRoll" ? 110 : kSecondsToAnswer;
}

// What was saved before the case starts.
enum class Save { Fresh, Midway, Cleared };

const char* SaveName(Save s) {
  switch (s) {
    case Save::Fresh:
      return "Fresh";
    case Save::Midway:
      return "Midway";
    case Save::Cleared:
      return "Cleared";
  }
  return "";
}

struct Case {
  std::string scene;
  uint64_t seed;
  Save save;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.scene << " seed " << c.seed << " " << SaveName(c.save);
}

// Each scene is played with these seeds, on a new installation, in the middle of the game and
// after the ending, so that the title and the game show each of their faces.
struct SeedRow {
  uint64_t seed;
  Save save;
};
constexpr SeedRow kSeeds[] = {
    {1, Save::Fresh},
    {2, Save::Midway},
    {3, Save::Cleared},
};

// The rows played: the table, or every seed of NW_RANDOM_PLAY_SEEDS from each kind of save.
std::vector<SeedRow> SeedRows() {
  const char* range = std::getenv("NW_RANDOM_PLAY_SEEDS");
  if (!range || !*range) return {std::begin(kSeeds), std::end(kSeeds)};
  unsigned long long from = 0, to = 0;
  char dash = 0;
  const int read = std::sscanf(range, "%llu%c%llu", &from, &dash, &to);
  if (read == 1) {
    to = from;
  } else if (read != 3 || dash != '-' || to < from) {
    std::fprintf(stderr, "NW_RANDOM_PLAY_SEEDS=%s is not FROM-TO; playing the fixed seeds\n",
                 range);
    return {std::begin(kSeeds), std::end(kSeeds)};
  }
  std::vector<SeedRow> rows;
  for (unsigned long long seed = from; seed <= to; ++seed)
    for (Save save : {Save::Fresh, Save::Midway, Save::Cleared}) rows.push_back({seed, save});
  return rows;
}

std::vector<Case> AllCases() {
  std::vector<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(nw::DefaultContentDir()) / "scenes"))
    if (entry.path().extension() == ".yaml") scenes.push_back(entry.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  const std::vector<SeedRow> rows = SeedRows();
  std::vector<Case> cases;
  for (const std::string& scene : scenes)
    for (const SeedRow& row : rows) cases.push_back({scene, row.seed, row.save});
  return cases;
}

// Values shared between scenes live for the whole process; each case starts as a new run would.
void ResetStatics() {
  M_Static::NowScene.clear();
  M_Static::bBulb = false;
  M_Static::bJailLock = false;
  M_Static::bScroll = true;
  M_Static::bScrollAction = false;
  M_Static::bTreasureScroll = false;
  M_Static::bTreasureScrollAction = false;
  for (bool* b : {&M_Static::PcLockBtn1, &M_Static::PcLockBtn2, &M_Static::PcLockBtn3,
                  &M_Static::PcLockBtn4, &M_Static::PcLockBtn5, &M_Static::PcLockBtn6,
                  &M_Static::PcLockBtn7, &M_Static::PcLockBtn8, &M_Static::PcLockBtn9,
                  &M_Static::PcLockBtn10, &M_Static::PcLockBtn11, &M_Static::PcLockBtn12})
    *b = false;
  M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
  M_Static::iWord = 0;
  M_Static::CollectToyName.clear();
  M_Static::sGachaResult.clear();
  M_Static::HintNumber = 0;
  M_Static::DiaryB = false;
  M_Static::DiaryC = true;
  M_Static::NowRoom = {};
  M_Static::NowFurniture = {};
  M_Static::NowZoom.clear();
  M_Static::bTitle = false;
  M_Static::sGoodsName.clear();
  M_Static::bZoomSwitchTreasure = false;
  Game_BagItem::sssSelectItem = "null";
  Game_BagItem::sssViewItem = "null";
  Game_Pop_GetItemView::sssSelectPopItem.clear();
  Game_Pop_GetItemView::sssSelectPopStoryName.clear();
  Game_Pop_Look::sssPopLookPrefabName.clear();
}

void WriteSave(M_Data& data, Save save) {
  if (save == Save::Midway) {
    for (names::Story f : std::initializer_list<names::Story>{
             "GetHintBook", "ViewMoonMemo", "ViewMoonBox", "MoonBoxUnlockA", "GetMoonKey",
             "DoorMoonOpen", "GetCloverKey"})
      data.Save_Story_UnLock(f);
    data.Save_Speak_UnLock("StoryFirst");
    data.Save_BagItem(0, "Key_Clover");
    data.Save_OneEvent("FastBonus");
    data.Data_WanCoin(12);
  } else if (save == Save::Cleared) {
    for (const auto& [flag, off] : data.Story_UnLock)
      if (flag != "ScrollCrypt") data.Save_Story_UnLock(flag);
    for (const auto& [flag, off] : data.Speak_UnLock)
      if (flag != "PopReview" && flag != "GachaPop3") data.Save_Speak_UnLock(flag);
    for (const auto& [event, off] : data.OneEvent) data.Save_OneEvent(event);
    data.Data_WanCoin(40);
  }
}

// The random stream of a case: the table's seed mixed with the scene's name, so that scenes
// sharing a seed do not all make the same moves.
uint64_t StreamOf(const Case& c) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char ch : c.scene) h = (h ^ ch) * 1099511628211ull;
  return h ^ (c.seed * 0x9e3779b97f4a7c15ull);
}

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

class RandomTapTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override {
    driver_.reset();
    ResetStatics();
  }

  std::string Replay() const {
    const Case& c = GetParam();
    std::string s = "seed " + std::to_string(c.seed) + " (stream " + std::to_string(StreamOf(c)) +
                    "), scene " + c.scene + ", save " + SaveName(c.save) + "\nlast moves:";
    for (const nwtest::PlayStep& step : trail_) {
      char t[24];
      std::snprintf(t, sizeof t, "%8.2f s ", step.seconds);
      s += "\n  " + std::string(t) + "[" + step.scene + "] " + step.what;
    }
    return s;
  }

  nw::Driver& d() { return *driver_; }

  // A new run of the app (as a new process: shared values back at their start) in `scene`.
  void StartApp(const std::string& scene, uint64_t seed) {
    driver_.reset();
    ResetStatics();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str(), .seed = seed});
    ASSERT_TRUE(d().LoadScene(scene)) << Replay();
  }

  // Fails the case with everything needed to replay it; true when all held.
  bool Holds(const std::string& when) {
    // Test scenes without the managers have no saved state to watch.
    std::vector<std::string> faults;
    if (M_Data::instance) faults = watch_.Check(*M_Data::instance);
    for (const std::string& e : log_.TakeErrors()) faults.push_back("error logged: " + e);
    if (faults.empty()) return true;
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    ADD_FAILURE() << when << ":" << all << "\n" << Replay();
    return false;
  }

  nwtest::TempSaveDir dir_;
  nwtest::LevelLog log_;
  std::unique_ptr<nw::Driver> driver_;
  nwtest::StateWatch watch_;
  std::deque<nwtest::PlayStep> trail_;
};

TEST_P(RandomTapTest, Plays) {
  const Case& c = GetParam();
  // Earlier progress is written through the managers of the splash, before the scene starts.
  if (c.save != Save::Fresh) {
    StartApp("Splash", StreamOf(c));
    ASSERT_NE(M_Data::instance, nullptr);
    WriteSave(*M_Data::instance, c.save);
  }
  auto loadStart = std::chrono::steady_clock::now();
  StartApp(c.scene, StreamOf(c));
  const double firstLoad = Since(loadStart);
  if (!Holds("starting the scene")) return;

  nwtest::RandomPlayer player(d(), StreamOf(c));
  std::set<std::string> scenes{c.scene};
  double played = 0, slowest = 0;
  std::string slowestMove;
  int moves = 0, restarts = 0;
  const bool trace = std::getenv("NW_RANDOM_PLAY_TRACE") != nullptr;
  while (played < kSecondsPerCase) {
    auto moveStart = std::chrono::steady_clock::now();
    const double before = d().world().time().unscaledTime;
    if (player.Restarts()) {
      // A new run of the app on the same save, back where the player was.
      const std::string scene = d().world().activeScene();
      trail_.push_back({scene, "restart the app in " + scene, played});
      StartApp(scene, StreamOf(c) + static_cast<uint64_t>(++restarts));
      player.Use(d());
    } else {
      nwtest::PlayStep step = player.Move();
      step.seconds = played;
      played += d().world().time().unscaledTime - before;
      trail_.push_back(step);
    }
    if (trail_.size() > kTrail) trail_.pop_front();
    ++moves;
    if (trace)
      std::printf("%8.2f s [%s] %s\n", trail_.back().seconds, trail_.back().scene.c_str(),
                  trail_.back().what.c_str());
    if (double took = Since(moveStart); took > slowest) {
      slowest = took;
      slowestMove = "[" + trail_.back().scene + "] " + trail_.back().what;
    }
    scenes.insert(d().world().activeScene());
    if (!Holds("after move " + std::to_string(moves))) return;
  }
  // Whatever the player left half done, the game must take a tap again once it has run on (test
  // scenes without the managers may have nothing to tap at all).
  const double answerWithin = SecondsToAnswerIn(d().world().activeScene());
  EXPECT_TRUE(!M_Data::instance || player.Answers(answerWithin))
      << "nothing on screen takes a tap after " << answerWithin << " s without input\n"
      << Replay();
  if (!Holds("letting the game run on")) return;

  std::string visited;
  for (const std::string& s : scenes) visited += " " + s;
  std::printf(
      "[random play] %s seed %llu %s: %d moves, %d restarts, first load %.3f s, slowest move "
      "%.3f s (%s), scenes:%s\n",
      c.scene.c_str(), static_cast<unsigned long long>(c.seed), SaveName(c.save), moves, restarts,
      firstLoad, slowest, slowestMove.c_str(), visited.c_str());
  for (const std::string& w : log_.warnings()) std::printf("  warning: %s\n", w.c_str());
}

INSTANTIATE_TEST_SUITE_P(RandomTap, RandomTapTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return info.param.scene + "_seed" + std::to_string(info.param.seed) +
                                  "_" + SaveName(info.param.save);
                         });

}  // namespace
