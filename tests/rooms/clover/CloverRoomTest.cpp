// The Clover room on the game scene: the computer's login and desktop, the notification over the
// computer, the weather buttons, the desk drawer's twelve switches and the record player, each
// worked through taps on its close-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_Look.h"
#include "game/PopContents.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "rooms/clover/CloverPuzzles.h"
#include "rooms/clover/CloverRoom.h"

namespace {

// Works the puzzles of one room from two sides: two plain tests feed the press counter and the
// switch lookup numbers directly, and the fixture's tests play the close-ups in the loaded game
// scene. A scene test saves flags, reloads if the scene must start on them, opens a close-up,
// taps, lets game time run and then checks flags, active objects, words and positions. The order
// matters because what is on screen depends on how much time has been advanced since the last tap.
// The switches are static variables that outlast a scene, so the fixture turns them off before and
// after each test.
const std::string kLook = "Pop_Look/Pop_Look";
const std::string kRoom = "Asset/HomeView/gr_Clover/btn_RoomZoom";
// The computer is shown twice: kDesk holds its small screens in the room, while kLogin and
// kDesktop are the screens inside the close-up. Several tests check that the two agree.
const std::string kDesk = kRoom + "/btn_ObjZoom_A";
const std::string kLogin = kLook + "/Clover_PC/Screen/Login";
const std::string kDesktop = kLook + "/Clover_PC/Screen/Desktop";
const std::string kLock = kLook + "/Clover_12Lock";
const std::string kRecord = kLook + "/Clover_Record";

// The order is 3, 1, 4, 2, 2. In the third row the fifth press, a 3, breaks the run and is spent
// on the reset, so the 3 at index 5 starts the run that ends at index 9.
TEST(CloverWeather, FiveSymbolsInOrderAndAWrongOneStartsOverWithoutCountingAsAFirst) {
  const struct {
    std::vector<int> presses;
    int solvedAt;  // index of the press that solves, or -1
  } cases[] = {
      {{3, 1, 4, 2, 2}, 4},
      {{3, 1, 3, 1, 4, 2, 2}, -1},  // the second 3 resets and is not a new start
      {{3, 1, 4, 2, 3, 3, 1, 4, 2, 2}, 9},
      {{3, 3, 1, 4, 2, 2}, -1},
      {{2, 3, 1, 4, 2, 2}, 5},
      {{3, 1, 4, 2, 1, 3, 1, 4, 2, 2}, 9},
      {{3, 1, 4, 2}, -1},
      {{0, 5, 3, 1, 4, 2, 2}, 6},  // numbers of no symbol only reset
  };
  for (const auto& c : cases) {
    int count = 0, solved = -1;
    // Stops at the first solving press, so `solved` is the earliest one. The count starts at 0 for
    // each row and is carried only by Press.
    for (size_t k = 0; k < c.presses.size() && solved < 0; ++k)
      if (Obj_Clover_Whether::Press(count, c.presses[k])) solved = static_cast<int>(k);
    EXPECT_EQ(solved, c.solvedAt) << testing::PrintToString(c.presses);
  }
}

TEST(CloverSwitches, TwelveAndEveryNumberOutOfRangeAreTheLastSwitch) {
  // Addresses are compared because CloverSwitch returns a reference to the flag itself; comparing
  // values would pass for any two switches that are both off.
  for (int n : {12, 13, 0, -1, 99}) EXPECT_EQ(&CloverSwitch(n), &M_Static::PcLockBtn12) << n;
  EXPECT_EQ(&CloverSwitch(1), &M_Static::PcLockBtn1);
  EXPECT_EQ(&CloverSwitch(11), &M_Static::PcLockBtn11);
}

// Loads the game scene for each test and holds the shortcuts for flags, close-ups, the login
// keypad and the words.
class CloverRoomTest : public nwtest::GameSceneTest {
 protected:
  void SetUp() override {
    // Comes before the scene is loaded, so nothing in it can start from switches that an earlier
    // test in the same process left on.
    ResetSwitches();
    nwtest::GameSceneTest::SetUp();
  }
  void TearDown() override {
    nwtest::GameSceneTest::TearDown();
    ResetSwitches();
  }
  static void ResetSwitches() {
    for (int n = 1; n <= 12; ++n) CloverSwitch(n) = false;
  }
  M_Data& data() { return *M_Data::instance; }
  bool Story(names::Story f) { return M_Data::StoryFlag(f); }
  bool Speak(names::Speech f) { return M_Data::SpeakFlag(f); }
  // Writes to the save only. The room's screens and lock are checked after a Reload, but the
  // weather buttons already heed a flag saved while their close-up is open.
  void Flags(const std::vector<names::Story>& flags) {
    for (names::Story f : flags) data().Save_Story_UnLock(f);
  }
  // The game scene again, on the flags saved so far.
  void Reload() {
    nwtest::ResetGameStatics();
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }
  // Opens the close-up without zooming through the house. The static name has to be set before
  // Push_PopOpen, as it says which close-up to show.
  void OpenCloseUp(const std::string& name) {
    Game_Pop_Look::sssPopLookPrefabName = name;
    d().Find(kLook)->GetComponent<PopContents>()->Push_PopOpen("");
    d().Advance(0.5);
  }
  // Closes with a tap on the real button, so what the game does on closing, such as bringing back
  // the house's music, happens here too.
  void CloseCloseUp() {
    ASSERT_TRUE(d().Tap(kLook + "/Close"));
    d().Advance(0.5);
  }
  // Game time runs after every tap, the last one included. A tap that does not land ends this
  // helper with a failure, but the calling test goes on.
  void TapAll(const std::vector<std::string>& paths, double gap = 0.1) {
    for (const auto& p : paths) {
      ASSERT_TRUE(d().Tap(p)) << p;
      d().Advance(gap);
    }
  }
  // The field must be tapped first to bring up the keypad, which gets 0.4 s to arrive. Because the
  // gap also follows the last digit, a default call returns 0.1 s after the fourth digit, before
  // the code is checked.
  void TypeCode(const std::vector<int>& digits, double gap = 0.1) {
    ASSERT_TRUE(d().Tap(kLogin + "/PassArea/btn_PassArea"));
    d().Advance(0.4);
    for (int digit : digits) TapAll({kLogin + "/KeyArea/Keypad/Key_" + std::to_string(digit)}, gap);
  }
  // A cleared box is recognised by its text being fully transparent, so the alpha is read and not
  // the string.
  float DigitAlpha(char box) {
    return d()
        .Find(kLogin + "/PassArea/btn_PassArea/TxtArea" + std::string(1, box) + "/Text")
        ->GetComponent<nw::Text>()
        ->color.a;
  }
  std::vector<std::string> Read() { return nwtest::ReadWordsToTheirClose(d()); }
  // The position is relative to the parent: a record at x 0 is in its sleeve wherever the sleeve
  // has slid.
  nw::Vec3 Pos(const std::string& path) { return d().Find(path)->transform().localPosition(); }
};

TEST_F(CloverRoomTest, WrongCodeClearsTheBoxesAndShakesThenTheRightOneLogsInWithoutReopening) {
  OpenCloseUp("Clover_PC");
  ASSERT_TRUE(d().Tap(kLogin + "/btn_Hint"));
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive(kLogin + "/PopKeyword"));
  EXPECT_EQ(d().TextOf(kLogin + "/PopKeyword/Text"), "お気に入りのレコード");
  TapAll({kLogin + "/PopKeyword/Close"}, 0.5);
  EXPECT_FALSE(d().IsActive(kLogin + "/PopKeyword"));

