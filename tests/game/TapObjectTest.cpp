// The tap objects of the rooms, played on the TapTest room through the headless driver: every
// tap goes through the real input path, so blockers and disabled buttons count as for a finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/Game_Pop_Look.h"
#include "game/Game_TapObject_Get.h"
#include "game/Game_TapObject_Get_Drawer.h"
#include "game/Game_TapObject_Switch.h"
#include "game/Game_TapObject_View.h"
#include "game/Game_TapObject_Word.h"
#include "game/Game_UI.h"
#include "game/Obj_Com_Door.h"
#include "game/TapGetObject.h"
#include "game/TapMarker.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

namespace {

constexpr const char* kBagFull = "もちものいっぱいで\nこれ以上もてないかな";
constexpr const char* kBagFullInside = "何か入ってるけど、\n持ち物が多くて今はもてないかな";
constexpr const char* kWordText = "Word/Word/Bubble/WordText";
constexpr const char* kGetItemPop = "Pop_Item/Pop_GetItemView";
constexpr const char* kLookPop = "Pop_Look/Pop_Look";
constexpr const char* kBlocker = "Event/BlackPanel";

void ResetStatics() {
  M_Static::iWord = 0;
  Game_BagItem::sssSelectItem = "null";
  Game_Pop_GetItemView::sssSelectPopItem.clear();
  Game_Pop_GetItemView::sssSelectPopStoryName.clear();
  Game_Pop_Look::sssPopLookPrefabName.clear();
}

class TapObjectTest : public testing::Test {
 protected:
  void SetUp() override { StartNewInstall(); }
  void TearDown() override {
    driver_.reset();
    ResetStatics();
  }

  // A fresh run of the app on the same save folder, in the test room.
  void Start() {
    driver_.reset();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = saveDir_});
    ASSERT_TRUE(driver_->LoadScene("TapTest"));
  }
  // A fresh installation: the next case of a table starts from nothing saved.
  void StartNewInstall() {
    ResetStatics();
    saveDir_ = (dir_.path() / ("install-" + std::to_string(++installs_))).string();
    Start();
  }
  // The room loaded again in the same run (as when the player comes back to it).
  void Reload() { ASSERT_TRUE(d().LoadScene("TapTest")); }

  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  template <class T>
  T* Get(const std::string& path) {
    nw::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& path) { return d().IsActive(path); }
  bool Story(const std::string& flag) {
    auto flags = data().Data_Story_UnLock();
    auto it = flags.find(flag);
    return it != flags.end() && it->second;
  }
  bool Speech(const std::string& flag) {
    auto flags = data().Data_Speak_UnLock();
    auto it = flags.find(flag);
    return it != flags.end() && it->second;
  }
  std::vector<std::string> Bag() {
    std::vector<std::string> out;
    for (auto& [slot, item] : data().Data_Item_Bag()) out.push_back(item);
    return out;
  }
  void FillBag() {
    const char* items[] = {"Key_Moon", "Match", "Bulb", "Paper", "Tue"};
    for (int i = 0; i < 5; ++i) data().Save_BagItem(i, items[i]);
  }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    EXPECT_NE(audio, nullptr);
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : 0;
  }

  // The line the word bubble shows once it is fully typed ("" when no remark comes within 3 s).
  std::string Said() {
    auto* next = Get<nw::Button>("Word/Word/Next");
    bool typed = d().RunUntil([&] { return Shown("Word/Word") && next->interactable; }, 3);
    return typed ? d().TextOf(kWordText) : "";
  }
  // Reads the remark through to its end, as the player does.
  void CloseRemark() {
    ASSERT_FALSE(Said().empty());
    int before = M_Static::iWord;
    ASSERT_TRUE(d().Tap("Word/Word/Next"));
    ASSERT_EQ(M_Static::iWord, before + 1);
    d().Advance(0.4);  // the bubble fades out
  }
  bool RemarkShown() { return Shown("Word/Word"); }
  // What the boy of a character area plays, and whether his surprise mark is up.
  std::string BoyState(const std::string& area) {
    auto* animator = Get<nw::Animator>(area + "/boy/Defo");
    return animator ? animator->currentState() : "";
  }
  bool Surprised(const std::string& area) {
    return Shown(area + "/boy/zero_Emotion/Emotion_Boy_.Exclamation");
  }

  nwtest::TempSaveDir dir_;
  std::string saveDir_ = dir_.str();
  int installs_ = 0;
  std::unique_ptr<nw::Driver> driver_;
};

