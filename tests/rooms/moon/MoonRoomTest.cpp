// The Moon room's gimmicks on the MoonTest scene: the box's two button sequences, the stone with a
// full bag, the memo, and the locked door with its opening sequence; the door once more in the
// house, with the characters, the other doors and the view it works on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_Look.h"
#include "game/PopContents.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/moon/MoonRoom.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Vizuda.h"

namespace {

struct SequenceCase {
  std::vector<int> presses;
  int solvedAt;  // index of the press that solves, or -1
};

TEST(MoonBoxSequence, ThreeButtonsInOrderWithWrongPressesStartingOver) {
  const std::vector<SequenceCase> first = {
      {{1, 3, 4}, 2},
      {{1, 1, 3, 4}, 3},     // the first button twice still counts once
      {{1, 3, 1, 4}, 3},     // the first button again keeps the second mark
      {{1, 4, 3, 4}, -1},    // the third out of turn clears both marks
      {{1, 3, 2, 4}, -1},    // the button in neither place starts over
      {{3, 4, 1, 3, 4}, 4},  // a late correct start
      {{2, 1, 3, 2, 1, 3, 4}, 6},
      {{3, 1, 4}, -1},
  };
  const std::vector<SequenceCase> second = {
      {{3, 4, 2}, 2},
      {{3, 4, 1, 2}, -1},
      {{1, 3, 4, 2}, 3},
      {{4, 2, 3, 4, 2}, 4},
  };
  auto run = [](const std::array<int, 3>& answer, const std::vector<SequenceCase>& cases) {
    for (const auto& c : cases) {
      bool s1 = false, s2 = false;
      int solved = -1;
      for (size_t k = 0; k < c.presses.size() && solved < 0; ++k)
        if (MoonBoxSequence::Press(answer, c.presses[k], s1, s2)) solved = static_cast<int>(k);
      EXPECT_EQ(solved, c.solvedAt) << testing::PrintToString(c.presses);
    }
  };
  run(kMoonBoxFirst, first);
  run(kMoonBoxSecond, second);
}

class MoonRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    Load();
    Game_BagItem::sssSelectItem = Game_BagItem::kEmpty;
  }
  void TearDown() override { driver_.reset(); }
  void Load() {
    ASSERT_TRUE(driver_->LoadScene("MoonTest"));
    d().Step();
    M_Static::iWord = 0;
  }

  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  bool Story(const std::string& f) {
    auto m = data().Data_Story_UnLock();
    auto it = m.find(f);
    return it != m.end() && it->second;
  }
  std::vector<std::string> Bag() {
    std::vector<std::string> out;
    for (auto& [slot, item] : data().Data_Item_Bag()) out.push_back(item);
    return out;
  }
  void Flags(const std::vector<std::string>& names) {
    for (const auto& n : names) data().Save_Story_UnLock(n);
  }
  void OpenCloseUp(const std::string& name) {
    Game_Pop_Look::sssPopLookPrefabName = name;
    d().Find("Pop_Look/Pop_Look")->GetComponent<PopContents>()->Push_PopOpen("");
    d().Advance(0.5);
  }
  void CloseCloseUp() {
    ASSERT_TRUE(d().Tap("Pop_Look/Pop_Look/Close"));
    d().Advance(0.5);
  }
  void Press(const std::string& lid, const std::vector<int>& buttons) {
    for (int b : buttons) {
      ASSERT_TRUE(d().Tap("Pop_Look/Pop_Look/Moon_Box/" + lid + "/btn_" + std::to_string(b))) << b;
      d().Advance(0.1);
    }
  }
  // Taps through every page of the remark on show; returns its pages' texts.
  void ReadWordsInto(std::vector<std::string>& pages) {
    for (int guard = 0; guard < 12 && d().IsActive("Word/Word"); ++guard) {
      auto* next = d().Find("Word/Word/Next")->GetComponent<nw::Button>();
      ASSERT_TRUE(d().RunUntil([&] { return next->interactable; }, 5)) << "the line is typed";
      pages.push_back(d().TextOf("Word/Word/Bubble/WordText"));
      EXPECT_TRUE(d().Tap("Word/Word/Next"));
      d().Advance(0.4);  // past the fade of a closing bubble
    }
    d().Advance(0.5);
  }
  std::vector<std::string> ReadWords() {
    std::vector<std::string> pages;
    ReadWordsInto(pages);
    return pages;
  }
  bool GetItemPopupOpen() { return d().IsActive("Pop_Item/Pop_GetItemView"); }
  void TakeItem() {
    d().Advance(0.6);
    ASSERT_TRUE(GetItemPopupOpen());
    ASSERT_TRUE(d().Tap("Pop_Item/Pop_GetItemView/Close"));
    d().Advance(0.6);
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(MoonRoomTest, FirstSequenceOpensTheBoxAndGivesTheCloverKeyOnce) {
  OpenCloseUp("Moon_Box");
  Press("Close", {1, 3});
  EXPECT_FALSE(Story("MoonBoxUnlockA"));
  Press("Close", {4});
  EXPECT_TRUE(Story("MoonBoxUnlockA"));
  EXPECT_TRUE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Open"));
  EXPECT_FALSE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Close"));
  EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_Moon/Objects/Box/moon_box_open_a"));
  EXPECT_FALSE(GetItemPopupOpen()) << "the key comes 0.3 s after the lid";
  // ... but is stored with the lid, so a game stopped in between finds it in the bag.
  EXPECT_TRUE(Story("GetCloverKey"));
  EXPECT_EQ(Bag()[0], "Key_Clover");
  TakeItem();
  EXPECT_TRUE(Story("GetCloverKey"));
  EXPECT_EQ(Bag()[0], "Key_Clover");

  // The open box's buttons only click before the Dog room is open.
  Press("Open", {1, 3, 4, 3, 4, 2});
  d().Advance(1);
  EXPECT_FALSE(GetItemPopupOpen());
  EXPECT_EQ(Bag()[1], "null");
  EXPECT_FALSE(Story("MoonBoxUnLockB"));
}

TEST_F(MoonRoomTest, SecondSequenceWithAFullBagWaitsUntilThereIsRoom) {
  Flags({"MoonBoxUnlockA", "GetCloverKey", "DoorDogOpen"});
  for (int i = 0; i < 5; ++i) data().Save_BagItem(i, "Key_Sun");
  Load();
  OpenCloseUp("Moon_Box");
  EXPECT_TRUE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Open"));
  Press("Open", {3, 4, 2});
  EXPECT_EQ(ReadWords(),
            std::vector<std::string>{"何か入ってるけど、\n持ち物が多くて今はもてないかな"});
  EXPECT_FALSE(Story("MoonBoxUnLockB"));
  EXPECT_FALSE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Sub"));

  // Room in the bag: the third button again gives the stone, the marks having stayed.
  data().Save_BagItem(2, "null");
  Press("Open", {2});
  EXPECT_TRUE(Story("MoonBoxUnLockB"));
  EXPECT_TRUE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Sub"));
  TakeItem();
  EXPECT_TRUE(Story("GetInuStoneA"));
  EXPECT_EQ(Bag()[2], "Kakera_A");
  EXPECT_FALSE(Story("MoonBoxUnlockA") && Bag()[3] == "Key_Clover") << "no second Clover key";
}

TEST_F(MoonRoomTest, StoneNotTakenLastTimeIsOfferedAgainWhenTheBoxIsOpened) {
  Flags({"MoonBoxUnlockA", "GetCloverKey", "DoorDogOpen", "MoonBoxUnLockB"});
  Load();
  OpenCloseUp("Moon_Box");
  TakeItem();
  EXPECT_TRUE(Story("GetInuStoneA"));
  EXPECT_EQ(Bag()[0], "Kakera_A");
  CloseCloseUp();
  OpenCloseUp("Moon_Box");
  d().Advance(1);
  EXPECT_TRUE(d().IsActive("Pop_Look/Pop_Look/Moon_Box/Sub"));
  EXPECT_FALSE(GetItemPopupOpen());
}

// A box saved open without its key having reached the bag (a full bag, or an older version
// stopped in between) offers the key again when it is looked at.
TEST_F(MoonRoomTest, AnOpenBoxWhoseKeyNeverArrivedOffersItAgain) {
  Flags({"MoonBoxUnlockA"});
  Load();
  OpenCloseUp("Moon_Box");
  TakeItem();
  EXPECT_TRUE(Story("GetCloverKey"));
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Key_Clover", "null", "null", "null", "null"}));
  CloseCloseUp();
  OpenCloseUp("Moon_Box");
  d().Advance(1);
  EXPECT_FALSE(GetItemPopupOpen());
}

// The box as it stands in the room shows, from the start, what has been opened in earlier runs.
TEST_F(MoonRoomTest, RoomBoxShowsItsOpenedLidAndCompartmentAtTheStart) {
  const struct {
    std::vector<std::string> flags;
    bool lid, compartment;
  } cases[] = {
      {{}, false, false},
      {{"MoonBoxUnlockA"}, true, false},
      {{"MoonBoxUnlockA", "MoonBoxUnLockB"}, true, false},  // the stone is still inside
      {{"MoonBoxUnlockA", "MoonBoxUnLockB", "GetInuStoneA"}, true, true},
  };
  const std::string box = "Asset/HomeView/gr_Moon/Objects/Box/";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    data().NewGame();
    Flags(c.flags);
    Load();
    EXPECT_EQ(d().IsActive(box + "moon_box_open_a"), c.lid);
    EXPECT_EQ(d().IsActive(box + "Sub"), c.compartment);
  }
}