  // The right digits with the last two swapped, so a check that ignored the order would let this
  // through.
  TypeCode({6, 8, 5, 2});
  EXPECT_EQ(d().TextOf(kLogin + "/PassArea/btn_PassArea/TxtAreaC/Text"), "5");
  d().Advance(0.15);  // the check has run: the boxes are empty and the field shakes
  EXPECT_FALSE(Story("PcLogin"));
  for (char box : {'A', 'B', 'C', 'D'}) EXPECT_EQ(DigitAlpha(box), 0) << box;
  // Taken in the middle of the shake, 0.25 s after the last digit. Changing the waits or the
  // shake's length can move this sample to a moment when the field is at 0.
  EXPECT_NE(Pos(kLogin + "/PassArea/btn_PassArea").x, 0);
  d().Advance(0.6);
  EXPECT_NEAR(Pos(kLogin + "/PassArea/btn_PassArea").x, 0, 1e-3) << "back where it stands";
  EXPECT_FALSE(d().IsActive(kDesk + "/PC_Desktop"));

  // Typed into the same open close-up, which shows that the wrong attempt left the field ready for
  // four new digits.
  TypeCode({6, 8, 2, 5});
  d().Advance(0.6);
  EXPECT_TRUE(Story("PcLogin"));
  EXPECT_FALSE(d().IsActive(kLogin));
  EXPECT_TRUE(d().IsActive(kDesktop));
  EXPECT_TRUE(d().IsActive(kDesk + "/PC_Desktop")) << "the room's screen follows at once";
  EXPECT_FALSE(d().IsActive(kDesk + "/PC_Login"));
}