// Items lying in the room --------------------------------------------------------------------

TEST_F(TapObjectTest, TakingAnItemBlocksInputAndOpensTheGetItemPopupAfterAShortPause) {
  ASSERT_TRUE(d().Tap("Room/Key"));
  EXPECT_EQ(Played("se_pickup"), 1);
  EXPECT_FALSE(Shown("Room/Key"));  // picked up
  EXPECT_TRUE(Shown(kBlocker));
  EXPECT_EQ(Game_Pop_GetItemView::sssSelectPopItem, "Key_Sun");
  EXPECT_EQ(Game_Pop_GetItemView::sssSelectPopStoryName, "GetSunKey");
  EXPECT_FALSE(Shown(kGetItemPop));
  // Stored at the tap, with its flag: the popup only shows what is in the bag already.
  EXPECT_TRUE(Story("GetSunKey"));
  EXPECT_EQ(Bag()[0], "Key_Sun");

  d().Advance(0.25);
  EXPECT_FALSE(Shown(kGetItemPop));
  d().Advance(0.07);
  EXPECT_TRUE(Shown(kGetItemPop));
  EXPECT_FALSE(Shown(kBlocker));
  EXPECT_TRUE(Story("GetSunKey"));
  EXPECT_EQ(Bag()[0], "Key_Sun");
  EXPECT_FALSE(RemarkShown());
}

TEST_F(TapObjectTest, ATakenItemStaysGoneWhenTheRoomIsShownAgainAndInANewRun) {
  ASSERT_TRUE(d().Tap("Room/Key"));
  d().Advance(0.5);
  ASSERT_TRUE(Story("GetSunKey"));
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "new run" : "room again");
    restart ? Start() : Reload();
    EXPECT_FALSE(Shown("Room/Key"));
    EXPECT_FALSE(Get<Game_TapObject_Get>("Room/Key")->enabled());
  }
  EXPECT_EQ(Bag()[0], "Key_Sun");
  EXPECT_EQ(Bag()[1], "null");  // given once only
}

TEST_F(TapObjectTest, WithAFullBagTheItemStaysAndTheBoySaysSo) {
  FillBag();
  ASSERT_TRUE(d().Tap("Room/Key"));
  EXPECT_EQ(Said(), kBagFull);
  EXPECT_TRUE(Shown("Room/Key"));
  d().Advance(0.5);
  EXPECT_FALSE(Shown(kGetItemPop));
  EXPECT_FALSE(Shown(kBlocker));
  EXPECT_FALSE(Story("GetSunKey"));
  EXPECT_EQ(Played("se_pickup"), 0);

  // Once there is room, the same item can be taken.
  CloseRemark();
  data().Save_BagItem(3, "null");
  ASSERT_TRUE(d().Tap("Room/Key"));
  d().Advance(0.5);
  EXPECT_TRUE(Story("GetSunKey"));
  EXPECT_EQ(Bag()[3], "Key_Sun");
}

TEST_F(TapObjectTest, AnItemOutOfReachIgnoresTapsUntilItsFlagIsSet) {
  ASSERT_TRUE(d().Tap("Room/Chest/OldKey"));
  d().Advance(1);
  EXPECT_TRUE(Shown("Room/Chest/OldKey"));
  EXPECT_FALSE(RemarkShown());
  EXPECT_FALSE(Shown(kGetItemPop));
  EXPECT_TRUE(Game_Pop_GetItemView::sssSelectPopItem.empty());

  data().Save_Story_UnLock("LeafBoxUnLock");
  ASSERT_TRUE(d().Tap("Room/Chest/OldKey"));
  d().Advance(0.5);
  EXPECT_FALSE(Shown("Room/Chest/OldKey"));
  EXPECT_TRUE(Story("GetCloverKey"));
  EXPECT_EQ(Bag()[0], "Key_Clover");
}

