// The boy's first-entry remark of each room: tapping the room's button puts up the block panel,
// 2 s later the remark shows and its speech flag is saved, once. Played on the CharTest scene,
// whose "Canvas/RoomButtonB" carries a Speak_Room.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/PopWord.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "story/Speak_Room.h"

namespace {

constexpr const char* kButton = "Canvas/RoomButtonB";
constexpr const char* kPanel = "Canvas/Event/BlackPanel";

// The driver and its save folder last for a whole test, so flags saved before a Load() are still
// there after it; the seven-room case and the repeat-visit case depend on that. bScrollAction is
// static and outlives any scene, so it is lowered both before and after each test.
class SpeakRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    M_Static::bScrollAction = false;
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(Load());
  }
  void TearDown() override {
    driver_.reset();
    M_Static::bScrollAction = false;
  }
  // Can be called again in mid-test to leave and re-enter the scene. The cached pointers belong to
  // the scene just loaded, so both are fetched anew each time; a pointer kept from before the call
  // must not be used.
  bool Load() {
    if (!driver_->LoadScene("CharTest")) return false;
    speak_ = d().world().FindByPath(kButton)->GetComponent<Speak_Room>();
    word_ = d().world().FindByPath("Canvas/Word")->GetComponent<PopWord>();
    return speak_ && word_;
  }

  nw::Driver& d() { return *driver_; }
  // A key that is missing counts the same as one stored as false. The local variable keeps find
  // and end on one and the same container.
  bool Flag(const std::string& key) {
    auto flags = M_Data::instance->Data_Speak_UnLock();
    auto it = flags.find(key);
    return it != flags.end() && it->second;
  }
  // Speech flags that are set.
  std::vector<std::string> SetFlags() {
    std::vector<std::string> set;
    for (auto& [name, on] : M_Data::instance->Data_Speak_UnLock())
      if (on) set.push_back(name);
    return set;
  }
  bool PanelUp() { return d().IsActive(kPanel); }
  bool BubbleUp() { return d().IsActive("Canvas/Word/Word"); }
  // Counts whole log lines that equal the event text, so a longer key that merely starts with this
  // one is not counted.
  int Sent(const nw::LogCapture& log, const std::string& key) {
    const std::string line = "@Analytics:Story/UnlockName/" + key;
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  Speak_Room* speak_ = nullptr;
  PopWord* word_ = nullptr;
};

struct RemarkCase {
  const char* key;
  std::vector<std::string> lines;
};