// A digit typed after the fourth, before the check, takes the fourth box and is checked again.
TEST_F(CloverRoomTest, AFifthDigitBeforeTheCheckReplacesTheLastBox) {
  // In the first row the 5 replaces the 4 and makes 6825, which logs in; in the second the 4
  // spoils a code that was already right; in the third the same digit again changes nothing.
  const struct {
    std::vector<int> digits;
    bool loggedIn;
  } cases[] = {{{6, 8, 2, 4, 5}, true}, {{6, 8, 2, 5, 4}, false}, {{6, 8, 2, 5, 5}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.digits));
    // The login flag of the row before would open the desktop at once, so each row needs a new
    // game and a scene loaded from it.
    data().NewGame();
    Reload();
    OpenCloseUp("Clover_PC");
    // A gap of one frame at 60 per second leaves the check still pending when the fifth digit
    // comes.
    TypeCode({c.digits[0], c.digits[1], c.digits[2], c.digits[3]}, 1.0 / 60);
    // The pad is sliding away by now, so a finger fast enough reaches a key as it goes.
    ASSERT_FALSE(Story("PcLogin"));
    d().Find(kLook + "/Clover_PC")->GetComponent<Obj_Clover_PC_Login>()->KeyInput(c.digits[4]);
    EXPECT_EQ(d().TextOf(kLogin + "/PassArea/btn_PassArea/TxtAreaD/Text"),
              std::to_string(c.digits[4]));
    d().Advance(0.6);
    EXPECT_EQ(Story("PcLogin"), c.loggedIn);
  }
}

