// The treasure hunt's navigation (ZoomOut, Room_Zoom, Room_Door, TapScroll) on a small fixture
// scene: one zoom level, the zoom switch, and dragging.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/ZoomOut.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace {

// Drives a loaded scene with simulated taps, drags and advancing time, then checks scale, button
// states and the shared M_Static flags. A fresh driver and save directory serve each test, but the
// flags are global and outlive both, so the fixture clears them around every test. Tests tap first
// and then advance time, because zooms run over time and end values can be compared only once the
// movement is over.
const std::string kView = "Asset/HomeView";
const std::string kRoomA = "Asset/HomeView/gr_A/btn_Room";
const std::string kRoomB = "Asset/HomeView/gr_B/btn_Room";

// The zoom switch survives a scene load, so this has to run before LoadScene for a test to start
// with the label at OFF.
void ResetStatics() {
  M_Static::bZoomSwitchTreasure = false;
  M_Static::bTreasureScroll = false;
  M_Static::bTreasureScrollAction = false;
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
}

class TreasureNavigation : public testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{
        .saveDir = dir_.str(), .contentDir = std::string(NW_SOURCE_DIR) + "/tests/fixtures/house"});
    // A failed load ends SetUp here; gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(driver_->LoadScene("TreasureNav"));
    // The hunt's counter has run: the view may be dragged.
    M_Static::bTreasureScroll = true;
  }
  // The driver goes first, so anything the scene writes to the statics while closing is wiped
  // before the next test.
  void TearDown() override {
    driver_.reset();
    ResetStatics();
  }
  nw::Driver& d() { return *driver_; }
  // A wrong path is reported but does not stop the test, and the helpers below dereference the
  // result, so the path must exist.
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  bool ButtonOn(const std::string& path) { return Game_Zoom::ButtonOn(Find(path)); }
  float ViewScale() { return Find(kView)->transform().localScale().x; }
  float BackY() { return Find("UI/btn_ZoomOut")->transform().anchoredPosition().y; }
  std::string Label() { return d().TextOf("UI/btn_Zoom/txt_Zoom"); }

  // Declared before driver_ so that it is destroyed after it: the save directory outlasts the
  // driver using it.
  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(TreasureNavigation, ARoomZoomsToOnePointSevenAndTheBackButtonReturnsToTheHouse) {
  EXPECT_EQ(Label(), "OFF");
  ASSERT_TRUE(d().Tap(kRoomA));
  // The exact comparison below holds only if the whole zoom fits into these 0.4 s.
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(ViewScale(), 1.7f);
  EXPECT_NEAR(BackY(), -20, 1e-3);
  EXPECT_TRUE(ButtonOn("UI/btn_ZoomOut"));
  EXPECT_FALSE(d().IsActive("UI/btn_Zoom")) << "the switch makes way for the back button";
  EXPECT_FALSE(M_Static::bTreasureScroll);
  // A room's own button and those of its contents swap: one is on while the other is off.
  EXPECT_FALSE(ButtonOn(kRoomA));
  EXPECT_TRUE(ButtonOn(kRoomA + "/Box"));
  EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_A/Area")) << "Vizuda came in through the door";

  ASSERT_TRUE(d().Tap("UI/btn_ZoomOut"));
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  EXPECT_NEAR(BackY(), -150, 1e-3);
  EXPECT_FALSE(ButtonOn("UI/btn_ZoomOut"));
  EXPECT_TRUE(d().IsActive("UI/btn_Zoom"));
  EXPECT_TRUE(M_Static::bTreasureScroll);
  EXPECT_TRUE(ButtonOn(kRoomA));
  EXPECT_FALSE(ButtonOn(kRoomA + "/Box"));
}