TEST_F(SpeakRoomTest, EachRoomKeyShowsItsLinesAndSavesItsFlag) {
  const RemarkCase cases[] = {
      {"RoomClover",
       {"やっぱり誰もいない\n外出中なのかな？", "勝手に入ったと\n思われたらどうしよう",
        "家の人が帰ってくる前に\nこっそり出られたらいいんだけど…"}},
      {"RoomSun",
       {"さっきの日記だと、\nおじいさんが住んでるみたいだけど", "どの部屋にいるんだろう？",
        "あと日記の「てんすけ」って\nたぶんペットかな",
        "だとしたら、てんすけも\nどこかにいるのかな？"}},
      {"RoomLeaf", {"この部屋は暗いな\n真っ暗でよく見えない…"}},
      {"RoomDia", {"バスルームだ", "お風呂もあわあわだし\nさっきまで誰かいたのかな？"}},
      {"RoomDog",
       {"...!", "もしかして「てんすけ」？", "尻尾振ってるし、\n噛んだりはしなさそうだ",
        "それに、ケージから\n出たがっているみたいだ…",
        "カギがかかってるから、\n開ける方法を探そう"}},
      {"RoomCrypt", {"ここにおじいさんが\nいるのかと思ったけど", "やっぱりいない"}},
      {"RoomYane",
       {"屋根裏まで来ちゃったな…", "結局おじいさんは\nどの部屋にもいなかったし",
        "やっぱり外出中なのかもしれない", "てんすけも\n勝手にケージから出しちゃったし、",
        "おじいさんに\nみつかったら怒られるかな…"}},
  };
  for (const RemarkCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Speak_Room::Lines(c.key), c.lines);
    // A fresh scene drops the previous case's open bubble, while the flags saved so far stay and
    // add up for the check after the loop.
    ASSERT_TRUE(Load());
    // One button plays all seven rooms: its key is replaced after the load, since loading gives a
    // new component.
    speak_->UnlockSpeak = c.key;
    nw::LogCapture log;
    ASSERT_TRUE(d().Tap(kButton));
    EXPECT_TRUE(PanelUp());
    EXPECT_FALSE(Flag(c.key));
    EXPECT_EQ(Sent(log, c.key), 1);  // when the remark becomes pending
    // 1.9 s and then 0.15 s more make 2.05 s, so the two checks bracket the 2 s wait from either
    // side.
    d().Advance(1.9);
    EXPECT_FALSE(BubbleUp());
    d().Advance(0.15);
    EXPECT_FALSE(PanelUp());
    EXPECT_TRUE(BubbleUp());
    EXPECT_EQ(word_->xList, c.lines);
    EXPECT_TRUE(Flag(c.key));
    EXPECT_EQ(Sent(log, c.key), 1);
  }
  // Exactly the seven room flags, and nothing else, were saved.
  EXPECT_EQ(SetFlags(), (std::vector<std::string>{"RoomClover", "RoomSun", "RoomLeaf", "RoomDia",
                                                  "RoomDog", "RoomYane", "RoomCrypt"}));
}

TEST_F(SpeakRoomTest, AShownRemarkNeverComesAgain) {
  ASSERT_TRUE(d().Tap(kButton));
  d().Advance(2.1);
  ASSERT_TRUE(Flag("RoomDog"));
  // Emptied so that a remark shown again would be noticed by its lines.
  word_->xList.clear();
  d().Advance(1);
  // Later visits, also after the scene is loaded again: no panel, no event, no remark.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    nw::LogCapture log;
    M_Static::iWord = 0;
    // Called directly, so the result does not hang on whether something lying over the button
    // would take a tap.
    speak_->ButtonAction();
    EXPECT_FALSE(PanelUp());
    d().Advance(2.5);
    EXPECT_TRUE(word_->xList.empty());
    EXPECT_EQ(Sent(log, "RoomDog"), 0);
    // Loading at the end makes visit 0 run in the scene that showed the remark and visit 1 in a
    // newly loaded one.
    ASSERT_TRUE(Load());
  }
}

TEST_F(SpeakRoomTest, ASecondTapWhileTheRemarkIsPendingIsSwallowed) {
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap(kButton));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(kButton));  // lands on the block panel
  // Had the second tap restarted the 2 s wait, the bubble would be due only at 2.5 s and the next
  // check would fail.
  d().Advance(1.6);               // 2.1 s after the first tap
  EXPECT_TRUE(BubbleUp());
  EXPECT_EQ(Sent(log, "RoomDog"), 1);
  EXPECT_FALSE(PanelUp());
  // Read the remark through: the second tap left nothing behind.
  const int before = M_Static::iWord;
  // Each round gives a page 3 s before tapping on; the limit of 30 ends the loop even if the
  // bubble never closes.
  for (int i = 0; i < 30 && BubbleUp(); ++i) {
    d().Advance(3);
    d().Tap("Canvas/Word/Word/Next");
  }
  d().Advance(3);
  // The counter goes up once per remark read to its end, not per page, so a second queued remark
  // would show up here.
  EXPECT_EQ(M_Static::iWord, before + 1);
  EXPECT_FALSE(BubbleUp());
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(Sent(log, "RoomDog"), 1);
}