TEST_F(TapObjectTest, AnItemCannotBeTakenTwiceByQuickTaps) {
  // The object is off once taken, and the blocker takes further taps meanwhile.
  ASSERT_TRUE(d().Tap("Room/Key"));
  nw::Vec2 at;
  ASSERT_FALSE(d().ScreenCenter(Find("Room/Key"), at));  // hidden: nothing to tap
  Get<Game_TapObject_Get>("Room/Key")->BagCheck();       // even a direct call does nothing
  d().Advance(0.5);
  EXPECT_EQ(Bag()[0], "Key_Sun");
  EXPECT_EQ(Bag()[1], "null");
  EXPECT_EQ(Played("se_pickup"), 1);
}

// A drawer holding an item -------------------------------------------------------------------

TEST_F(TapObjectTest, ADrawerWithAnItemEndsOpenWithRoomInTheBagAndClosedWithAFullBag) {
  struct Case {
    const char* name;
    bool fullBag;
    bool endsOpen;
    const char* remark;
  };
  for (const Case& c :
       {Case{"room in the bag", false, true, ""}, Case{"full bag", true, false, kBagFullInside}}) {
    SCOPED_TRACE(c.name);
    StartNewInstall();
    if (c.fullBag) FillBag();
    auto* drawer = Get<Game_TapObject_Switch>("Room/Drawer");
    ASSERT_TRUE(d().Tap("Room/Drawer"));
    EXPECT_EQ(drawer->onoff, c.endsOpen);
    EXPECT_EQ(Shown("Room/Drawer/Open"), c.endsOpen);
    d().Advance(0.35);
    EXPECT_EQ(Shown(kGetItemPop), !c.fullBag);
    EXPECT_EQ(Story("GetLeafKey"), !c.fullBag);
    EXPECT_EQ(Said(), c.remark);
    // The bulb is inside: hidden once taken, still there when it could not be taken.
    EXPECT_EQ(Find("Room/Drawer/Open/Key")->activeSelf(), c.fullBag);
  }
}

TEST_F(TapObjectTest, ADrawerWhoseItemIsTakenJustOpensAndCloses) {
  data().Save_Story_UnLock("GetLeafKey");
  FillBag();
  Reload();
  EXPECT_FALSE(Find("Room/Drawer/Open/Key")->activeSelf());
  EXPECT_FALSE(Get<Game_TapObject_Get_Drawer>("Room/Drawer")->enabled());
  ASSERT_TRUE(d().Tap("Room/Drawer"));
  EXPECT_TRUE(Shown("Room/Drawer/Open"));
  EXPECT_EQ(Said(), "");  // a full bag does not matter any more
  ASSERT_TRUE(d().Tap("Room/Drawer"));
  EXPECT_FALSE(Shown("Room/Drawer/Open"));
  EXPECT_TRUE(Shown("Room/Drawer/Closed"));
}

// Switches and lids --------------------------------------------------------------------------

TEST_F(TapObjectTest, AChangeSwitchStartsClosedAndFlipsBetweenItsLooks) {
  EXPECT_FALSE(Shown("Room/Drawer/Open"));
  EXPECT_FALSE(Shown("Room/Drawer/Closed"));
  data().Save_Story_UnLock("GetLeafKey");  // the drawer is empty, so only the switch acts
  const bool openAfter[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(d().Tap("Room/Drawer"));
    EXPECT_EQ(Shown("Room/Drawer/Open"), openAfter[i]) << "tap " << i + 1;
    EXPECT_EQ(Shown("Room/Drawer/Closed"), !openAfter[i]) << "tap " << i + 1;
  }
  EXPECT_EQ(Played("se_drawer"), 4);

  // Not saved: the room comes back closed.
  ASSERT_TRUE(d().Tap("Room/Drawer"));
  Reload();
  EXPECT_FALSE(Get<Game_TapObject_Switch>("Room/Drawer")->onoff);
  EXPECT_FALSE(Shown("Room/Drawer/Open"));
}

