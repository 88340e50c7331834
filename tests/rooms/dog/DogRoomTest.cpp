// The Dog room in the house, from a save as the Clover desk's drawer leaves it with the Dog door
// open: the cage's lock and its three sockets, the cage opening when the lock's close-up closes
// (also after a run that ended in between), Tensuke walking out, the stick in the cage, the
// ladder pulled down with it, the third stone on the hint book's cover, and which close-ups stay
// open once Tensuke is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/M_Static.h"
#include "game/Game_TapObject_View.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "rooms/RoomTestSupport.h"
#include "rooms/dog/DogRoom.h"

namespace {

const std::string kRoom = "Asset/HomeView/gr_Dog/btn_RoomZoom/";
const std::string kObj = "Asset/HomeView/gr_Dog/Objects/";
const std::string kLookPop = "Pop_Look/Pop_Look/";
const std::string kLock = kLookPop + "Dog_Lock/Bars/Lock/";
const std::vector<std::string> kStones = {"Kakera_A", "Kakera_B", "Kakera_C"};

class DogRoom : public nwtest::RoomTest {
 protected:
  void StartInDog(const std::vector<std::string>& more, const std::vector<std::string>& bag = {}) {
    std::vector<std::string> flags = nwtest::kFlagsAfterDia;
    flags.push_back("DoorDogOpen");
    flags.insert(flags.end(), more.begin(), more.end());
    data().Save_Speak_UnLock("RoomDog");  // the first look at Tensuke is over
    Start(flags, bag);
  }
  void OpenLock() {
    ZoomInto("Dog", "btn_ObjZoom_A");
    TapOn(kRoom + "btn_ObjZoom_A/LockKey");
    ASSERT_TRUE(d().IsActive(kLookPop + "Dog_Lock"));
  }
  float X(const std::string& path) { return d().Find(path)->transform().localPosition().x; }
  float Y(const std::string& path) { return d().Find(path)->transform().localPosition().y; }
  bool Interactable(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Button>()->interactable;
  }
  bool Blocked() { return d().IsActive("Event/BlackPanel"); }
  // Waits for the room's scene (the cage and Tensuke's greeting, or the ladder) to end and what
  // it started to settle.
  void UntilTheSceneEnds() {
    Map_Dog* map = Map_Dog::Find(d().world());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(d().RunUntil([&] { return !map->SceneRunning(); }, 15));
    EXPECT_FALSE(Blocked());
    d().Advance(1);
  }
  // Whether the point lies inside the object's rectangle in the world (its edges within a
  // hundredth of its size).
  bool Covers(const std::string& path, nw::Vec3 p) {
    const auto c = d().Find(path)->transform().GetWorldCorners();
    const auto [minX, maxX] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [minY, maxY] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    const float ex = (maxX - minX) / 100, ey = (maxY - minY) / 100;
    return p.x >= minX - ex && p.x <= maxX + ex && p.y >= minY - ey && p.y <= maxY + ey;
  }
  // What a player sees of the freed cage in the room: the door slid behind the fixed bars, beside
  // the opening, so that neither stands in front of the stick's sparkling end.
  void ExpectCageOpen() {
    EXPECT_NEAR(X(kObj + "Cage/JailDoor"), Map_Dog::kDoorOpenX, 0.01);
    const auto door = d().Find(kObj + "Cage/JailDoor")->transform().GetWorldCorners();
    for (const auto& corner : door) EXPECT_TRUE(Covers(kObj + "CageBars", corner));
    if (d().IsActive(kRoom + "btn_ObjZoom_A/Tue")) {
      const nw::Vec3 sparkle =
          d().Find(kRoom + "btn_ObjZoom_A/Tue/Sparkle")->transform().position();
      EXPECT_FALSE(Covers(kObj + "CageBars", sparkle));
    }
    EXPECT_FALSE(d().IsActive(kObj + "Lock"));
    EXPECT_FALSE(d().IsActive(kObj + "TensukeJel"));
    EXPECT_FALSE(Interactable(kRoom + "btn_ObjZoom_A/LockKey"));
    EXPECT_FALSE(d().IsActive(kRoom + "btn_ObjZoom_A/CageWord"));
  }
};

// --- the lock ----------------------------------------------------------------------------------

// Any stone fits any socket, in any order; each is used up as it goes in, and the third drops
// the lock, without opening the cage while the close-up is still open.
TEST_F(DogRoom, StonesGoIntoTheSocketsInAnyOrderAndTheThirdDropsTheLock) {
  using Steps = std::vector<std::pair<std::string, std::string>>;  // stone, socket
  const struct {
    const char* name;
    Steps steps;
  } cases[] = {
      {"each in its own", {{"Kakera_A", "A"}, {"Kakera_B", "B"}, {"Kakera_C", "C"}}},
      {"crosswise", {{"Kakera_C", "A"}, {"Kakera_A", "B"}, {"Kakera_B", "C"}}},
      {"from the right", {{"Kakera_B", "C"}, {"Kakera_C", "B"}, {"Kakera_A", "A"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    StartInDog({}, kStones);
    OpenLock();
    const int unlocks = Played("se_door_unlock");
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const auto& [stone, socket] = c.steps[i];
      const std::string path = kLock + "Socket_" + socket;
      EXPECT_EQ(Played("se_door_unlock"), unlocks) << "not before the third stone";
      Select(stone);
      TapOn(path, 0.2);
      EXPECT_TRUE(Story("SetStone" + socket));
      const std::vector<std::string> bag = Bag();
      EXPECT_EQ(std::count(bag.begin(), bag.end(), stone), 0) << stone << " used up";
      EXPECT_TRUE(d().IsActive(path + "/Stone"));
      EXPECT_FALSE(Interactable(path));
    }
    EXPECT_TRUE(M_Static::bJailLock);
    EXPECT_EQ(Played("se_door_unlock"), unlocks + 1);
    d().Advance(1.1);
    EXPECT_NEAR(X(kLookPop + "Dog_Lock/Bars/Lock"), Obj_Dog_Lock::kAwayX, 0.01);
    EXPECT_NEAR(Y(kLookPop + "Dog_Lock/Bars/Lock"), Obj_Dog_Lock::kDropY, 0.01);
    EXPECT_NEAR(d().Find(kLookPop + "Dog_Lock/Bars/Lock")->GetComponent<nw::CanvasGroup>()->alpha,
                0, 0.01);
    d().Advance(5);
    EXPECT_FALSE(Story("InuUnLock")) << "the cage waits for the close-up to close";
    EXPECT_NEAR(X(kObj + "Cage/JailDoor"), 0, 0.01);
  }
}

// Nothing but a stone goes in; a filled socket takes no second stone.
TEST_F(DogRoom, OnlyAStoneFitsAndAFilledSocketTakesNoOther) {
  StartInDog({}, {"Key_Sun", "Kakera_A", "Kakera_B"});
  OpenLock();
  const int clicks = Played("se_stone_set");
  TapOn(kLock + "Socket_A", 0.2);  // nothing selected
  Select("Key_Sun");
  TapOn(kLock + "Socket_A", 0.2);
  EXPECT_FALSE(Story("SetStoneA"));
  EXPECT_FALSE(d().IsActive(kLock + "Socket_A/Stone"));
  EXPECT_EQ(Played("se_stone_set"), clicks);
  EXPECT_EQ(Bag()[0], "Key_Sun");

  Select("Kakera_A");
  TapOn(kLock + "Socket_A", 0.2);
  EXPECT_EQ(Played("se_stone_set"), clicks + 1);
  Select("Kakera_B");
  TapOn(kLock + "Socket_A", 0.2);
  EXPECT_EQ(Played("se_stone_set"), clicks + 1);
  EXPECT_EQ(Bag()[2], "Kakera_B") << "kept for another socket";
  EXPECT_FALSE(M_Static::bJailLock);

  // The set stones show in the room's lock, and in the close-up at the next look.
  CloseLook();
  EXPECT_TRUE(d().IsActive(kObj + "Lock/StoneA"));
  EXPECT_FALSE(d().IsActive(kObj + "Lock/StoneB"));
  Start({}, Bag());
  OpenLock();
  EXPECT_TRUE(d().IsActive(kLock + "Socket_A/Stone"));
  EXPECT_FALSE(Interactable(kLock + "Socket_A"));
  EXPECT_TRUE(Interactable(kLock + "Socket_B"));
  EXPECT_TRUE(d().IsActive(kLookPop + "Dog_Lock/Bars/Lock"));
}

// --- the cage ----------------------------------------------------------------------------------

// Closing the close-up after the third stone slides the door open; "InuUnLock" is saved when the
// door arrives, and Tensuke walks out, greets the boy and joins him and Vizuda.
TEST_F(DogRoom, TheCageOpensWhenTheCloseUpClosesAndTensukeJoinsTheBoy) {
  StartInDog({"SetStoneA", "SetStoneB"}, {"Kakera_C"});
  EXPECT_TRUE(d().IsActive(kObj + "TensukeJel"));
  OpenLock();
  Select("Kakera_C");
  TapOn(kLock + "Socket_C", 1.2);
  EXPECT_TRUE(M_Static::bJailLock);
  const int jingles = Played("se_correct");
  ASSERT_TRUE(d().Tap(kLookPop + "Close"));
  ASSERT_TRUE(d().RunUntil([&] { return X(kObj + "Cage/JailDoor") > 1; }, 2));
  EXPECT_FALSE(M_Static::bJailLock) << "taken by the room";
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(d().IsActive(kObj + "Lock"));
  EXPECT_FALSE(Story("InuUnLock")) << "the door is still sliding";
  ASSERT_TRUE(d().RunUntil([&] { return Story("InuUnLock"); }, 2));
  EXPECT_EQ(Played("se_correct"), jingles + 1);
  EXPECT_NEAR(X(kObj + "Cage/JailDoor"), Map_Dog::kDoorOpenX, 0.01);
  EXPECT_FALSE(Story("DiaryUnlock_B"));

  // Back to the room; Tensuke trots out and hops down in front of the cage.
  ASSERT_TRUE(d().RunUntil([&] { return M_Static::NowZoom == "Room"; }, 3.5));
  ASSERT_TRUE(d().RunUntil([&] { return Story("DiaryUnlock_B"); }, 2));
  const nw::Vec3 out = d().Find(kObj + "TensukeJel/Defo")->transform().localPosition();
  EXPECT_NEAR(out.x, -14.5, 0.01);
  EXPECT_NEAR(out.y, -2.1, 0.01);
  const int barks = Played("se_bark");
  d().Advance(1.2);
  EXPECT_EQ(Played("se_bark"), barks + 1);
  UntilTheSceneEnds();
  EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_Dog/Area_Character/tensuke"));
  EXPECT_FALSE(d().IsActive(kObj + "TensukeJel"));
  EXPECT_FALSE(d().IsActive(kRoom + "btn_ObjZoom_A/CageWord"));
  EXPECT_FALSE(Interactable(kRoom + "btn_ObjZoom_A/LockKey"));
  d().Advance(1);
  EXPECT_NEAR(d().Find("Asset/HomeView/gr_Dog/Area_Character/tensuke/Defo")
                  ->GetComponent<nw::Graphic>()
                  ->color.a,
              1, 0.01);

  // From now on the cage stands open, also after a restart.
  Start({}, Bag());
  ExpectCageOpen();
}

// The app ended after the third stone, before the close-up closed: the stones are saved but the
// run-time flag that opens the cage is gone. The next look at the cage (or at the lock) opens it,
// so Tensuke can always be freed.
TEST_F(DogRoom, ALockThatDroppedInAnEndedRunOpensTheCageAtTheNextLook) {
  const std::vector<std::string> stones = {"SetStoneA", "SetStoneB", "SetStoneC"};
  for (const bool viaLock : {false, true}) {
    SCOPED_TRACE(viaLock ? "the lock's close-up" : "the cage");
    data().NewGame();
    StartInDog(stones);
    EXPECT_FALSE(M_Static::bJailLock);
    EXPECT_TRUE(d().IsActive(kObj + "Lock/StoneC"));
    EXPECT_NEAR(X(kObj + "Cage/JailDoor"), 0, 0.01);
    if (viaLock) {
      // The lock's close-up opened from the room, without a fresh zoom into the cage.
      ZoomInto("Dog");
      Game_TapObject_View::Open(d().world(), "Dog_Lock");
      d().Advance(0.5);
      EXPECT_FALSE(d().IsActive(kLookPop + "Dog_Lock/Bars/Lock")) << "it dropped already";
      EXPECT_FALSE(Interactable(kLock + "Socket_B"));
      d().Advance(2);
      EXPECT_FALSE(Story("InuUnLock"));
      CloseLook();
    } else {
      ZoomInto("Dog", "btn_ObjZoom_A");
    }
    ASSERT_TRUE(d().RunUntil([&] { return Story("InuUnLock"); }, 3));
    UntilTheSceneEnds();
    EXPECT_TRUE(Story("DiaryUnlock_B"));
    ExpectCageOpen();
  }
}

// Each state the room can be saved in comes back as it was, a run cut short in the middle of a
// scene among them: the walk-out (Tensuke free, his greeting not yet over) and the ladder's pull
// (the stick still in the bag).
TEST_F(DogRoom, ARestartShowsTheRoomAsItWasSaved) {
  const std::vector<std::string> free = {"SetStoneA", "SetStoneB", "SetStoneC", "InuUnLock"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> flags = free;
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
  };
  const struct {
    const char* name;
    std::vector<std::string> flags, bag;
    bool stoneB, caged, ladderDown;
  } cases[] = {
      {"nothing done", {}, {}, false, true, false},
      {"one stone set", {"SetStoneB"}, {}, true, true, false},
      {"cut during the walk-out", free, {}, false, false, false},
      {"cut during the ladder's pull",
       with({"DiaryUnlock_B", "GetStick"}),
       {"Tue"},
       false,
       false,
       false},
      {"ladder down", with({"DiaryUnlock_B", "GetStick", "LadderUnLock"}), {}, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    StartInDog(c.flags, c.bag);
    if (c.caged) {
      EXPECT_TRUE(d().IsActive(kObj + "TensukeJel"));
      EXPECT_TRUE(d().IsActive(kObj + "Lock"));
      EXPECT_EQ(d().IsActive(kObj + "Lock/StoneB"), c.stoneB);
      EXPECT_FALSE(d().IsActive(kObj + "Lock/StoneA"));
      EXPECT_NEAR(X(kObj + "Cage/JailDoor"), 0, 0.01);
      EXPECT_TRUE(Interactable(kRoom + "btn_ObjZoom_A/LockKey"));
    } else {
      ExpectCageOpen();
    }
    EXPECT_NEAR(Y(kObj + "Ladder/LadderA"), c.ladderDown ? Map_Dog::kLadderDownY : 0, 0.01);
    EXPECT_EQ(d().IsActive(kObj + "Ladder/LadderA/Ring"), !c.ladderDown);
    EXPECT_EQ(d().IsActive("Asset/HomeView/gr_Yane/Lock_Filter"), !c.ladderDown);
    EXPECT_EQ(d().IsActive(kObj + "Hatch"), !c.ladderDown);
    EXPECT_EQ(Bag()[0], c.bag.empty() ? "null" : c.bag[0]);
  }
}

// Without Tensuke free the cage front only says it is locked; once he is out the stick is taken.
TEST_F(DogRoom, TheStickInTheCageIsTakenOnceTheCageIsOpen) {
  StartInDog({});
  ZoomInto("Dog", "btn_ObjZoom_A");
  TapOn(kRoom + "btn_ObjZoom_A/Tue");
  EXPECT_EQ(Words(),
            std::vector<std::string>{"カギが掛かってて開かない…\n奥に杖があるけど届かない"});
  EXPECT_FALSE(Story("GetStick"));

  StartInDog({"SetStoneA", "SetStoneB", "SetStoneC", "InuUnLock", "DiaryUnlock_B"});
  ExpectCageOpen();
  ZoomInto("Dog", "btn_ObjZoom_A");
  TapOn(kRoom + "btn_ObjZoom_A/Tue");
  TakeItem();
  EXPECT_TRUE(Story("GetStick"));
  EXPECT_EQ(Bag()[0], "Tue");
  EXPECT_FALSE(d().IsActive(kRoom + "btn_ObjZoom_A/Tue"));
}

// --- the ladder --------------------------------------------------------------------------------

TEST_F(DogRoom, TheLadderComesDownOnlyWithTheStickAndTheRoofOpensForGood) {
  const std::vector<std::string> freed = {"SetStoneA", "SetStoneB",     "SetStoneC",
                                          "InuUnLock", "DiaryUnlock_B", "GetStick"};
  StartInDog(freed, {"Key_Sun", "Tue"});
  const std::string ladder = kObj + "Ladder/LadderA";
  const std::string cover = "Asset/HomeView/gr_Yane/Lock_Filter";
  const std::string ring = ladder + "/Ring";
  ASSERT_TRUE(d().IsActive(cover));
  ZoomInto("Dog", "btn_ObjZoom_E");
  for (const char* item : {"", "Key_Sun"}) {
    SCOPED_TRACE(item);
    if (*item) Select(item);
    TapOn(kRoom + "btn_ObjZoom_E/Ladder");
    EXPECT_EQ(Words(), std::vector<std::string>{"上がれそうだけど、\n手が届かないかな..."});
    EXPECT_NEAR(Y(ladder), 0, 0.01);
  }

  Select("Tue");
  TapOn(kRoom + "btn_ObjZoom_E/Ladder", 0.5);
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(d().IsActive(kObj + "BoyStick"));
  d().Advance(2.4);
  EXPECT_FALSE(Story("LadderUnLock")) << "saved when the ladder is down";
  EXPECT_EQ(Bag()[1], "Tue") << "the stick is kept until then";
  EXPECT_TRUE(d().IsActive(ring)) << "the ring comes down with the ladder";
  d().Advance(0.2);
  EXPECT_TRUE(Story("LadderUnLock"));
  EXPECT_FALSE(d().IsActive(ring));
  EXPECT_EQ(Bag()[1], "null");
  EXPECT_NEAR(Y(ladder), Map_Dog::kLadderDownY, 0.01);
  // The view goes up to the roof room, whose cover fades.
  d().Advance(3.6);
  EXPECT_NEAR(d().Find("Asset/HomeView")->transform().localScale().x, 2, 0.01);
  UntilTheSceneEnds();
  EXPECT_FALSE(d().IsActive(cover));
  EXPECT_FALSE(d().IsActive(kObj + "BoyStick"));
  EXPECT_FALSE(d().IsActive(kObj + "Hatch"));
  EXPECT_EQ(M_Static::NowZoom, "Room");
  const int pulls = Played("se_ladder");
  TapOn(kRoom + "btn_ObjZoom_E");
  TapOn(kRoom + "btn_ObjZoom_E/Ladder");
  EXPECT_EQ(Played("se_ladder"), pulls) << "down already";

  Start({}, Bag());
  EXPECT_NEAR(Y(ladder), Map_Dog::kLadderDownY, 0.01);
  EXPECT_FALSE(d().IsActive(ring));
  EXPECT_FALSE(d().IsActive(cover));
  EXPECT_FALSE(d().IsActive(kObj + "Hatch"));
}

// --- the third stone ---------------------------------------------------------------------------

// The stone in the hint book's cover stays put until the Moon box's side compartment has been
// opened; then a tap takes it, and the hint button shows the book without it.
TEST_F(DogRoom, TheHintBookGivesItsStoneAfterTheMoonBoxSecondSequence) {
  const std::string stone = "Pop_Hint/PopHint/Book/Stone";
  const std::string button = "UI/SafeArea/Header/HintSpot/btn_Hint/";
  const std::string glint = stone + "/Glint";
  StartInDog({"PicSUnLock", "GetInuStoneB"});
  TapOn("UI/SafeArea/Header/HintSpot/btn_Hint");
  EXPECT_FALSE(d().IsActive(glint)) << "stuck fast: nothing twinkles yet";
  TapOn(stone);
  EXPECT_EQ(Words(), std::vector<std::string>{
                         "本の表紙にキレイな石がはまってる\nしっかりくっついてて取れない"});
  EXPECT_FALSE(Story("GetInuStoneC"));
  // The Moon box's side compartment opens in this run: the next look at the book shows the stone
  // come loose.
  TapOn("Pop_Hint/PopHint/Close", 0.6);
  data().Save_Story_UnLock("MoonBoxUnLockB");
  TapOn("UI/SafeArea/Header/HintSpot/btn_Hint");
  EXPECT_TRUE(d().IsActive(glint));

  StartInDog({"MoonBoxUnLockB", "GetInuStoneA"});
  EXPECT_TRUE(d().IsActive(button + "StoneA"));
  TapOn("UI/SafeArea/Header/HintSpot/btn_Hint");
  EXPECT_TRUE(d().IsActive(glint));
  TapOn(stone);
  TakeItem();
  EXPECT_TRUE(Story("GetInuStoneC"));
  EXPECT_EQ(Bag()[0], "Kakera_C");
  EXPECT_FALSE(d().IsActive(button + "StoneA"));
  EXPECT_TRUE(d().IsActive(button + "StoneB"));
  Start({}, Bag());
  EXPECT_TRUE(d().IsActive(button + "StoneB"));
  EXPECT_FALSE(d().IsActive(stone));
}

// --- close-ups once Tensuke is free --------------------------------------------------------------

// The start room's memo and box close for good with Tensuke out; every other close-up stays.
TEST_F(DogRoom, OnlyTheStartRoomsMemoAndBoxGoDeadOnceTensukeIsFree) {
  const struct {
    const char* path;
    bool live;
  } views[] = {
      {"Asset/HomeView/gr_Moon/btn_RoomZoom/btn_ObjZoom_A/Memo", false},
      {"Asset/HomeView/gr_Moon/btn_RoomZoom/btn_ObjZoom_B/Box", false},
      {"Asset/HomeView/gr_Dog/btn_RoomZoom/btn_ObjZoom_F/Picture", true},
      {"Asset/HomeView/gr_Sun/btn_RoomZoom/btn_ObjZoom_C/Picture", true},
      {"Asset/HomeView/gr_Sun/btn_RoomZoom/btn_ObjZoom_D/Charger", true},
      {"Asset/HomeView/gr_Sun/btn_RoomZoom/btn_ObjZoom_E/Case", true},
      {"Asset/HomeView/gr_Clover/btn_RoomZoom/btn_ObjZoom_A/Drawer", true},
  };
  for (const bool free : {false, true}) {
    SCOPED_TRACE(free ? "Tensuke free" : "Tensuke caged");
    data().NewGame();
    StartInDog(free ? std::vector<std::string>{"SetStoneA", "SetStoneB", "SetStoneC", "InuUnLock"}
                    : std::vector<std::string>{});
    for (const auto& v : views) {
      SCOPED_TRACE(v.path);
      ASSERT_NE(d().Find(v.path), nullptr);
      EXPECT_EQ(Interactable(v.path), v.live || !free);
    }
  }
}

}  // namespace