TEST_F(MoonRoomTest, MemoTurnsOverOnEveryTap) {
  OpenCloseUp("Moon_Memo");
  const std::string memo = "Pop_Look/Pop_Look/Moon_Memo/";
  const std::vector<bool> backAfterTap = {true, false, true};
  for (bool back : backAfterTap) {
    ASSERT_TRUE(d().Tap(memo + (d().IsActive(memo + "Memo_F") ? "Memo_F" : "Memo_B")));
    d().Step();
    EXPECT_EQ(d().IsActive(memo + "Memo_B"), back);
    EXPECT_EQ(d().IsActive(memo + "Memo_F"), !back);
  }
}

TEST_F(MoonRoomTest, DoorStaysShutWithoutTheKeyAndOpensTheHouseWithIt) {
  const std::string door = "Asset/HomeView/gr_Moon/Door";
  ASSERT_TRUE(d().Tap(door));
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{"このドアはカギが掛かってるみたい",
                                                   "どうしよう、\nどこかにカギはないかな"}));
  EXPECT_FALSE(Story("DoorMoonOpen"));

  data().Save_BagItem(0, "Key_Moon");
  Game_BagItem::sssSelectItem = "Key_Moon";
  ASSERT_TRUE(d().Tap(door));
  EXPECT_TRUE(Story("DoorMoonOpen"));
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_EQ(Bag()[0], "null") << "the key is used up";
  EXPECT_EQ(ReadWords(), std::vector<std::string>{"カギが開いたみたい"});
  d().Advance(4.2);  // two waits of 2 s
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{"扉がいっぱいある…",
                                                   "次の部屋に入るには\n専用のカギが必要そう"}));
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().Find(door)->GetComponent<nw::Button>()->interactable);
  d().Advance(1.1);
  EXPECT_NEAR(d().Find("Asset/HomeView/gr_Moon/Gacha")->transform().anchoredPosition().x, 0, 0.01);

  Load();  // a later start: the door is gone from the room
  EXPECT_FALSE(d().IsActive(door));
}

