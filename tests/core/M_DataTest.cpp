/*
 * Checks the save-data manager against a real store file in a temporary directory. The fixture
 * opens the store, hands it to M_Data and then builds a world that holds the manager; tests act
 * through data_ and compare what the getters return with what the store, or a second store on the
 * same file, holds. The main rules covered are that a default is written at its first read, that a
 * change to one entry keeps the others, and that a step commits as a whole. Restarting the fixture
 * in the middle of a test separates stored values from values rebuilt in memory.
 */
#include "core/M_Data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/M_Static.h"
#include "platform/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Owns one store and one world per test. Tests can take both down and build them again with the
// save file kept (Restart) or deleted (FreshInstallation).
class M_DataTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name gives each test of this fixture a directory of its own, so test
    // processes running side by side do not share a save file.
    dir_ = fs::path(testing::TempDir()) /
           ("M_DataTest-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an aborted run with the same process id would hold saved keys, and the
    // tests of first-read defaults need a store without them.
    fs::remove_all(dir_);
    Start();
  }
  void TearDown() override {
    Stop();
    fs::remove_all(dir_);
  }

  // Starts the app's side of things: the store, then the manager object with M_Data.
  void Start() {
    store_ = std::make_unique<nw::SaveStore>(dir_ / nw::SaveStore::kFileName);
    // SetStore gets a plain pointer while store_ keeps ownership, so the store has to live until
    // Stop has cleared that pointer.
    M_Data::SetStore(store_.get());
    world_ = std::make_unique<nw::World>();
    // The manager takes the time for its timer template while it is being built. The exact value
    // is unknown here, so the tests bracket it between a reading just before and one just after.
    beforeConstruction_ = nw::Now();
    data_ = world_->CreateObject("Manager")->AddComponent<M_Data>();
    afterConstruction_ = nw::Now();
  }
  // Undoes Start in reverse: the world goes first and takes the manager with it, then the shared
  // pointer is cleared, and the store is freed last. Freeing the store earlier would leave the
  // manager or M_Data with a dangling pointer. data_ is not reset, so it must not be used until
  // Start has run again.
  void Stop() {
    world_.reset();
    M_Data::SetStore(nullptr);
    store_.reset();
  }
  // Stands for closing and reopening the app. The directory stays, so whatever was saved is read
  // back by a new store and a new manager.
  void Restart() {
    Stop();
    Start();
  }
  void FreshInstallation() {
    Stop();
    // Deleted between Stop and Start, while no store of the fixture has the file open.
    fs::remove_all(dir_);
    Start();
  }

  fs::path dir_;
  std::unique_ptr<nw::SaveStore> store_;
  std::unique_ptr<nw::World> world_;
  // Owned by world_. Each Start replaces it, so a copy of this pointer taken before a Restart is
  // no longer valid afterwards.
  M_Data* data_ = nullptr;
  nw::DateTime beforeConstruction_, afterConstruction_;
};

// Returns the keys in the map's own iteration order, so comparing the result with a list also
// checks the order. T has to be named by the caller, as it cannot be deduced from the argument.
template <class T>
std::vector<T> Keys(const auto& map) {
  std::vector<T> keys;
  for (const auto& [k, v] : map) keys.push_back(k);
  return keys;
}
// An empty map also gives true, so callers check the size or the names separately.
bool AllFalse(const auto& map) {
  for (const auto& [k, v] : map)
    if (v) return false;
  return true;
}

// The full expected order of the speech flags. It is not alphabetical, so the comparison also
// shows that the map keeps the template's order and does not sort its names.
const std::vector<std::string> kSpeechFlags = {
    "StoryFirst",    "RoomClover", "DiaryReedA", "DiaryReedB", "DiaryReedC",   "RoomSun",
    "RoomLeaf",      "RoomDia",    "RoomDog",    "RoomYane",   "RoomYaneMado", "YaneMap",
    "RoomCryptDoor", "RoomCrypt",  "GachaPop1",  "GachaPop2",  "GachaPop3",    "PopReview"};