TEST_F(TreasureNavigation, WithTheSwitchOnARoomTapWakesItsContentsWithoutAnyZoom) {
  ASSERT_TRUE(d().Tap("UI/btn_Zoom"));
  EXPECT_TRUE(M_Static::bZoomSwitchTreasure);
  EXPECT_EQ(Label(), "ON");
  ASSERT_TRUE(d().Tap(kRoomA));
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  EXPECT_TRUE(ButtonOn(kRoomA + "/Box"));
  EXPECT_FALSE(ButtonOn(kRoomA));
  EXPECT_TRUE(d().IsActive("UI/btn_Zoom"));
  EXPECT_TRUE(M_Static::bTreasureScroll) << "the view can still be dragged";
  // The next room takes over.
  ASSERT_TRUE(d().Tap(kRoomB));
  d().Advance(0.4);
  EXPECT_TRUE(ButtonOn(kRoomA));
  EXPECT_FALSE(ButtonOn(kRoomA + "/Box"));
  EXPECT_TRUE(ButtonOn(kRoomB + "/Box"));
  // Switched off again, the label says so and rooms zoom as before.
  ASSERT_TRUE(d().Tap("UI/btn_Zoom"));
  EXPECT_EQ(Label(), "OFF");
  // Room A can be tapped here because room B's turn switched A's button on again.
  ASSERT_TRUE(d().Tap(kRoomA));
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(ViewScale(), 1.7f);
}

TEST_F(TreasureNavigation, TheSwitchKeepsItsStateWhenTheSceneIsLoadedAgain) {
  ASSERT_TRUE(d().Tap("UI/btn_Zoom"));
  // The label belongs to the new scene, so ON can only come from the static flag.
  ASSERT_TRUE(d().LoadScene("TreasureNav"));
  EXPECT_EQ(Label(), "ON");
  EXPECT_FALSE(M_Static::NowRoom) << "a new zoom controller forgets the old scene's room";
}

TEST_F(TreasureNavigation, ResetToTheHouseTakesTheGivenTime) {
  ASSERT_TRUE(d().Tap(kRoomA));
  d().Advance(0.4);
  Find(kView)->GetComponent<ZoomOut>()->ZoomResetHome(1.0f);
  // Halfway through the 1 s reset the scale must still be above 1; the next 0.6 s bring the total
  // to 1.1 s, past its end.
  d().Advance(0.5);
  EXPECT_GT(ViewScale(), 1.01f);
  d().Advance(0.6);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  EXPECT_TRUE(M_Static::bTreasureScroll);
  EXPECT_TRUE(ButtonOn(kRoomA));
}

TEST_F(TreasureNavigation, ADragClearsScrollCryptAndIsNotATapWithinItsOwnLimits) {
  // Set beforehand so that the drag has a flag to clear.
  M_Data::instance->Save_Story_UnLock("ScrollCrypt");
  // Pixels per world unit, with ten units to the screen height: 1920 pixels give 192, and a drag
  // of 1.2 units covers about 230.
  const float ppu = static_cast<float>(d().world().camera().height()) / 10.0f;
  nw::Vec2 a;
  ASSERT_TRUE(d().ScreenCenter(Find(kRoomA), a));
  a.y += 0.6f * ppu;  // near the room's lower edge, so the finger stays on it
  // Screen y grows downwards, so the finger moves up, from 0.6 units below the room's centre to
  // 0.6 above it.
  d().Drag(a, {a.x, a.y - 1.2f * ppu}, 40);
  EXPECT_TRUE(M_Static::bTreasureScrollAction);
  EXPECT_FALSE(M_Data::instance->Data_Story_UnLock()["ScrollCrypt"]);
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(ViewScale(), 1) << "the drag did not open the room";
  EXPECT_FALSE(M_Static::bTreasureScrollAction);
  // Up to y 3, down to y -2.
  const nw::Vec2 mid{a.x, static_cast<float>(d().world().camera().height()) * 0.8f};
  // The finger rises from 0.8 to 0.35 of the height; the view may pass its limit of 3, but by less
  // than 0.15.
  d().Drag(mid, {mid.x, mid.y - 4.5f * ppu}, 45);
  EXPECT_GE(Find(kView)->transform().position().y, 2.99f);
  EXPECT_LT(Find(kView)->transform().position().y, 3.15f);
  const nw::Vec2 top{a.x, static_cast<float>(d().world().camera().height()) * 0.1f};
  // Seven units down from about 3 would reach -4, so the lower limit has to stop the view.
  d().Drag(top, {top.x, top.y + 7 * ppu}, 70);
  EXPECT_LE(Find(kView)->transform().position().y, -1.99f);
  EXPECT_GT(Find(kView)->transform().position().y, -2.15f);
}

}  // namespace
