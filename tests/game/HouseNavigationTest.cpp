// The house view of the Game scene: zooming into rooms and furniture and back, played through the
// headless driver on the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Furniture.h"
#include "game/Game_Zoom_Rooms.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

namespace {

const std::string kView = "Asset/HomeView";
const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
const std::string kMoonDesk = kMoon + "/btn_ObjZoom_A";
const std::string kClover = "Asset/HomeView/gr_Clover/btn_RoomZoom";
const char* const kRooms[] = {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog", "Yane", "Crypt"};
// The rooms entered by a door; the roof room is entered by the ladder (YaneRoomTest).
const char* const kDoorRooms[] = {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog", "Crypt"};

std::string RoomButton(const std::string& room) {
  return "Asset/HomeView/gr_" + room + "/btn_RoomZoom";
}

void ResetStatics() {
  M_Static::bScroll = true;
  M_Static::bScrollAction = false;
  M_Static::NowZoom.clear();
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
}

class HouseNavigation : public testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
    zoom_ = d().Find(kView)->GetComponent<Game_Zoom>();
    ASSERT_NE(zoom_, nullptr);
  }
  void TearDown() override {
    driver_.reset();
    ResetStatics();
  }

  nw::Driver& d() { return *driver_; }
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  bool ButtonOn(const std::string& path) { return Game_Zoom::ButtonOn(Find(path)); }
  float ViewScale() { return Find(kView)->transform().localScale().x; }
  nw::Vec3 ViewPos() { return Find(kView)->transform().localPosition(); }
  void Flag(const std::string& name) { M_Data::instance->Save_Story_UnLock(name); }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    EXPECT_NE(audio, nullptr);
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : 0;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  Game_Zoom* zoom_ = nullptr;
};

TEST_F(HouseNavigation, TheSceneOpensOnTheHouseWithOnlyTheRoomButtonsOn) {
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  for (const char* room : kRooms) {
    const std::string button = RoomButton(room);
    EXPECT_TRUE(ButtonOn(button)) << room;
    for (auto& furniture : Find(button)->children())
      EXPECT_FALSE(Game_Zoom::ButtonOn(furniture.get())) << furniture->Path();
  }
  EXPECT_FALSE(M_Static::NowRoom);
}

// Each step and what it leaves: the view's scale and position, and which buttons take taps.
TEST_F(HouseNavigation, ZoomLevelsSwitchTheButtonsOfEachLevel) {
  const auto* rooms = Find(kMoon)->GetComponent<Game_Zoom_Rooms>();
  const auto* desk = Find(kMoonDesk)->GetComponent<Game_Zoom_Furniture>();
  ASSERT_NE(rooms, nullptr);
  ASSERT_NE(desk, nullptr);
  struct Step {
    const char* what;
    std::function<void()> act;
    float scale;
    nw::Vec2 pos;
    bool room, desk, otherRoom;
    const char* zoom;
  };
  const Step steps[] = {
      {"tap the Moon room", [&] { ASSERT_TRUE(d().Tap(kMoon)); }, 2, rooms->v2_ZoomPos, false, true,
       true, "Room"},
      {"tap its desk", [&] { ASSERT_TRUE(d().Tap(kMoonDesk)); }, 5, desk->v2_Pos, false, false,
       true, "Furniture"},
      {"back to the room", [&] { zoom_->Push_ZoomReset(); }, 2, rooms->v2_ZoomPos, false, true,
       true, "Room"},
      {"back to the house", [&] { zoom_->Push_ZoomReset(); }, 1, {0, 0}, true, false, true, "Room"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    d().Advance(0.5);
    EXPECT_FLOAT_EQ(ViewScale(), s.scale);
    EXPECT_NEAR(ViewPos().x, s.pos.x, 1e-3);
    EXPECT_NEAR(ViewPos().y, s.pos.y, 1e-3);
    EXPECT_EQ(ButtonOn(kMoon), s.room);
    EXPECT_EQ(ButtonOn(kMoonDesk), s.desk);
    EXPECT_EQ(ButtonOn(kClover), s.otherRoom);
    EXPECT_EQ(M_Static::NowZoom, s.zoom);
  }
}

// In the start room, before its door is open, there is no way out: leaving a piece of furniture
// returns to the room and the back button stays hidden. Afterwards it stays for the room level.
TEST_F(HouseNavigation, TheBackButtonOfTheStartRoomWaitsForItsDoor) {
  const std::string back = "UI/SafeArea/Header/btn_ZoomOut";
  EXPECT_FALSE(ButtonOn(back));
  for (bool doorOpen : {false, true}) {
    SCOPED_TRACE(doorOpen ? "door open" : "door shut");
    if (doorOpen) Flag("DoorMoonOpen");
    ASSERT_TRUE(d().Tap(kMoon));
    d().Advance(0.4);
    EXPECT_TRUE(ButtonOn(back));
    EXPECT_NEAR(Find(back)->transform().anchoredPosition().y, 18, 1e-3);
    ASSERT_TRUE(d().Tap(kMoonDesk));
    d().Advance(0.4);
    ASSERT_TRUE(d().Tap(back));
    d().Advance(0.4);
    EXPECT_FLOAT_EQ(ViewScale(), 2) << "back in the room";
    EXPECT_EQ(ButtonOn(back), doorOpen);
    EXPECT_NEAR(Find(back)->transform().anchoredPosition().y, doorOpen ? 18 : -150, 1e-3);
    if (doorOpen) {
      ASSERT_TRUE(d().Tap(back));
      d().Advance(0.4);
      EXPECT_FLOAT_EQ(ViewScale(), 1) << "and out to the house";
      EXPECT_FALSE(ButtonOn(back));
    } else {
      zoom_->ZoomResetHome(0.3f);
      d().Advance(0.4);
    }
  }
}

TEST_F(HouseNavigation, ARoomTapLetsTheCharactersInThroughItsDoor) {
  const std::string area = "Asset/HomeView/gr_Sun/Area_Character";
  EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_Moon/Area_Character"))
      << "they wake in the start room";
  EXPECT_FALSE(Find(area)->activeSelf());
  Find("Asset/HomeView/gr_Sun/btn_RoomZoom")->GetComponent<Game_Zoom_Rooms>()->ButtonAction();
  EXPECT_TRUE(d().IsActive(area));
  // A touch that was a drag lets nobody in.
  const std::string clover = "Asset/HomeView/gr_Clover/Area_Character";
  M_Static::bScrollAction = true;
  Find(kClover)->GetComponent<Game_Zoom_Rooms>()->ButtonAction();
  EXPECT_FALSE(Find(clover)->activeSelf());
  EXPECT_EQ(M_Static::NowRoom.get(), Find("Asset/HomeView/gr_Sun/btn_RoomZoom"));
}

// Every room's own door, in the rooms as the scene builds them: shut and held still from the
// first frame; a tap on the room opens it as the characters walk in, with the door sound 0.1 s
// after the tap (0.2 s at the dog room's heavier door), and it shuts again once they are in. The
// Moon room's, its way out, stands open once unlocked (MoonRoomTest follows it). No part of a
// door takes a tap.
TEST_F(HouseNavigation, ARoomTapOpensThatRoomsDoorWithItsSoundAsTheCharactersComeIn) {
  for (const char* f : {"DoorMoonOpen", "DoorCloverOpen", "DoorSunOpen", "DoorLeafOpen",
                        "DoorDiaOpen", "DoorDogOpen", "LadderUnLock", "CryptUnLock"})
    Flag(f);
  // The rooms' first remarks heard before, so that no word bubble comes over the rooms.
  for (names::Speech f : std::initializer_list<names::Speech>{
           "RoomClover", "RoomSun", "RoomLeaf", "RoomDia", "RoomDog", "RoomYane", "RoomCrypt"})
    M_Data::instance->Save_Speak_UnLock(f);
  auto door = [&](const std::string& room) { return RoomButton(room) + "/Door"; };
  auto animator = [&](const std::string& room) {
    return Find(door(room))->GetComponent<nw::Animator>();
  };
  auto leafWidth = [&](const std::string& room) {
    return Find(door(room) + "/Leaf")->transform().localScale().x;
  };
  auto enter = [&](const std::string& room) {
    if (room == "Crypt") {
      // Below the screen until the view is dragged down to it: its button's click, as a tap.
      Find(RoomButton(room))->GetComponent<Game_Zoom_Rooms>()->ButtonAction();
    } else {
      ASSERT_TRUE(d().Tap(RoomButton(room)));
    }
  };
  const struct {
    const char* room;
    double soundAfter;
    const char* from;  // where the characters are before (nullptr: the Moon room, as at start)
  } cases[] = {
      {"Clover", 0.1, nullptr}, {"Sun", 0.1, nullptr}, {"Leaf", 0.1, nullptr},
      {"Dia", 0.1, nullptr},    {"Dog", 0.2, nullptr}, {"Crypt", 0.1, nullptr},
      {"Sun", 0.1, "Clover"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    ResetStatics();
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
    zoom_ = Find(kView)->GetComponent<Game_Zoom>();
    for (const char* room : kDoorRooms) {
      SCOPED_TRACE(room);
      const bool moon = room == std::string("Moon");
      EXPECT_EQ(animator(room)->currentState(), moon ? "Opened" : "Shut");
      if (!moon) {
        EXPECT_FLOAT_EQ(animator(room)->speed, 0);
      }
      EXPECT_NEAR(leafWidth(room), moon ? 0.16f : 1, 1e-4);
    }
    if (c.from) {
      enter(c.from);
      d().Advance(2.5);
      zoom_->Push_ZoomReset();
      d().Advance(0.5);
    }
    const int before = Played("se_door_open");
    enter(c.room);
    EXPECT_EQ(animator(c.room)->currentState(), "Open");
    EXPECT_FLOAT_EQ(animator(c.room)->speed, 1);
    for (const char* room : kDoorRooms) {
      if (room == std::string(c.room) || room == std::string("Moon") ||
          (c.from && room == std::string(c.from)))
        continue;
      EXPECT_FLOAT_EQ(animator(room)->speed, 0) << room;
    }
    d().Advance(c.soundAfter - 0.03);
    EXPECT_EQ(Played("se_door_open"), before);
    d().Advance(0.06);
    EXPECT_EQ(Played("se_door_open"), before + 1);

    // Wide open while they come in ...
    d().Advance(0.7 - c.soundAfter - 0.03);
    EXPECT_LT(leafWidth(c.room), 0.3f);
    EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_" + std::string(c.room) + "/Area_Character"));
    // ... and shut once they are in.
    d().Advance(1.5);
    EXPECT_EQ(animator(c.room)->currentState(), "Shut");
    EXPECT_FLOAT_EQ(leafWidth(c.room), 1);
    EXPECT_EQ(Played("se_door_open"), before + 1);
    // Inside the room a tap on the door (frame, leaf and symbol) is the door's: the way back out.
    // On the house level its button is off with the room's others, and the tap goes through it
    // to the room.
    nw::Vec2 centre;
    ASSERT_TRUE(d().ScreenCenter(Find(door(c.room)), centre));
    auto reached = [&] {
      return nw::FindHandler(d().world().events().Raycast(centre), nw::PointerHandler::Click);
    };
    EXPECT_EQ(reached(), Find(door(c.room)));
    if (c.room == std::string("Crypt")) continue;  // back under the footer on the house level
    zoom_->Push_ZoomReset();
    d().Advance(0.5);
    ASSERT_TRUE(d().ScreenCenter(Find(door(c.room)), centre));
    EXPECT_EQ(reached(), Find(RoomButton(c.room)));
  }
}

TEST_F(HouseNavigation, ATapOnFurnitureOfAnUnzoomedRoomZoomsIntoTheRoomOnly) {
  Find(kMoonDesk)->GetComponent<Game_Zoom_Furniture>()->ButtonAction();
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2);
  EXPECT_EQ(M_Static::NowZoom, "Room");
  EXPECT_TRUE(ButtonOn(kMoonDesk));
}

TEST_F(HouseNavigation, AnotherRoomTakesOverTheButtonsOfTheRoomBefore) {
  ASSERT_TRUE(d().Tap(kMoon));
  ASSERT_TRUE(d().Tap(kMoonDesk));
  d().Advance(0.5);
  // Scripted events may zoom into another room straight from a piece of furniture.
  Find(kClover)->GetComponent<Game_Zoom_Rooms>()->ButtonAction();
  d().Advance(0.5);
  EXPECT_TRUE(ButtonOn(kMoon));
  EXPECT_FALSE(ButtonOn(kMoonDesk));
  EXPECT_FALSE(ButtonOn(kClover));
  EXPECT_TRUE(ButtonOn(kClover + "/btn_ObjZoom_A"));
  EXPECT_EQ(M_Static::NowRoom.get(), Find(kClover));
}

TEST_F(HouseNavigation, ZoomResetHomeReturnsFromFurnitureStraightToTheHouse) {
  ASSERT_TRUE(d().Tap(kMoon));
  ASSERT_TRUE(d().Tap(kMoonDesk));
  d().Advance(0.5);
  M_Static::bScroll = false;
  zoom_->ZoomResetHome(1.5f);
  d().Advance(1.0);
  EXPECT_GT(ViewScale(), 1.01f) << "the way home takes the given time";
  d().Advance(0.6);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  EXPECT_NEAR(ViewPos().x, 0, 1e-3);
  EXPECT_NEAR(ViewPos().y, 0, 1e-3);
  EXPECT_EQ(M_Static::NowZoom, "Room");
  EXPECT_TRUE(M_Static::bScroll);
  EXPECT_TRUE(ButtonOn(kMoon));
  EXPECT_FALSE(ButtonOn(kMoonDesk));
  // A tap on the room now zooms into it again, as from the house.
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2);
}

// Dragging the house view -----------------------------------------------------------------------

class HouseDrag : public HouseNavigation {
 protected:
  // Pixels per world unit of the driver's screen.
  float Ppu() { return d().world().camera().PixelsPerUnit(); }
  nw::Vec2 CentreOf(const std::string& path) {
    nw::Vec2 px;
    EXPECT_TRUE(d().ScreenCenter(Find(path), px));
    return px;
  }
  // Drags the finger up by `units` world units (40 frames), then lets go.
  void DragUp(nw::Vec2 from, float units) { d().Drag(from, {from.x, from.y - units * Ppu()}, 40); }
  // A point just above the bottom edge of an object.
  nw::Vec2 NearBottomOf(const std::string& path) {
    auto corners = Find(path)->transform().GetWorldCorners();
    nw::Vec2 px = d().world().camera().WorldToScreen({corners[0].x + 1, corners[0].y + 0.05f});
    return {CentreOf(path).x, px.y};
  }
  nw::Vec2 ScreenPoint(float fx, float fy) {
    return {fx * static_cast<float>(d().world().camera().width()),
            fy * static_cast<float>(d().world().camera().height())};
  }
  float ViewWorldY() { return Find(kView)->transform().position().y; }
  bool StoryFlag(const std::string& name) { return M_Data::instance->Data_Story_UnLock()[name]; }
  void OpenScroll() {
    Flag("ViewMap");
    Flag("ScrollCrypt");
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
    zoom_ = Find(kView)->GetComponent<Game_Zoom>();
  }
};

TEST_F(HouseDrag, BeforeTheRoofMapTheViewStaysAndADragStillOpensTheRoom) {
  DragUp(ScreenPoint(0.5f, 0.12f), 1.5f);
  EXPECT_FLOAT_EQ(ViewWorldY(), 0);
  DragUp(NearBottomOf(kMoon), 1.2f);
  EXPECT_FALSE(M_Static::bScrollAction);
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2) << "the touch was taken as a tap";
}