TEST_F(TapObjectTest, ALockedChangeSwitchDoesNothingUntilItsFlagIsSet) {
  data().Save_Story_UnLock("GetLeafKey");
  auto* drawer = Get<Game_TapObject_Switch>("Room/Drawer");
  drawer->UnLockStoryName = "PCDrawerUnLock";
  ASSERT_TRUE(d().Tap("Room/Drawer"));
  EXPECT_FALSE(Shown("Room/Drawer/Open"));
  EXPECT_EQ(Played("se_drawer"), 0);
  data().Save_Story_UnLock("PCDrawerUnLock");
  ASSERT_TRUE(d().Tap("Room/Drawer"));
  EXPECT_TRUE(Shown("Room/Drawer/Open"));
  EXPECT_EQ(Played("se_drawer"), 1);
}

TEST_F(TapObjectTest, AnUpSwitchHopsAndTiltsItsPartAndSettlesBack) {
  nw::Transform& door = Find("Room/Cabinet/Door")->transform();
  const float restY = door.localPosition().y;
  ASSERT_TRUE(d().Tap("Room/Cabinet"));
  EXPECT_EQ(Played("se_door_lock"), 1);
  d().Advance(0.1);
  EXPECT_NEAR(door.localPosition().y, restY + 2, 1e-3);
  EXPECT_NEAR(door.localEulerZ(), 5, 1e-3);
  d().Advance(0.25);  // held at the top for 0.3 s
  EXPECT_NEAR(door.localPosition().y, restY + 2, 1e-3);
  d().Advance(0.2);
  EXPECT_NEAR(door.localPosition().y, restY, 1e-3);
  EXPECT_NEAR(door.localEulerZ(), 0, 1e-3);

  // Taps in quick succession start the wiggle over; it never drifts away.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d().Tap("Room/Cabinet"));
  d().Advance(1);
  EXPECT_NEAR(door.localPosition().y, restY, 1e-3);
  EXPECT_NEAR(door.localEulerZ(), 0, 1e-3);
}

TEST_F(TapObjectTest, ASwitchLockPictureGoesOnceItsFlagIsSet) {
  EXPECT_TRUE(Shown("Room/Cabinet/Chain"));
  data().Save_Story_UnLock("LeafBoxUnLock");
  EXPECT_TRUE(Shown("Room/Cabinet/Chain"));  // restored from the flags when the room is shown
  Reload();
  EXPECT_FALSE(Shown("Room/Cabinet/Chain"));
  Start();
  EXPECT_FALSE(Shown("Room/Cabinet/Chain"));
}

TEST_F(TapObjectTest, ALidComesOffAndOnWithItsTwoSoundsAndStartsOnAgainInTheNextVisit) {
  EXPECT_TRUE(Shown("Room/HatBox/Closed"));
  EXPECT_FALSE(Shown("Room/HatBox/Open"));
  ASSERT_TRUE(d().Tap("Room/HatBox"));
  EXPECT_FALSE(Shown("Room/HatBox/Closed"));
  EXPECT_TRUE(Shown("Room/HatBox/Open"));
  EXPECT_EQ(Played("se_lid_open"), 1);
  EXPECT_EQ(Played("se_lid_close"), 0);
  CloseRemark();  // the open box says it is empty
  ASSERT_TRUE(d().Tap("Room/HatBox"));
  EXPECT_TRUE(Shown("Room/HatBox/Closed"));
  EXPECT_FALSE(Shown("Room/HatBox/Open"));
  EXPECT_EQ(Played("se_lid_close"), 1);

  ASSERT_TRUE(d().Tap("Room/HatBox"));
  Reload();
  EXPECT_TRUE(Shown("Room/HatBox/Closed"));
  EXPECT_FALSE(Shown("Room/HatBox/Open"));
}

// Locks --------------------------------------------------------------------------------------