// The door in the game scene: the key opens it, the boy and Vizuda come into view, the view goes
// back to the house, the jingle plays 2 s later and the other doors appear, and after the second
// remark the capsule machine slides in.
class MoonDoorInTheHouse : public nwtest::GameSceneTest {
 protected:
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  float Alpha(const std::string& character) {
    return d().Find(kArea + "/" + character + "/Defo")->GetComponent<nw::SpriteRenderer>()->color.a;
  }

  const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
  const std::string kArea = "Asset/HomeView/gr_Moon/Area_Character";
  const std::string kGacha = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/go_Gacha";
  const std::string kCloverDoor = "Asset/HomeView/gr_Clover/Lock_Filter/Door";
};

TEST_F(MoonDoorInTheHouse, TheKeyOpensItAndTheHouseBeyondInItsOrder) {
  M_Data::instance->Save_BagItem(0, "Key_Moon");
  Game_Event::instance->BagItemReload();
  // As the opening leaves them: the capsule machine out of sight, the characters not shown.
  d().Find(kGacha)->transform().SetLocalPosition({-200, 0, 0});
  auto* area = d().Find(kArea);
  area->GetComponent<Animation_Boy>()->AniControl(90);
  area->GetComponent<Animation_Vizuda>()->AniControl(90);
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(2);
  ASSERT_FLOAT_EQ(Alpha("boy"), 0);
  EXPECT_FALSE(d().IsActive(kCloverDoor));
  ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item"));
  ASSERT_EQ(Game_BagItem::sssSelectItem, "Key_Moon");

  ASSERT_TRUE(d().Tap(kMoon + "/btn_Door"));
  EXPECT_TRUE(M_Data::StoryFlag("DoorMoonOpen"));
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_EQ(M_Data::instance->Data_Item_Bag().at(0), "null") << "the key is used up";
  EXPECT_EQ(Game_BagItem::sssSelectItem, "null");
  d().Advance(0.55);
  EXPECT_FLOAT_EQ(Alpha("boy"), 1);
  EXPECT_FLOAT_EQ(Alpha("vizuda"), 1);
  EXPECT_GT(d().Find("Asset/HomeView")->transform().localScale().x, 1.5f) << "still in the room";
  EXPECT_EQ(nwtest::ReadWordsToTheirClose(d()), std::vector<std::string>{"カギが開いたみたい"});

  // The view goes home over 1.5 s; 2 s on the jingle and the doors of the other rooms, and 2 s
  // after that the second remark.
  const int jingles = Played("se_correct");
  d().Advance(1.6);
  EXPECT_FLOAT_EQ(d().Find("Asset/HomeView")->transform().localScale().x, 1);
  d().Advance(0.3);
  EXPECT_EQ(Played("se_correct"), jingles);
  EXPECT_FALSE(d().IsActive(kCloverDoor));
  d().Advance(0.2);
  EXPECT_EQ(Played("se_correct"), jingles + 1);
  EXPECT_TRUE(d().IsActive(kCloverDoor));
  d().Advance(1.8);
  EXPECT_FALSE(d().IsActive("Word/Word"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive("Word/Word"); }, 0.3));
  EXPECT_EQ(
      nwtest::ReadWordsToTheirClose(d()),
      (std::vector<std::string>{"扉がいっぱいある…", "次の部屋に入るには\n専用のカギが必要そう"}));
  d().Step();
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().Find(kMoon + "/btn_Door")->GetComponent<nw::Button>()->interactable);
  d().Advance(0.5);
  const float halfway = d().Find(kGacha)->transform().localPosition().x;
  EXPECT_GT(halfway, -200);
  EXPECT_LT(halfway, 0);
  d().Advance(0.6);
  EXPECT_FLOAT_EQ(d().Find(kGacha)->transform().localPosition().x, 0);
}