TEST_F(SpeakRoomTest, LeavingBeforeTheRemarkShowsLeavesItsFlagUnset) {
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap(kButton));
  d().Advance(1.5);
  ASSERT_TRUE(Load());  // the game scene is left and entered again
  // 1.5 s and 2 s add up to 3.5 s since the tap, well past the wait, so a remark that survived the
  // reload would have appeared.
  d().Advance(2);
  EXPECT_FALSE(Flag("RoomDog"));
  EXPECT_FALSE(BubbleUp());
  // At the next entry the remark comes again.
  ASSERT_TRUE(d().Tap(kButton));
  EXPECT_TRUE(PanelUp());
  d().Advance(2.1);
  EXPECT_TRUE(Flag("RoomDog"));
  // The event goes out at each accepted tap while the flag is unset, so the abandoned visit counts
  // too.
  EXPECT_EQ(Sent(log, "RoomDog"), 2);
}

TEST_F(SpeakRoomTest, ADragOrAnUnknownKeyDoesNothing) {
  M_Static::bScrollAction = true;
  ASSERT_TRUE(d().Tap(kButton));
  EXPECT_FALSE(PanelUp());
  d().Advance(2.5);
  EXPECT_FALSE(Flag("RoomDog"));
  // Must be lowered before the loop, or the drag check would hide what the keys do.
  M_Static::bScrollAction = false;

  // Keys have to match exactly: wrong case, a trailing space and speech keys of other remarks are
  // all refused.
  for (const char* key : {"", "RoomMoon", "roomdog", "StoryFirst", "RoomYaneMado", "RoomDog "}) {
    SCOPED_TRACE(std::string("'") + key + "'");
    nw::LogCapture log;
    speak_->UnlockSpeak = key;
    ASSERT_TRUE(d().Tap(kButton));
    EXPECT_FALSE(PanelUp());
    d().Advance(2.5);
    EXPECT_FALSE(BubbleUp());
    // The message after the check is evaluated only on failure, when there is a first line to
    // print.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
  EXPECT_TRUE(SetFlags().empty());
}

// In the game scene every room but the start room has its remark on its button, and entering a
// room for the first time shows it.
TEST(SpeakRoomGame, EveryRoomButtonButTheStartRoomsCarriesItsRemark) {
  M_Static::bScrollAction = false;
  // Declared before the driver, so it is destroyed after it and the folder outlasts its user.
  nwtest::TempSaveDir dir;
  nw::Driver d({.saveDir = dir.str()});
  ASSERT_TRUE(d.LoadScene("Game"));
  for (const char* room : {"Clover", "Sun", "Leaf", "Dia", "Dog", "Yane", "Crypt"}) {
    SCOPED_TRACE(room);
    nw::GameObject* button =
        d.world().FindByPath(std::string("Asset/HomeView/gr_") + room + "/btn_RoomZoom");
    ASSERT_NE(button, nullptr);
    auto speaks = button->GetComponents<Speak_Room>();
    ASSERT_EQ(speaks.size(), 1u);
    EXPECT_EQ(speaks[0]->UnlockSpeak, std::string("Room") + room);
    EXPECT_FALSE(Speak_Room::Lines(speaks[0]->UnlockSpeak).empty());
  }
  EXPECT_EQ(d.world().FindByPath("Asset/HomeView/gr_Moon/btn_RoomZoom")->GetComponent<Speak_Room>(),
            nullptr);

  // Saved before the second load, so that the scene starts with these flags already set.
  M_Data::instance->Save_Story_UnLock("DoorMoonOpen");
  M_Data::instance->Save_Story_UnLock("DoorCloverOpen");
  M_Data::instance->Save_Speak_UnLock("StoryFirst");
  ASSERT_TRUE(d.LoadScene("Game"));
  d.Advance(3);
  ASSERT_TRUE(d.Tap("Asset/HomeView/gr_Clover/btn_RoomZoom"));
  d.Advance(2.1);
  auto* word = d.world().Find("Word")->GetComponent<PopWord>();
  EXPECT_EQ(word->xList, Speak_Room::Lines("RoomClover"));
  EXPECT_TRUE(M_Data::instance->Data_Speak_UnLock()["RoomClover"]);
}

}  // namespace