TEST_F(TapObjectTest, ALockOpensOnlyWithItsItem) {
  struct Case {
    const char* selected;
    bool opens;
  };
  for (const Case& c : {Case{"Key_Sun", true}, Case{"Bulb", false}, Case{"null", false}}) {
    SCOPED_TRACE(c.selected);
    StartNewInstall();
    data().Save_BagItem(0, "Bulb");
    data().Save_BagItem(1, "Key_Sun");
    Game_BagItem::sssSelectItem = c.selected;
    nw::LogCapture log;
    ASSERT_TRUE(d().Tap("Room/Chest"));
    EXPECT_EQ(Said(), c.opens ? "カギが開いた！" : "カギがかかってる");
    EXPECT_EQ(Story("LeafBoxUnLock"), c.opens);
    EXPECT_EQ(Played("se_door_unlock"), c.opens ? 1 : 0);
    EXPECT_EQ(log.Contains("解除した"), c.opens);
    EXPECT_EQ(Bag()[1], c.opens ? "null" : "Key_Sun");  // the key is used up
    EXPECT_EQ(Bag()[0], "Bulb");
    d().Advance(0.3);
    EXPECT_EQ(Shown("Room/Chest/Padlock"), !c.opens);
  }
}

TEST_F(TapObjectTest, AnOpenedLockShowsItsOpenedPictureForASecondAfterThePadlockGoes) {
  data().Save_BagItem(0, "Key_Sun");
  Game_BagItem::sssSelectItem = "Key_Sun";
  ASSERT_TRUE(d().Tap("Room/Chest"));
  // The padlock goes 0.2 s after the click, the opened lock shows until 1.2 s.
  d().Advance(0.15);
  EXPECT_TRUE(Shown("Room/Chest/Padlock"));
  EXPECT_FALSE(Shown("Room/Chest/Opened"));
  d().Advance(0.08);
  EXPECT_FALSE(Shown("Room/Chest/Padlock"));
  EXPECT_TRUE(Shown("Room/Chest/Opened"));
  d().Advance(0.9);
  EXPECT_TRUE(Shown("Room/Chest/Opened"));
  d().Advance(0.15);
  EXPECT_FALSE(Shown("Room/Chest/Opened"));
}

TEST_F(TapObjectTest, AnOpenedLockStaysOpenAndIgnoresTaps) {
  data().Save_Story_UnLock("LeafBoxUnLock");
  data().Save_BagItem(0, "Key_Sun");
  Game_BagItem::sssSelectItem = "Key_Sun";
  Reload();
  EXPECT_FALSE(Shown("Room/Chest/Padlock"));
  ASSERT_TRUE(d().Tap("Room/Chest"));
  EXPECT_EQ(Said(), "");
  EXPECT_EQ(Bag()[0], "Key_Sun");
  EXPECT_EQ(Played("se_door_unlock"), 0);
}

TEST_F(TapObjectTest, AKeyFoundOnTheFloorOpensTheChestAndFreesTheKeyOnItsLid) {
  // As a player does it: take the key, close the popup, select the key in the bag, use it.
  const std::string slot0 = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item";
  ASSERT_TRUE(d().Tap("Room/Chest/OldKey"));  // out of reach while the chest is locked
  ASSERT_TRUE(d().Tap("Room/Key"));
  d().Advance(0.8);
  ASSERT_TRUE(d().Tap(std::string(kGetItemPop) + "/Close"));
  d().Advance(0.5);
  ASSERT_FALSE(Shown(kGetItemPop));
  ASSERT_TRUE(d().Tap(slot0));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Key_Sun");
  ASSERT_TRUE(d().Tap("Room/Chest"));
  EXPECT_EQ(Said(), "カギが開いた！");
  CloseRemark();
  EXPECT_EQ(Bag()[0], "null");
  EXPECT_FALSE(Shown("Room/Chest/Padlock"));
  ASSERT_TRUE(d().Tap("Room/Chest/OldKey"));
  d().Advance(0.5);
  EXPECT_TRUE(Shown(kGetItemPop));
  EXPECT_EQ(Bag()[0], "Key_Clover");
  EXPECT_TRUE(Story("GetCloverKey"));
}