TEST_F(CloverRoomTest, TheRoomShowsTheScreenAndTheDrawerLockByTheFlags) {
  // The last row opens the drawer without a login: the screen follows PcLogin alone and the lock
  // PCDrawerUnLock alone.
  const struct {
    std::vector<names::Story> flags;
    bool desktop, lock;
  } cases[] = {{{}, false, true}, {{"PcLogin"}, true, true}, {{"PCDrawerUnLock"}, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    data().NewGame();
    Flags(c.flags);
    Reload();
    EXPECT_EQ(d().IsActive(kDesk + "/PC_Desktop"), c.desktop);
    EXPECT_EQ(d().IsActive(kDesk + "/PC_Login"), !c.desktop);
    EXPECT_EQ(d().IsActive(kDesk + "/Drawer/PC_LockKey"), c.lock);
  }
}

// Entry A is there from the start; B comes with Tensuke freed, C with the crypt door open; each
// badge stays until its entry has been read.
TEST_F(CloverRoomTest, TheDesktopListsTheDiaryEntriesOfTheStoryWithTheirBadges) {
  // Badges do not depend on each other: in the fifth row only B has been read, so A and C keep
  // theirs although B lies between them.
  const struct {
    std::vector<names::Story> story;
    std::vector<names::Speech> read;
    bool b, c, badgeA, badgeB, badgeC;
  } cases[] = {
      {{}, {}, false, false, true, false, false},
      {{}, {"DiaryReedA"}, false, false, false, false, false},
      {{"InuUnLock"}, {"DiaryReedA"}, true, false, false, true, false},
      {{"InuUnLock"}, {"DiaryReedA", "DiaryReedB"}, true, false, false, false, false},
      {{"InuUnLock", "DoorHeartOpen"}, {"DiaryReedB"}, true, true, true, false, true},
      {{"InuUnLock", "DoorHeartOpen"},
       {"DiaryReedB", "DiaryReedC"},
       true,
       true,
       true,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.story) + testing::PrintToString(c.read));
    data().NewGame();
    data().Data_Speak_UnLock({});
    Flags(c.story);
    // Without the login the close-up would stop at the code field and show no entries.
    Flags({"PcLogin"});
    for (names::Speech r : c.read) data().Save_Speak_UnLock(r);
    Reload();
    OpenCloseUp("Clover_PC");
    EXPECT_TRUE(d().IsActive(kDesktop + "/DiaryA"));
    EXPECT_EQ(d().IsActive(kDesktop + "/DiaryB"), c.b);
    EXPECT_EQ(d().IsActive(kDesktop + "/DiaryC"), c.c);
    EXPECT_EQ(d().IsActive(kDesktop + "/DiaryA/Batch"), c.badgeA);
    EXPECT_EQ(d().IsActive(kDesktop + "/DiaryB/Batch"), c.badgeB);
    EXPECT_EQ(d().IsActive(kDesktop + "/DiaryC/Batch"), c.badgeC);
    CloseCloseUp();
  }
}

TEST_F(CloverRoomTest, ReadingAnEntryTheFirstTimeGivesTheBoysWordsAndTakesItsBadgeAway) {
  Flags({"PcLogin"});
  Reload();
  OpenCloseUp("Clover_PC");
  ASSERT_TRUE(d().Tap(kDesktop + "/DiaryA"));
  EXPECT_TRUE(Speak("DiaryReedA")) << "saved at the tap";
  EXPECT_FALSE(d().IsActive(kDesktop + "/DiaryA/Batch"));
  EXPECT_TRUE(d().IsActive("Pop/Pop_diary/Scroll/Content/Diary_a"));
  EXPECT_TRUE(d().IsActive("Event/BlackPanel")) << "a moment to look at the page";
  d().Advance(1.6);
  EXPECT_EQ(Read(), std::vector<std::string>{"これは、\n住んでいる人の日記かな？"});
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  ASSERT_TRUE(d().Tap("Pop/Pop_diary/Close"));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(kDesktop + "/DiaryA"));
  // Longer than the 1.6 s after which the first reading had its words, so their absence now means
  // that none are coming.
  d().Advance(2);
  EXPECT_FALSE(d().IsActive("Word/Word")) << "read before: no words";
}