TEST_F(M_DataTest, FreshInstallationGetsEveryDefaultAtFirstRead) {
  nw::MapIntBool gimmicks;
  // Gimmicks are numbered from 1 to 21; there is no entry 0.
  for (int i = 1; i <= 21; ++i) gimmicks[i] = false;
  // Boxing each result in a SaveValue lets getters of different types share one table. The read is
  // a function so that it runs inside the loop, after the check that the key is still absent.
  struct Case {
    const char* key;
    std::function<nw::SaveValue()> read;
    nw::SaveValue expected;
  };
  const Case cases[] = {
      {"Data_Item_Bag", [&] { return data_->Data_Item_Bag(); },
       nw::MapIntString{{0, "null"}, {1, "null"}, {2, "null"}, {3, "null"}, {4, "null"}}},
      {"Data_GimmickHint", [&] { return data_->Data_GimmickHint(); }, gimmicks},
      {"Data_GimmickAnswer", [&] { return data_->Data_GimmickAnswer(); }, gimmicks},
      {"Data_Commons", [&] { return data_->Data_Commons(); },
       nw::MapStringString{{"BC_Case_L", "null"},
                           {"BC_Case_R", "null"},
                           {"RC_Case_L", "null"},
                           {"RC_Case_R", "null"}}},
      {"Set_OneEvent", [&] { return data_->Set_OneEvent(); },
       nw::MapStringBool{{"FastBonus", false},
                         {"TreasureGame", false},
                         {"FirstGacha", false},
                         {"GameClear", false}}},
      {"Data_Gacha_Capsules_3", [&] { return data_->Data_Gacha_Capsules_3(); },
       nw::StringList{"3_SR_1", "3_SR_2", "3_SR_3", "3_SR_4", "3_SR_5", "3_SR_6", "3_SR_7",
                      "3_SR_8"}},
      {"Data_WanCoin", [&] { return data_->Data_WanCoin(); }, 0},
      {"Data_Favorite", [&] { return data_->Data_Favorite(); }, std::string("null")},
      {"Set_VolumeBGM", [&] { return data_->Set_VolumeBGM(); }, 0.6f},
      {"Set_VolumeSE", [&] { return data_->Set_VolumeSE(); }, 0.6f},
      {"Fix_DifferenceTime", [&] { return data_->Fix_DifferenceTime(); }, 0.3f},
      {"Fix_FoulPlay", [&] { return data_->Fix_FoulPlay(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Shows that neither building the manager nor reading the earlier cases has created this key.
    // The value that follows must therefore come from the default.
    EXPECT_FALSE(store_->HasKey(c.key));
    EXPECT_EQ(c.read(), c.expected);
    // The default is now stored, with its type.
    EXPECT_EQ(store_->Load(c.key), c.expected);
  }
}

TEST_F(M_DataTest, FlagTemplatesHoldEveryNameInOrderAllFalse) {
  const auto story = data_->Data_Story_UnLock();
  const auto names = Keys<std::string>(story);
  // Stops here on a wrong count, since the fixed positions used below, up to 62, would run past
  // the end of a shorter list.
  ASSERT_EQ(names.size(), 94u);
  EXPECT_TRUE(AllFalse(story));
  EXPECT_EQ(names.front(), "GetHintBook");
  EXPECT_EQ(names[5], "DoorMoonOpen");
  EXPECT_EQ(names[62], "ScrollCrypt");
  EXPECT_EQ(names.back(), "ThanksMessage");
  // Two spellings that differ only in case are two flags.
  EXPECT_TRUE(story.contains("MoonBoxUnlockA"));
  EXPECT_TRUE(story.contains("MoonBoxUnLockB"));
  EXPECT_TRUE(story.contains("EscapeHouse") && story.contains("Ending"));
  EXPECT_EQ(store_->LoadMapStringBool("Data_Story_UnLock"), story);

  const auto speech = data_->Data_Speak_UnLock();
  EXPECT_EQ(Keys<std::string>(speech), kSpeechFlags);
  EXPECT_TRUE(AllFalse(speech));
}

TEST_F(M_DataTest, ToyListsFollowSeriesAndRarityOrder) {
  const auto s1 = data_->Data_Gacha_Capsules_1();
  // The 36 toys are 12 N, 16 R and 8 SR, so N fills positions 0 to 11, R 12 to 27 and SR 28 to 35.
  // The checks below look at the first and last toy of each group.
  ASSERT_EQ(s1.size(), 36u);
  EXPECT_EQ(s1[0], "1_N_1");
  EXPECT_EQ(s1[11], "1_N_12");
  EXPECT_EQ(s1[12], "1_R_1");
  EXPECT_EQ(s1[27], "1_R_16");
  EXPECT_EQ(s1[28], "1_SR_1");
  EXPECT_EQ(s1[35], "1_SR_8");
  const auto s2 = data_->Data_Gacha_Capsules_2();
  EXPECT_EQ(s2, (nw::StringList{"2_N_1", "2_N_2", "2_N_3", "2_N_4", "2_R_1", "2_R_2", "2_R_3",
                                "2_R_4", "2_R_5", "2_R_6", "2_R_7", "2_R_8", "2_SR_1", "2_SR_2",
                                "2_SR_3", "2_SR_4"}));
  const auto s3 = data_->Data_Gacha_Capsules_3();
  // The list of new marks must equal the three series joined in order: 36 + 16 + 8 = 60 toys.
  nw::StringList all = s1;
  all.insert(all.end(), s2.begin(), s2.end());
  all.insert(all.end(), s3.begin(), s3.end());
  EXPECT_EQ(data_->Data_Gacha_NewMark(), all);
  EXPECT_EQ(all.size(), 60u);
}

TEST_F(M_DataTest, TimersHaveRunOutOnAFreshInstallation) {
  const auto timers = data_->Data_TimerList();
  EXPECT_EQ(Keys<std::string>(timers), (std::vector<std::string>{"Gacha_Ad", "Gacha_Free"}));
  for (const auto& [name, runsOut] : timers) {
    SCOPED_TRACE(name);
    // One hour before the manager was built, so both draws are available now.
    EXPECT_GE(runsOut, beforeConstruction_ - 1h);
    EXPECT_LE(runsOut, afterConstruction_ - 1h);
    EXPECT_LT(runsOut, nw::Now());
  }
}

TEST_F(M_DataTest, ChargeTimeDefaultIsTakenAtFirstReadNotAtConstruction) {
  // Puts a gap between construction and the first read. A default computed at construction would
  // be at least 30 ms too early and fall below before + 90s.
  std::this_thread::sleep_for(30ms);
  const auto before = nw::Now();
  const auto charge = data_->Data_ChargeTime();
  const auto after = nw::Now();
  EXPECT_GE(charge, before + 90s);
  EXPECT_LE(charge, after + 90s);
  EXPECT_EQ(store_->LoadDateTime("Data_ChargeTime"), charge);
  // Lets the clock move on, so a default computed again at the second read would differ from the
  // stored one.
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(data_->Data_ChargeTime(), charge);
}

// The device clock as the game reads it, wound by the player: the two timers and the charger's
// default are taken from it, not from the machine's own clock.
TEST_F(M_DataTest, DefaultTimesFollowTheGamesClock) {
  // Winds the clock forward for the length of the test. The destructor applies the opposite shift,
  // here 7200 s forward and 7200 s back, so that tests running later in the same process are not
  // affected.
  struct ShiftedClock {
    explicit ShiftedClock(double s) : seconds(s) { nw::ShiftClock(s); }
    ~ShiftedClock() { nw::ShiftClock(-seconds); }
    double seconds;
  } wound(2 * 3600.0);
  // The timer template is taken at construction, and SetUp built the manager before the clock was
  // wound. The restart builds a new one under the shifted clock and renews the two bracketing
  // times as well.
  Restart();
  for (const auto& [name, runsOut] : data_->Data_TimerList()) {
    SCOPED_TRACE(name);
    // A template taken from the machine's clock would lie about two hours below this bound.
    EXPECT_GE(runsOut, beforeConstruction_ - 1h);
    EXPECT_LE(runsOut, afterConstruction_ - 1h);
  }
  const auto before = nw::Now();
  const auto charge = data_->Data_ChargeTime();
  EXPECT_GE(charge, before + 90s);
  EXPECT_LE(charge, nw::Now() + 90s);
}

TEST_F(M_DataTest, UuidIsVersion4FromTheWorldsRandomSourceAndStaysPut) {
  // Has to come before the first Fix_UUID call, because that call draws the value.
  world_->random().Seed(7);
  const std::string uuid = data_->Fix_UUID();
  // The fixed 4 opens the third group as the version digit; 8, 9, a or b opens the fourth as the
  // variant.
  EXPECT_TRUE(std::regex_match(
      uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << uuid;
  EXPECT_EQ(data_->Fix_UUID(), uuid);
  // A second generator with the same seed yields the same UUID, which shows that the manager drew
  // it from the world's generator and drew nothing else there first.
  nw::Random same(7);
  EXPECT_EQ(uuid, same.NewUuid());
  // The new world's generator is not seeded with 7 here, so an unchanged UUID must have come from
  // the store.
  Restart();
  EXPECT_EQ(data_->Fix_UUID(), uuid);
}

TEST_F(M_DataTest, GettersReturnFreshCopies) {
  auto bag = data_->Data_Item_Bag();
  bag[0] = "Key_Moon";
  auto toys = data_->Data_Gacha_Capsules_1();
  toys.clear();
  EXPECT_EQ(data_->Data_Item_Bag().at(0), "null");
  EXPECT_EQ(data_->Data_Gacha_Capsules_1().size(), 36u);
  // Only the setter stores a change, and the next read sees it.
  data_->Data_Item_Bag(bag);
  EXPECT_EQ(data_->Data_Item_Bag().at(0), "Key_Moon");
  // The same name reads without an argument and writes with one: the inner call returns 0, and the
  // outer call stores 5.
  data_->Data_WanCoin(data_->Data_WanCoin() + 5);
  EXPECT_EQ(data_->Data_WanCoin(), 5);
}

TEST_F(M_DataTest, ReadModifyWriteChangesOneEntryAndKeepsTheRest) {
  // All three functions reach data_ through the fixture and not through a copied pointer, so they
  // follow the new manager that FreshInstallation builds for each case.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<nw::SaveValue()> read;
    // Evaluated after the action and not when the table is built, because each new manager has its
    // own timer template with a new time.
    std::function<nw::SaveValue()> expected;  // built from the templates
  };
  const Case cases[] = {
      {"story flag", [&] { data_->Save_Story_UnLock("GetHintBook"); },
       [&] { return data_->Data_Story_UnLock(); },
       [&] {
         auto m = data_->Story_UnLock;
         m["GetHintBook"] = true;
         return m;
       }},
      {"story flag already true stores the same map",
       [&] {
         data_->Save_Story_UnLock("ScrollCrypt");
         data_->Save_Story_UnLock("ScrollCrypt");
       },
       [&] { return data_->Data_Story_UnLock(); },
       [&] {
         auto m = data_->Story_UnLock;
         m["ScrollCrypt"] = true;
         return m;
       }},
      {"speech flag", [&] { data_->Save_Speak_UnLock("StoryFirst"); },
       [&] { return data_->Data_Speak_UnLock(); },
       [&] {
         auto m = data_->Speak_UnLock;
         m["StoryFirst"] = true;
         return m;
       }},
      {"once-only event", [&] { data_->Save_OneEvent("GameClear"); },
       [&] { return data_->Set_OneEvent(); },
       [&] {
         auto m = data_->OneEvent;
         m["GameClear"] = true;
         return m;
       }},
      {"bag slot emptied again",
       [&] {
         // Slots 0, 2 and 4 are filled and slot 2 is then set back to "null", so only 0 and 4
         // differ from the template.
         data_->Save_BagItem(0, "Key_Moon");
         data_->Save_BagItem(2, "Match");
         data_->Save_BagItem(4, "Milk");
         data_->Save_BagItem(2, "null");
       },
       [&] { return data_->Data_Item_Bag(); },
       [&] {
         auto m = data_->Item_Bag;
         m[0] = "Key_Moon";
         m[4] = "Milk";
         return m;
       }},
      {"hint", [&] { data_->Save_GimmickHint(21); }, [&] { return data_->Data_GimmickHint(); },
       [&] {
         // Entry 21 here and entry 1 in the next case are the two ends of the gimmick range.
         auto m = data_->GimmickHint;
         m[21] = true;
         return m;
       }},
      {"answer", [&] { data_->Save_GimmickAnswer(1); }, [&] { return data_->Data_GimmickAnswer(); },
       [&] {
         auto m = data_->GimmickAnswer;
         m[1] = true;
         return m;
       }},
      {"commons entry added at the end",
       [&] {
         // Covers both paths: "BC_Case_R" is in the template and is overwritten, while "Key_PC" is
         // not and has to be added.
         data_->Save_Commons("BC_Case_R", "BatteryA");
         data_->Save_Commons("Key_PC", "Key_Dia");
       },
       [&] { return data_->Data_Commons(); },
       [&] {
         auto m = data_->Commons;
         m["BC_Case_R"] = "BatteryA";
         m["Key_PC"] = "Key_Dia";
         return m;
       }},
      {"timer", [&] { data_->Save_TimerList("Gacha_Free", nw::DateTime(1'700'000'000s)); },
       [&] { return data_->Data_TimerList(); },
       [&] {
         // The entry for "Gacha_Ad" must keep the template's time although the whole map is
         // written back.
         auto m = data_->TimerList;
         m["Gacha_Free"] = nw::DateTime(1'700'000'000s);
         return m;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstallation();  // each method must create its key first
    c.act();
    EXPECT_EQ(c.read(), c.expected());
  }
}

TEST_F(M_DataTest, SaveTimerListLogsTheStoredMap) {
  nw::LogCapture log;
  data_->Save_TimerList("Gacha_Ad", std::chrono::system_clock::now() + 3min);
  // The timers have not been read before, so this call also creates their default. Even so, a
  // single line may be logged.
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0];
  // rfind with start position 0 can match only at the beginning, so this tests the line's prefix.
  EXPECT_EQ(line.rfind("Data_TimerList::", 0), 0u) << line;
  EXPECT_NE(line.find("Gacha_Ad"), std::string::npos);
  EXPECT_NE(line.find("Gacha_Free"), std::string::npos);
}

TEST_F(M_DataTest, NewGameResetsProgressAndKeepsTheRest) {
  // A finished game.
  for (names::Story flag :
       std::initializer_list<names::Story>{"GetHintBook", "EscapeHouse", "Ending"})
    data_->Save_Story_UnLock(flag);
  data_->Save_Speak_UnLock("StoryFirst");
  data_->Save_BagItem(1, "Parachute");
  data_->Save_GimmickHint(3);
  data_->Save_GimmickAnswer(3);
  data_->Save_Commons("Key_PC", "Key_Dia");
  data_->Save_OneEvent("GameClear");
  data_->Save_OneEvent("FastBonus");
  data_->Save_TimerList("Gacha_Free", nw::DateTime(1'800'000'000s));
  data_->Data_Gacha_Capsules_1({"1_N_2"});
  // An empty list is a stored value like any other. It must survive New Game and not be taken for
  // a missing key and filled with the default.
  data_->Data_Gacha_Capsules_2({});
  data_->Data_Gacha_Capsules_3({"3_SR_8"});
  data_->Data_Gacha_NewMark({"1_N_1"});
  data_->Data_WanCoin(17);
  data_->Data_Favorite("1_SR_3");
  data_->Data_ChargeTime(nw::DateTime(1'600'000'000s));
  data_->Set_VolumeBGM(0.1f);
  data_->Set_VolumeSE(0.9f);
  data_->Fix_UUID("00000000-0000-4000-8000-000000000000");
  data_->Fix_DifferenceTime(-2.5f);
  data_->Fix_FoulPlay(false);

  // The keys New Game must leave alone. Each was given a value above, so a reset to the default
  // would show.
  const char* kept[] = {"Set_OneEvent",          "Data_TimerList",        "Data_Gacha_Capsules_1",
                        "Data_Gacha_Capsules_2", "Data_Gacha_Capsules_3", "Data_Gacha_NewMark",
                        "Data_WanCoin",          "Data_Favorite",         "Data_ChargeTime",
                        "Set_VolumeBGM",         "Set_VolumeSE",          "Fix_UUID",
                        "Fix_DifferenceTime",    "Fix_FoulPlay"};
  std::vector<std::optional<nw::SaveValue>> before;
  // Read from the store itself: going through a getter would write a default for a missing key and
  // hide that it was missing.
  for (const char* key : kept) before.push_back(store_->Load(key));

  data_->NewGame();

  // The manager's public template fields hold the starting values, so each progress key has to
  // read back equal to its template.
  EXPECT_EQ(data_->Data_Story_UnLock(), data_->Story_UnLock);
  EXPECT_EQ(data_->Data_Speak_UnLock(), data_->Speak_UnLock);
  EXPECT_EQ(data_->Data_Item_Bag(), data_->Item_Bag);
  EXPECT_EQ(data_->Data_GimmickHint(), data_->GimmickHint);
  EXPECT_EQ(data_->Data_GimmickAnswer(), data_->GimmickAnswer);
  EXPECT_EQ(data_->Data_Commons(), data_->Commons);  // "Key_PC" is gone again
  for (std::size_t i = 0; i < std::size(kept); ++i) {
    SCOPED_TRACE(kept[i]);
    // Without this, a key missing both before and after would compare as two empty optionals and
    // pass.
    ASSERT_TRUE(before[i].has_value());
    EXPECT_EQ(store_->Load(kept[i]), before[i]);
  }
  EXPECT_TRUE(data_->Set_OneEvent().at("GameClear"));
  EXPECT_EQ(data_->Data_WanCoin(), 17);
}

// The run-time values New Game puts back: those of the game being played go to their start
// (a restart of the app would), those of the app as a whole (where the player came from, the
// treasure scene's zoom switch, the last toy) stay.
TEST_F(M_DataTest, NewGamePutsBackTheRunTimeValuesOfTheGameBeingPlayed) {
  // Points at a static variable and records its starting value, so the same entry serves to
  // disturb, check and restore it.
  struct Flag {
    const char* name;
    bool* value;
    bool start;
  };
  const Flag reset[] = {
      {"PcLockBtn1", &M_Static::PcLockBtn1, false},
      {"PcLockBtn2", &M_Static::PcLockBtn2, false},
      {"PcLockBtn3", &M_Static::PcLockBtn3, false},
      {"PcLockBtn4", &M_Static::PcLockBtn4, false},
      {"PcLockBtn5", &M_Static::PcLockBtn5, false},
      {"PcLockBtn6", &M_Static::PcLockBtn6, false},
      {"PcLockBtn7", &M_Static::PcLockBtn7, false},
      {"PcLockBtn8", &M_Static::PcLockBtn8, false},
      {"PcLockBtn9", &M_Static::PcLockBtn9, false},
      {"PcLockBtn10", &M_Static::PcLockBtn10, false},
      {"PcLockBtn11", &M_Static::PcLockBtn11, false},
      {"PcLockBtn12", &M_Static::PcLockBtn12, false},
      {"bBulb", &M_Static::bBulb, false},
      {"bJailLock", &M_Static::bJailLock, false},
      {"DiaryB", &M_Static::DiaryB, false},
      {"DiaryC", &M_Static::DiaryC, true},
  };
  const Flag kept[] = {{"bTitle", &M_Static::bTitle, false},
                       {"bZoomSwitchTreasure", &M_Static::bZoomSwitchTreasure, false}};
  // Each flag is set to the opposite of its start, so one that New Game does not touch cannot
  // match by chance. DiaryC starts as true and is therefore set to false here.
  for (const Flag& f : reset) *f.value = !f.start;
  for (const Flag& f : kept) *f.value = !f.start;
  M_Static::iCryptBoxNumberA = 8;
  M_Static::iCryptBoxNumberB = 0;
  M_Static::iCryptBoxNumberC = 7;
  M_Static::sGoodsName = "1_N_3";

  data_->NewGame();

  // EXPECT and not ASSERT, so that a failure still reaches the clean-up below.
  for (const Flag& f : reset) EXPECT_EQ(*f.value, f.start) << f.name;
  for (const Flag& f : kept) EXPECT_EQ(*f.value, !f.start) << f.name;
  EXPECT_EQ(M_Static::iCryptBoxNumberA, 0);
  EXPECT_EQ(M_Static::iCryptBoxNumberB, 0);
  EXPECT_EQ(M_Static::iCryptBoxNumberC, 0);
  EXPECT_EQ(M_Static::sGoodsName, "1_N_3");
  // These are statics and outlive the fixture, so they are put back by hand for tests that run
  // later in the same process.
  for (const Flag& f : reset) *f.value = f.start;
  for (const Flag& f : kept) *f.value = f.start;
  M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
  M_Static::sGoodsName.clear();
}

// One step of play is one transaction: a second connection to the same file (what the game finds
// after a kill) sees none of the step's keys until the step ends, then all of them.
TEST_F(M_DataTest, AStepIsCommittedAllAtOnceWhenItEnds) {
  // Opened beside the fixture's own store, so it sees only what has been committed to the file.
  nw::SaveStore other(dir_ / nw::SaveStore::kFileName);
  // Answers false when the key is not in the file, when the map lacks the flag, and when the flag
  // is false, so it can be asked before anything was written.
  auto flagOnDisk = [&](const char* flag) {
    auto flags = other.LoadMapStringBool("Data_Story_UnLock");
    return flags && flags->contains(flag) && flags->at(flag);
  };
  data_->Data_Item_Bag();
  {
    // The step lasts as long as this object: its end at the closing brace is what commits the
    // writes.
    M_Data::Step step;
    data_->Save_Story_UnLock("DoorMoonOpen");
    data_->Save_BagItem(1, "null");
    data_->Data_WanCoin(3);
    {
      M_Data::Step inner;  // steps nest: only the outermost one commits
      data_->Save_Story_UnLock("GetCloverKey");
    }
    EXPECT_TRUE(data_->Data_Story_UnLock().at("DoorMoonOpen")) << "the step reads its own writes";
    EXPECT_FALSE(flagOnDisk("DoorMoonOpen"));
    // The inner step that set this flag has already ended, yet the flag is still hidden, so the
    // commit does wait for the outer step.
    EXPECT_FALSE(flagOnDisk("GetCloverKey"));
    EXPECT_FALSE(other.HasKey("Data_WanCoin"));
  }
  EXPECT_TRUE(flagOnDisk("DoorMoonOpen"));
  EXPECT_TRUE(flagOnDisk("GetCloverKey"));
  EXPECT_EQ(other.LoadInt("Data_WanCoin"), 3);

  // New Game is one step too: nothing of it shows until all of it does.
  data_->Save_BagItem(0, "Key_Moon");
  {
    M_Data::Step step;
    // Inside the open step New Game's writes are held back as well, so the other connection still
    // finds the old flag and the key in slot 0.
    data_->NewGame();
    EXPECT_TRUE(flagOnDisk("DoorMoonOpen"));
    EXPECT_EQ(other.LoadMapIntString("Data_Item_Bag")->at(0), "Key_Moon");
  }
  EXPECT_FALSE(flagOnDisk("DoorMoonOpen"));
  EXPECT_EQ(other.LoadMapIntString("Data_Item_Bag")->at(0), "null");
}

// The ready-made steps: an item with its flag, a key used up with its door, coins with their event.
TEST_F(M_DataTest, ReadyMadeStepsChangeTheirKeysTogetherOrNotAtAll) {
  using Bag = std::vector<std::string>;
  // Lists the items by slot, with "null" for an empty one, so a whole bag can be compared in one
  // line.
  auto bag = [&] {
    Bag out;
    for (const auto& [slot, item] : data_->Data_Item_Bag()) out.push_back(item);
    return out;
  };
  // Writes slots 0 to 4 and reads items[i] without a bounds check, so the list passed in must have
  // five entries.
  auto setBag = [&](const Bag& items) {
    for (int i = 0; i < 5; ++i) data_->Save_BagItem(i, items[i]);
  };
  // Reads through at, which throws for a name that is not in the map, so a misspelt flag fails the
  // test and does not read as false.
  auto flag = [&](const char* f) { return data_->Data_Story_UnLock().at(f); };

  // An item goes into the lowest free slot with its flag, once.
  setBag({"Key_Moon", "null", "Match", "null", "null"});
  // Slots 1 and 3 are free; the item goes into 1, and 3 stays "null".
  EXPECT_TRUE(data_->Save_GetItem("GetCloverKey", "Key_Clover"));
  EXPECT_TRUE(flag("GetCloverKey"));
  EXPECT_EQ(bag(), (Bag{"Key_Moon", "Key_Clover", "Match", "null", "null"}));
  EXPECT_FALSE(data_->Save_GetItem("GetCloverKey", "Key_Clover")) << "it came with its flag";
  EXPECT_EQ(bag(), (Bag{"Key_Moon", "Key_Clover", "Match", "null", "null"}));
  // A full bag takes neither the item nor its flag.
  setBag({"A", "B", "C", "D", "E"});
  EXPECT_FALSE(data_->Save_GetItem("GetSunKey", "Key_Sun"));
  EXPECT_FALSE(flag("GetSunKey"));
  EXPECT_EQ(bag(), (Bag{"A", "B", "C", "D", "E"}));
  // With no flag the item alone.
  setBag({"A", "null", "C", "D", "E"});
  EXPECT_TRUE(data_->Save_GetItem("", "PaperOpen"));
  EXPECT_EQ(bag(), (Bag{"A", "PaperOpen", "C", "D", "E"}));

  // A key used up: its door flag set and the key out of every slot that held it.
  setBag({"Key_Moon", "Match", "Key_Moon", "null", "Tue"});
  // The key lies in slots 0 and 2 and both become "null"; the other items keep their places and do
  // not move up.
  data_->Save_UseItem("DoorMoonOpen", "Key_Moon");
  EXPECT_TRUE(flag("DoorMoonOpen"));
  EXPECT_EQ(bag(), (Bag{"null", "Match", "null", "null", "Tue"}));

  // Coins with the event that pays them: paid once; a spend below nothing is refused.
  data_->Data_WanCoin(2);
  // Traced: 2 + 5 = 7, and the second payment is refused because "FastBonus" is already set.
  // Spending 8 of 7 would give -1 and is refused; spending 7 leaves exactly 0, which is allowed.
  EXPECT_TRUE(data_->Save_AddCoins(5, "FastBonus"));
  EXPECT_FALSE(data_->Save_AddCoins(5, "FastBonus"));
  EXPECT_EQ(data_->Data_WanCoin(), 7);
  EXPECT_TRUE(data_->Set_OneEvent().at("FastBonus"));
  EXPECT_FALSE(data_->Save_AddCoins(-8));
  EXPECT_TRUE(data_->Save_AddCoins(-7));
  EXPECT_EQ(data_->Data_WanCoin(), 0);
}

TEST_F(M_DataTest, StateSurvivesARestartOfTheApp) {
  data_->Save_Story_UnLock("DoorMoonOpen");
  data_->Save_BagItem(3, "Key_Clover");
  data_->Data_WanCoin(12);
  data_->Set_VolumeSE(0.25f);
  // This first read also stores the timers. Without it the restarted manager would find no saved
  // timers and would store its own template.
  const auto timers = data_->Data_TimerList();
  Restart();
  EXPECT_TRUE(data_->Data_Story_UnLock().at("DoorMoonOpen"));
  EXPECT_FALSE(data_->Data_Story_UnLock().at("GetHintBook"));
  EXPECT_EQ(data_->Data_Item_Bag().at(3), "Key_Clover");
  EXPECT_EQ(data_->Data_WanCoin(), 12);
  EXPECT_EQ(data_->Set_VolumeSE(), 0.25f);
  // The timers are the stored ones, not this run's new template.
  EXPECT_EQ(data_->Data_TimerList(), timers);
  // Shows that the new manager's template has a different time, so the match above cannot come
  // from the template.
  EXPECT_NE(data_->TimerList, timers);
}

TEST_F(M_DataTest, KeyHoldingAnotherTypeReadsAsItsDefault) {
  // Written straight to the store, because the manager's setter takes a number and could not
  // produce this state.
  store_->SaveString("Data_WanCoin", "lots");
  nw::LogCapture log;
  EXPECT_EQ(data_->Data_WanCoin(), 0);
  // The mismatch has to be logged with the key's name; the rest of the wording is left open.
  EXPECT_TRUE(log.Contains("Data_WanCoin"));
}

TEST(M_DataInApp, KeepsStateInTheAppsStore) {
  const fs::path dir = fs::path(testing::TempDir()) / ("M_DataInApp-" + std::to_string(getpid()));
  fs::remove_all(dir);
  nw::AppOptions options;
  options.headless = true;
  options.saveDir = dir.string();
  {
    nw::App app(options);
    // The test never calls SetStore itself. That the value appears in app.store() shows the
    // manager is connected to the app's own store.
    auto* data = app.world().CreateObject("Manager")->AddComponent<M_Data>();
    data->Data_WanCoin(9);
    EXPECT_EQ(app.store().LoadInt("Data_WanCoin"), 9);
  }
  nw::SaveStore reopened(dir / nw::SaveStore::kFileName);
  EXPECT_EQ(reopened.LoadInt("Data_WanCoin"), 9);
  fs::remove_all(dir);
}

// Uses neither the fixture nor SetStore. The fixture's Stop leaves the shared store pointer null,
// so its earlier tests do not pass a store on to this one.
TEST(M_DataWithoutStore, KeepsStateInMemory) {
  nw::World world;
  auto* data = world.CreateObject("Manager")->AddComponent<M_Data>();
  data->Data_WanCoin(4);
  EXPECT_EQ(data->Data_WanCoin(), 4);
}

}  // namespace

namespace {

// The queries are static and need no pointer to the manager, which is why they can still be asked
// after Stop has destroyed it.
TEST_F(M_DataTest, FlagQueriesReadWithoutWritingAndAnswerFalseWithoutData) {
  EXPECT_FALSE(M_Data::StoryFlag("GetHintBook"));
  // Names from content or a saved map come as texts; those in the code do not compile.
  EXPECT_FALSE(M_Data::StoryFlag(std::string("NoSuchFlag")));
  EXPECT_FALSE(M_Data::StoryFlag(std::string()));
  EXPECT_FALSE(M_Data::OneEventDone("GameClear"));
  EXPECT_FALSE(M_Data::OneEventDone(std::string("NoSuchEvent")));
  data_->Save_Story_UnLock("GetHintBook");
  data_->Save_Speak_UnLock("StoryFirst");
  data_->Save_OneEvent("GameClear");
  EXPECT_TRUE(M_Data::StoryFlag("GetHintBook"));
  EXPECT_TRUE(M_Data::SpeakFlag("StoryFirst"));
  EXPECT_TRUE(M_Data::OneEventDone("GameClear"));
  EXPECT_FALSE(M_Data::SpeakFlag(std::string("GetHintBook"))) << "story and speech flags are apart";
  EXPECT_FALSE(M_Data::OneEventDone(std::string("GetHintBook"))) << "flags are not events";
  // Looked up after the saves above, which write whole maps back; an entry added by the earlier
  // query would show up here.
  EXPECT_FALSE(data_->Data_Story_UnLock().contains("NoSuchFlag")) << "a query adds no entry";
  EXPECT_FALSE(data_->Set_OneEvent().contains("NoSuchEvent")) << "a query adds no entry";
  Stop();
  EXPECT_FALSE(M_Data::StoryFlag("GetHintBook")) << "no data manager";
  EXPECT_FALSE(M_Data::OneEventDone("GameClear")) << "no data manager";
  // Gives the fixture a live store, world and data_ again before TearDown runs.
  Start();
}

}  // namespace