// Close-ups and remarks ----------------------------------------------------------------------

TEST_F(TapObjectTest, ACloseUpOpensTheLookPopupWithItsTemplateAndBringsTheBagUp) {
  auto* ui = Get<Game_UI>("UI");
  ui->Push_ItemPanelSwitch(1);  // the capsule panel is up
  ASSERT_TRUE(d().Tap("Room/Painting"));
  EXPECT_EQ(Game_Pop_Look::sssPopLookPrefabName, "TapTest_Painting");
  EXPECT_TRUE(Shown(kLookPop));
  EXPECT_FALSE(ui->bSwitch);  // the item panel is up
}

// A close-up goes dead once Tensuke is free only where it says so (the start room's memo and
// box); every other stays, as the close-ups needed after the cage must.
TEST_F(TapObjectTest, ACloseUpIsOfferedUntilItsFlagAndGoesOffWithTensukeOnlyWhereItSaysSo) {
  struct Case {
    const char* name;
    names::Story flag;
    bool offAfterInu;
    bool opens;
  };
  for (const Case& c : {Case{"own flag set", "ViewMoonMemo", false, false},
                        Case{"Tensuke free", "InuUnLock", false, true},
                        Case{"Tensuke free, marked off with him", "InuUnLock", true, false},
                        Case{"marked, Tensuke still caged", "GetSunKey", true, true},
                        Case{"unrelated flag", "GetSunKey", false, true}}) {
    SCOPED_TRACE(c.name);
    StartNewInstall();
    data().Save_Story_UnLock(c.flag);
    Reload();
    auto* view = Get<Game_TapObject_View>("Room/Painting");
    auto* button = Get<nw::Button>("Room/Painting");
    EXPECT_TRUE(button->interactable) << "not marked: on whatever the flags";
    // The mark as content sets it, before the first frame.
    view->bOffAfterInuUnLock = c.offAfterInu;
    view->Start();
    EXPECT_EQ(button->interactable, !(c.offAfterInu && c.flag == "InuUnLock"));
    view->UnlockStoryName = "ViewMoonMemo";
    ASSERT_TRUE(d().Tap("Room/Painting"));
    EXPECT_EQ(Shown(kLookPop), c.opens);
  }
}

TEST_F(TapObjectTest, ARemarkWithoutAFlagComesHalfASecondAfterEveryTap) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(d().Tap("Room/Clock"));
    d().Advance(0.4);
    EXPECT_FALSE(RemarkShown());
    d().Advance(0.15);
    EXPECT_TRUE(RemarkShown());
    EXPECT_EQ(Said(), "時計の針は\n止まっているみたいだ");
    CloseRemark();
  }
}

TEST_F(TapObjectTest, ARemarkWithASpeechFlagComesOnceEvenAfterARestart) {
  ASSERT_TRUE(d().Tap("Room/Memo"));
  EXPECT_TRUE(Speech("RoomCryptDoor"));  // saved at the tap
  EXPECT_EQ(Said(), "古いメモだ…\nにじんで読めない");
  CloseRemark();
  ASSERT_TRUE(d().Tap("Room/Memo"));
  EXPECT_EQ(Said(), "");
  Start();
  ASSERT_TRUE(d().Tap("Room/Memo"));
  EXPECT_EQ(Said(), "");
}

TEST_F(TapObjectTest, AnAutoRemarkComesOnceEachTimeItsObjectIsSwitchedOn) {
  nw::GameObject* open = Find("Room/HatBox/Open");
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    M_Static::iWord = 0;
    open->SetActive(true);
    d().Advance(0.45);
    EXPECT_FALSE(RemarkShown());
    EXPECT_EQ(Said(), "箱の中は\nからっぽだ");
    CloseRemark();
    d().Advance(2);
    EXPECT_FALSE(RemarkShown());  // one remark per switching on
    EXPECT_EQ(M_Static::iWord, 1);
    open->SetActive(false);
    d().Advance(1);
    EXPECT_FALSE(RemarkShown());  // nothing when it goes off
  }
}