// With Tensuke freed and entry B unread, the view's return to the house announces it and the
// icon bounces; reading B and closing the computer stops it, until entry C arrives.
TEST_F(CloverRoomTest, TheNotificationBouncesWhileAnEntryWaitsAndStopsOnceItIsRead) {
  Flags({"DoorMoonOpen", "DoorCloverOpen", "PcLogin", "InuUnLock"});
  // Marks the boy's first remark in this room as made, so that it does not mix with the
  // notification's words.
  data().Save_Speak_UnLock("RoomClover");
  Reload();
  const std::string icon = kDesk + "/Info/oZero_Info";
  // Returns right at the tap on zoom-out, with no time run, so that the caller can look at the
  // first moments of the return.
  auto backToTheHouse = [&] {
    ASSERT_TRUE(d().Tap(kRoom));
    d().Advance(1.5);
    ASSERT_TRUE(d().Tap("UI/SafeArea/Header/btn_ZoomOut"));
  };
  // The unread entry alone does not bring the icon at load; it appears with the return to the
  // house.
  EXPECT_FALSE(d().IsActive(icon));
  backToTheHouse();
  d().Advance(0.1);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  d().Advance(0.6);
  EXPECT_EQ(Read(), std::vector<std::string>{"* パソコンに通知がきました *"});
  EXPECT_TRUE(d().IsActive(icon));
  d().Advance(0.3);
  const float y1 = Pos(icon).y;
  d().Advance(0.3);
  EXPECT_NE(Pos(icon).y, y1) << "it bounces";

  // Goes in by real taps this time, house to room to desk, which is why two zoom-outs are needed
  // further down to get back to the house.
  ASSERT_TRUE(d().Tap(kRoom));
  d().Advance(1.5);
  ASSERT_TRUE(d().Tap(kDesk));
  d().Advance(1.5);
  ASSERT_TRUE(d().Tap(kDesk + "/PC_Desktop"));
  d().Advance(0.6);
  ASSERT_TRUE(d().Tap(kDesktop + "/DiaryB"));
  d().Advance(1.6);
  // The remark stands above the page it is about, not over its text.
  auto edge = [&](const std::string& path, bool top) {
    float y = top ? -1e9f : 1e9f;
    for (const nw::Vec3& c : d().Find(path)->transform().GetWorldCorners())
      y = top ? std::max(y, c.y) : std::min(y, c.y);
    return y;
  };
  EXPECT_GE(edge("Word/Word/Bubble", false), edge("Pop/Pop_diary/Scroll", true));
  EXPECT_EQ(Read(), std::vector<std::string>{"新しく日記が増えてる？"});
  // The next remark, in the room, stands in its own place again.
  Game_Event::instance->SendWord({"x"});
  d().Advance(0.5);
  EXPECT_LT(edge("Word/Word/Bubble", true), edge("Pop/Pop_diary/Scroll", true));
  // The words are not compared; the call pages the bubble to its close before the diary is tapped.
  Read();
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("Pop/Pop_diary/Close"));
  d().Advance(0.5);
  CloseCloseUp();
  EXPECT_FALSE(d().IsActive(icon));

  // Entry C: the icon is back at the next return to the house, with no second announcement.
  Flags({"DoorHeartOpen"});
  ASSERT_TRUE(d().Tap("UI/SafeArea/Header/btn_ZoomOut"));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("UI/SafeArea/Header/btn_ZoomOut"));
  // The first announcement was already up 0.7 s after the zoom-out, so a second one would show by
  // now.
  d().Advance(1);
  EXPECT_TRUE(d().IsActive(icon));
  EXPECT_FALSE(d().IsActive("Word/Word"));
}

TEST_F(CloverRoomTest, WeatherButtonsWaitForTheLoginThenOpenTheRecordDrawerOnce) {
  const std::string drawer = kLook + "/Clover_Whether/Drawer/btn_";
  // The buttons for 3, 1, 4, 2, 2; the last symbol is pressed twice.
  const std::vector<std::string> answer = {drawer + "Cloud", drawer + "Rain", drawer + "Sun",
                                           drawer + "ThunderCloud", drawer + "ThunderCloud"};
  OpenCloseUp("Clover_Whether");
  auto* gimmick = d().Find(kLook + "/Clover_Whether")->GetComponent<Obj_Clover_Whether>();
  TapAll({answer[0], answer[1], answer[2]});
  EXPECT_EQ(gimmick->iCount, 0) << "before the login the buttons do nothing";
  // Completes the five presses, so a count kept secretly before the login would show up as a
  // solved puzzle.
  TapAll({answer[3], answer[4]});
  EXPECT_FALSE(Story("WhetherUnlock"));

  Flags({"PcLogin"});
  TapAll(answer);
  EXPECT_TRUE(Story("WhetherUnlock"));
  EXPECT_TRUE(Story("RecordDrawerUnlock"));
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  d().Advance(0.5);
  EXPECT_EQ(Read(), std::vector<std::string>{"今、鍵が開いた音がした"});
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  TapAll({answer[0], answer[1], answer[3]});
  EXPECT_EQ(gimmick->iCount, 5) << "solved: the buttons no longer count";
}