TEST_F(HouseDrag, ADragOfMoreThanOneUnitIsNotATapOnTheRoomUnderTheFinger) {
  OpenScroll();
  struct Case {
    float units;
    bool drag;
  };
  for (Case c : {Case{0.8f, false}, Case{1.2f, true}}) {
    SCOPED_TRACE(c.units);
    Flag("ScrollCrypt");
    DragUp(NearBottomOf(kMoon), c.units);
    // The room button's click came with the release, while the touch still counted as a drag.
    EXPECT_EQ(M_Static::bScrollAction, c.drag);
    EXPECT_EQ(StoryFlag("ScrollCrypt"), !c.drag);
    d().Advance(0.5);
    EXPECT_FALSE(M_Static::bScrollAction) << "0.1 s after the release the touch is over";
    EXPECT_FLOAT_EQ(ViewScale(), c.drag ? 1 : 2);
    if (!c.drag) {
      zoom_->Push_ZoomReset();
      d().Advance(0.5);
    }
  }
}

TEST_F(HouseDrag, TheViewStopsAtItsLimitsAndMovesBackAtOnce) {
  OpenScroll();
  // The top of the footer and the bottom of the crypt, in world units.
  auto edge = [&](const std::string& path, bool top) {
    float y = top ? -1e9f : 1e9f;
    for (const nw::Vec3& c : Find(path)->transform().GetWorldCorners())
      y = top ? std::max(y, c.y) : std::min(y, c.y);
    return y;
  };
  const float limit = edge("UI_F/SafeArea/Footer", true) - edge("Asset/HomeView/gr_Crypt", false);
  ASSERT_GT(limit, 1.5f);
  // The view moves exactly with the finger.
  DragUp(ScreenPoint(0.5f, 0.8f), 1);
  EXPECT_NEAR(ViewWorldY(), 1, 0.05f);
  // Up to where the crypt stands on the footer, and not a frame's move past it.
  DragUp(ScreenPoint(0.5f, 0.8f), 4);
  EXPECT_NEAR(ViewWorldY(), limit, 1e-3f);
  EXPECT_NEAR(edge("Asset/HomeView/gr_Crypt", false), edge("UI_F/SafeArea/Footer", true), 1e-3f);
  DragUp(ScreenPoint(0.5f, 0.3f), -1.5f);
  EXPECT_NEAR(ViewWorldY(), limit - 1.5f, 0.05f);
  // And not below the house level.
  DragUp(ScreenPoint(0.5f, 0.1f), -8);
  EXPECT_NEAR(ViewWorldY(), 0, 1e-4f);
}