// Doors and the ladder -----------------------------------------------------------------------

TEST_F(TapObjectTest, DoorsBringTheirCharactersInAndTheBoySeesTensukeAtTheFirstDogRoomEntry) {
  struct Case {
    const char* door;
    const char* area;
    bool roomDogSeen;
    float soundAfter;
    bool firstDogEntry;
  };
  for (const Case& c : {Case{"Room/Door", "Room/Floor/Area_Room", false, 0.1f, false},
                        Case{"Room/DogDoor", "Room/Floor/Area_DogRoom", false, 0.2f, true},
                        Case{"Room/DogDoor", "Room/Floor/Area_DogRoom", true, 0.2f, false}}) {
    SCOPED_TRACE(std::string(c.door) + (c.roomDogSeen ? " after RoomDog" : ""));
    StartNewInstall();
    if (c.roomDogSeen) data().Save_Speak_UnLock("RoomDog");
    auto* animator = Get<nw::Animator>(c.door);
    EXPECT_EQ(animator->speed, 0);  // frozen until used
    nw::LogCapture log;
    ASSERT_TRUE(d().Tap(c.door));
    EXPECT_TRUE(Shown(c.area));
    EXPECT_EQ(log.Contains("初入"), c.firstDogEntry);
    EXPECT_EQ(animator->speed, 1);
    EXPECT_EQ(animator->currentState(), "Open");
    // The sound follows the click by the door's delay: 0.1 s, or 0.2 s at the dog room.
    EXPECT_EQ(Played("se_door_open"), 0);
    d().Advance(c.soundAfter - 0.03);
    EXPECT_EQ(Played("se_door_open"), 0);
    d().Advance(0.06);
    EXPECT_EQ(Played("se_door_open"), 1);

    // The boy walks in through the door (code 5 and 7 alike) ...
    d().Advance(1 - c.soundAfter - 0.03);
    EXPECT_EQ(BoyState(c.area), "boy_Walk_Front");
    EXPECT_FALSE(Surprised(c.area));
    // ... and at the first entry into the dog room he then sees Tensuke (code 7).
    d().Advance(1);
    EXPECT_EQ(Surprised(c.area), c.firstDogEntry);
    EXPECT_EQ(BoyState(c.area) == "boy_Action_DogLook", c.firstDogEntry);

    // A second tap while the characters are here changes nothing.
    ASSERT_TRUE(d().Tap(c.door));
    d().Advance(0.5);
    EXPECT_EQ(Played("se_door_open"), 1);
    EXPECT_EQ(Surprised(c.area), c.firstDogEntry);
  }
}

TEST_F(TapObjectTest, TheLadderBringsTheCharactersInClimbing) {
  ASSERT_TRUE(d().Tap("Room/Ladder"));
  d().Advance(0.75);  // the climb shows from 0.6 s to 0.9 s
  EXPECT_TRUE(Shown("Room/Floor/Area_Loft"));
  EXPECT_EQ(BoyState("Room/Floor/Area_Loft"), "boy_Action_Ladder");
  ASSERT_TRUE(d().Tap("Room/Door"));
  d().Advance(1);
  EXPECT_FALSE(Shown("Room/Floor/Area_Loft"));
  EXPECT_EQ(BoyState("Room/Floor/Area_Room"), "boy_Walk_Front");
}

TEST_F(TapObjectTest, EnteringByADoorOrTheLadderSendsTheOtherCharactersAway) {
  struct Step {
    const char* tap;
    const char* area;
  };
  const char* areas[] = {"Room/Floor/Area_Room", "Room/Floor/Area_DogRoom", "Room/Floor/Area_Loft"};
  for (const Step& s : {Step{"Room/Door", areas[0]}, Step{"Room/Ladder", areas[2]},
                        Step{"Room/DogDoor", areas[1]}, Step{"Room/Ladder", areas[2]}}) {
    SCOPED_TRACE(s.tap);
    ASSERT_TRUE(d().Tap(s.tap));
    d().Advance(0.5);
    for (const char* area : areas) EXPECT_EQ(Shown(area), std::string(area) == s.area) << area;
  }
}