TEST_F(CloverRoomTest, SwitchesSetBeforeThePanelOpenTheDrawerOnlyWhenOneIsToggledAgain) {
  auto sw = [](int n) { return kLock + "/PanelLock/Switch_" + std::to_string(n); };
  OpenCloseUp("Clover_12Lock");
  // Starts from all switches off, so one tap on each listed number gives exactly the pattern.
  // Number 5 is in it and 6 is not.
  for (int n : kDeskSwitchesOn) TapAll({sw(n)});
  EXPECT_FALSE(Story("PCDrawerUnLock")) << "no panel in the Dia room yet";
  EXPECT_TRUE(M_Static::PcLockBtn5);
  EXPECT_FALSE(M_Static::PcLockBtn6);
  CloseCloseUp();

  Flags({"SetPanel"});
  OpenCloseUp("Clover_12Lock");
  // The switches show where they were left.
  EXPECT_EQ(d().Find(sw(5))->GetComponent<nw::Image>()->sprite.name, "clover/switch_on");
  EXPECT_EQ(d().Find(sw(6))->GetComponent<nw::Image>()->sprite.name, "clover/switch_off");
  // Opening the close-up on a matching pattern with the panel set does not unlock; the check comes
  // with a toggle.
  EXPECT_FALSE(Story("PCDrawerUnLock"));
  // The first tap on 12 breaks the pattern and the second restores it, so the drawer opens on the
  // second only.
  TapAll({sw(12)});
  EXPECT_FALSE(Story("PCDrawerUnLock"));
  TapAll({sw(12)});
  EXPECT_TRUE(Story("PCDrawerUnLock")) << "saved the moment the pattern matches";
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  d().Advance(2.5);
  EXPECT_FALSE(d().IsActive(kLock + "/PanelLock"));
  EXPECT_TRUE(d().IsActive(kLock + "/PanelUnlock"));
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  CloseCloseUp();
  EXPECT_FALSE(d().IsActive(kDesk + "/Drawer/PC_LockKey")) << "the room drops its lock";

  // Opened once, the drawer stays open and the switches do nothing more.
  OpenCloseUp("Clover_12Lock");
  EXPECT_TRUE(d().IsActive(kLock + "/PanelUnlock"));
  EXPECT_EQ(d().Find(kLock + "/KeyAlpha")->GetComponent<nw::CanvasGroup>()->alpha, 0);
}

TEST_F(CloverRoomTest, ASleeveTakenOutPlaysItsMusicAndClosingBringsBackTheHousesMusic) {
  OpenCloseUp("Clover_Record");
  TapAll({kRecord + "/CaseC"}, 1);
  EXPECT_EQ(M_Audio::instance->NowBGM, 3);
  // The record is a child of its sleeve: with the sleeve at -40, the record's 40 puts it that far
  // to the right of the sleeve.
  EXPECT_FLOAT_EQ(Pos(kRecord + "/CaseC").x, -40);
  EXPECT_FLOAT_EQ(Pos(kRecord + "/CaseC/Disk").x, 40) << "its record on the turntable";
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));

  TapAll({kRecord + "/CaseB"}, 1);
  EXPECT_EQ(M_Audio::instance->NowBGM, 2);
  EXPECT_FLOAT_EQ(Pos(kRecord + "/CaseC").x, 22) << "the first one back on the shelf";
  EXPECT_FLOAT_EQ(Pos(kRecord + "/CaseC/Disk").x, 0);

  // A sleeve that went back to the shelf can be taken out again and starts its music anew.
  TapAll({kRecord + "/CaseC"}, 1);
  EXPECT_EQ(M_Audio::instance->NowBGM, 3);
  CloseCloseUp();
  EXPECT_EQ(M_Audio::instance->NowBGM, 0);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
}

}  // namespace