// A finger on an open popup (here the hint book) drags that, never the house behind it.
TEST_F(HouseDrag, ADragOverAnOpenPopupLeavesTheHouseWhereItIs) {
  Flag("GetHintBook");
  OpenScroll();
  const std::string book = "Pop_Hint/PopMemo";
  ASSERT_TRUE(d().Tap("UI/SafeArea/Header/HintSpot/btn_Hint"));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("Pop_Hint/PopHint/btn_Book"));
  d().Advance(0.5);
  ASSERT_TRUE(d().IsActive(book));
  for (float units : {1.5f, -1.5f}) {
    DragUp(CentreOf(book), units);
    EXPECT_FLOAT_EQ(ViewWorldY(), 0) << units;
    EXPECT_FALSE(M_Static::bScrollAction) << units;
  }
  ASSERT_TRUE(d().Tap(book + "/Close"));
  d().Advance(0.5);
  ASSERT_FALSE(d().IsActive(book));
  // Closed, the same drag moves the house again.
  DragUp(ScreenPoint(0.5f, 0.5f), 1);
  EXPECT_NEAR(ViewWorldY(), 1, 0.05f);
}

TEST_F(HouseDrag, ZoomedInTheViewCannotBeDragged) {
  OpenScroll();
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(0.5);
  const float y = ViewWorldY();
  DragUp(ScreenPoint(0.5f, 0.7f), 1.5f);
  EXPECT_FLOAT_EQ(ViewWorldY(), y);
  EXPECT_FALSE(M_Static::bScrollAction);
}

}  // namespace