TEST_F(TapObjectTest, ADoorWithItsActionOffLetsNobodyIn) {
  Get<Obj_Com_Door>("Room/Door")->bAction = false;
  ASSERT_TRUE(d().Tap("Room/Door"));
  d().Advance(0.5);
  EXPECT_FALSE(Shown("Room/Floor/Area_Room"));
  EXPECT_EQ(Played("se_door_open"), 0);
}

// Tap ripple and touch logger ----------------------------------------------------------------

TEST_F(TapObjectTest, EveryPressLeavesARippleWhereTheFingerWentDownThatFadesAway) {
  nw::GameObject* ripples = Find("TapMarker/Ripples");
  const nw::Vec2 spots[] = {{60, 700}, {300, 120}};
  for (nw::Vec2 px : spots) d().TapAt(px);
  ASSERT_EQ(ripples->children().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    nw::GameObject* ripple = ripples->children()[i].get();
    EXPECT_EQ(ripple->name, TapMarker::kCopyName);
    EXPECT_TRUE(ripple->activeInHierarchy());
    nw::Vec2 at = d().world().camera().WorldToScreen(ripple->transform().position().xy());
    EXPECT_NEAR(at.x, spots[i].x, 0.5);
    EXPECT_NEAR(at.y, spots[i].y, 0.5);
    EXPECT_FLOAT_EQ(ripple->transform().localScale().x, 1);
  }
  auto* ring = ripples->children()[0]->Find("Ring")->GetComponent<nw::Image>();
  d().Advance(0.2);
  EXPECT_GT(ring->color.a, 0);
  EXPECT_LT(ring->color.a, 1);
  d().Advance(0.2);
  EXPECT_TRUE(ripples->children().empty());
}

TEST_F(TapObjectTest, APressWhileTheGameHoldsTheTapsLeavesAnHourglassInstead) {
  nw::GameObject* ripples = Find("TapMarker/Ripples");
  const struct {
    bool blocked;
    const char* picture;
  } cases[] = {{true, "Glass"}, {false, "Ring"}, {true, "Glass"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked ? "blocked" : "free");
    Game_Event::instance->BlackPanel(c.blocked);
    d().TapAt({120, 300});
    ASSERT_EQ(ripples->children().size(), 1u);
    nw::GameObject* mark = ripples->children()[0].get();
    EXPECT_EQ(mark->name, TapMarker::kCopyName);
    EXPECT_NE(mark->Find(c.picture), nullptr);
    d().Advance(0.4);
    EXPECT_TRUE(ripples->children().empty()) << "it fades and goes like the ripple";
  }
  Game_Event::instance->BlackPanel(false);
}

TEST_F(TapObjectTest, RipplesDoNotTakeTheTapFromWhatLiesUnderThem) {
  nw::Vec2 box;
  ASSERT_TRUE(d().ScreenCenter(Find("Room/HatBox"), box));
  d().TapAt(box);
  d().TapAt(box);  // the first ripple still lies there
  EXPECT_EQ(Played("se_lid_close"), 1);
  EXPECT_TRUE(Shown("Room/HatBox/Closed"));
}

TEST_F(TapObjectTest, TheTouchLoggerNamesWhereAPressLandedAndTheLastObjectHit) {
  d().world().FindByPath("Room")->AddComponent<TapGetObject>();
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap("Room/Clock"));
  EXPECT_TRUE(log.Contains("クリック位置::"));
  EXPECT_TRUE(log.Contains("クリックオブジェクト::Room/Clock"));
  nw::LogCapture later;
  // Bare wall between the doors and the furniture: nothing takes a tap there.
  nw::Vec2 wall =
      d().world().camera().WorldToScreen(Find("Room")->transform().TransformPoint({0, 10}));
  ASSERT_EQ(d().world().events().Raycast(wall), nullptr);
  d().TapAt(wall);
  EXPECT_TRUE(later.Contains("クリック位置::"));
  EXPECT_TRUE(later.Contains("クリックオブジェクト::Room/Clock"));
}

}  // namespace
