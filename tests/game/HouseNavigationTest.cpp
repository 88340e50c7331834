// The house view of the Game scene: zooming into rooms and furniture and back, played through the
// headless driver on the real scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Furniture.h"
#include "game/Game_Zoom_Rooms.h"
#include "platform/Driver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TempSaveDir.h"

namespace {

const std::string kView = "Asset/HomeView";
const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
const std::string kMoonDesk = kMoon + "/btn_ObjZoom_A";
const std::string kClover = "Asset/HomeView/gr_Clover/btn_RoomZoom";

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
    ASSERT_TRUE(driver_->LoadScene("Game"));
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

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  Game_Zoom* zoom_ = nullptr;
};

TEST_F(HouseNavigation, TheSceneOpensOnTheHouseWithOnlyTheRoomButtonsOn) {
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  for (const char* room : {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog", "Yane", "Crypt"}) {
    const std::string button = std::string("Asset/HomeView/gr_") + room + "/btn_RoomZoom";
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

}  // namespace