// One door, one look: once unlocked it swings open and stands open, from the house and from
// inside the room, also while the characters come in by it and on every later start.
TEST_F(MoonDoorInTheHouse, TheOpenedDoorStandsOpenInTheHouseAndInTheRoom) {
  const std::string leaf = kMoon + "/Door/Leaf";
  auto leafWidth = [&] { return d().Find(leaf)->transform().localScale().x; };
  d().Advance(1);
  EXPECT_FLOAT_EQ(leafWidth(), 1) << "shut while locked";
  M_Data::instance->Save_BagItem(0, "Key_Moon");
  Game_Event::instance->BagItemReload();
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(2);
  ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item"));
  ASSERT_TRUE(d().Tap(kMoon + "/btn_Door"));
  nwtest::ReadWordsToTheirClose(d());
  d().Advance(2);
  EXPECT_NEAR(leafWidth(), 0.16, 0.01) << "open in the house view";
  d().Advance(3);
  nwtest::ReadWordsToTheirClose(d());
  d().Advance(1);
  ASSERT_TRUE(d().Tap(kMoon));
  for (int i = 0; i < 6; ++i) {
    d().Advance(0.5);
    EXPECT_NEAR(leafWidth(), 0.16, 0.01) << "open in the room view, " << i * 0.5 << " s in";
  }
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  d().Advance(0.5);
  EXPECT_NEAR(leafWidth(), 0.16, 0.01) << "open after a restart";
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(3);
  EXPECT_NEAR(leafWidth(), 0.16, 0.01) << "and in the room after a restart";
}

// The hint book must be found by a first-time player: on the desk, a finger anywhere in a 44-point
// square round it picks it up, and both of its glints light up within one turn of their loop.
TEST_F(MoonDoorInTheHouse, TheHintBookOnTheDeskGlintsAndTakesAFinger) {
  const std::string desk = kMoon + "/btn_ObjZoom_A";
  const std::string book = desk + "/HintBook";
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(desk));
  d().Advance(0.5);
  nw::GameObject* target = d().Find(book);
  nw::Vec2 mid;
  ASSERT_TRUE(d().ScreenCenter(target, mid));
  const float pt = static_cast<float>(d().world().screenWidth()) / 375.0f;
  struct Offset {
    float x, y;  // points from the book's middle
  };
  for (const Offset o : {Offset{-21, -21}, Offset{21, -21}, Offset{-21, 21}, Offset{21, 21},
                         Offset{0, -21}, Offset{0, 21}, Offset{-21, 0}, Offset{21, 0}}) {
    nw::GameObject* got =
        nw::FindHandler(d().world().events().Raycast({mid.x + o.x * pt, mid.y + o.y * pt}),
                        nw::PointerHandler::Click);
    EXPECT_EQ(got, target) << "(" << o.x << ", " << o.y << ") reaches "
                           << (got ? got->name : std::string("nothing"));
  }
  for (const char* glint : {"Sparkle", "Sparkle_B"}) {
    nw::GameObject* g = d().Find(book + "/Book/" + glint);
    ASSERT_NE(g, nullptr) << glint;
    float brightest = 0;
    for (int i = 0; i < 40; ++i) {
      d().Advance(0.05);
      const float seen = g->transform().localScale().x * g->GetComponent<nw::Image>()->color.a;
      brightest = std::max(brightest, seen);
    }
    EXPECT_GT(brightest, 0.8f) << glint;
  }
}

}  // namespace
