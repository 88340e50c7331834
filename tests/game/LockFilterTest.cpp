// The lock filters over the locked rooms of the Game scene: hidden doors before the start room's
// door opens, the right key, no key and a wrong key, and the door that opens without a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Lock_Filter.h"
#include "game/Game_Zoom.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace {

// The cover and the room's zoom button are siblings under gr_Clover, so a tap aimed at the button
// reaches it only once the cover is out of the way.
const std::string kCloverFilter = "Asset/HomeView/gr_Clover/Lock_Filter";
const std::string kCloverRoom = "Asset/HomeView/gr_Clover/btn_RoomZoom";

// Each test gets its own save folder and driver, but the selected item and the M_Static fields are
// statics that outlive a test, so the fixture resets them by hand.
class LockFilter : public testing::Test {
 protected:
  void SetUp() override {
    // The string "null" stands for no item selected. The statics are put back before the scene
    // loads, so that it never starts on what an earlier test left.
    Game_BagItem::sssSelectItem = "null";
    M_Static::NowRoom.reset();
    M_Static::NowFurniture.reset();
    M_Static::bScrollAction = false;
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
  }
  void TearDown() override {
    // The driver goes first, while its save folder still exists and before the selection is
    // cleared.
    driver_.reset();
    Game_BagItem::sssSelectItem = "null";
  }
  // Saves flags and starts the scene again, as a later session would find them.
  void Reload(std::initializer_list<names::Story> flags) {
    // The flags go into the save before the load, since the fresh scene is to take its doors'
    // state from there. An empty list only loads again.
    for (names::Story f : flags) M_Data::instance->Save_Story_UnLock(f);
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }

  nw::Driver& d() { return *driver_; }
  // A missing path is reported but does not stop the test, and the callers use the result
  // unchecked.
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  bool Story(const std::string& flag) { return M_Data::instance->Data_Story_UnLock()[flag]; }
  // Counts the plays so far, so a test that repeats a tap compares with the count before it.
  // Without a NullAudio the result is -1, which matches none of the expected counts.
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  nw::Transform& Icon() { return Find(kCloverFilter + "/Door/Icon")->transform(); }
  float IconAlpha() {
    return Find(kCloverFilter + "/Door/Icon")->GetComponent<nw::Image>()->color.a;
  }
  // 1 with the whole house in view, 2 once zoomed into a room.
  float ViewScale() { return Find("Asset/HomeView")->transform().localScale().x; }

  // Declared before the driver so that it is destroyed after it.
  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(LockFilter, BeforeTheStartRoomOpensTheLockedRoomsShowOnlyTheirCover) {
  for (const char* room : {"Clover", "Sun", "Leaf", "Dia", "Dog", "Yane"}) {
    const std::string filter = std::string("Asset/HomeView/gr_") + room + "/Lock_Filter";
    EXPECT_TRUE(d().IsActive(filter)) << room;
    EXPECT_FALSE(Find(filter + "/Door")->activeSelf()) << room;
    EXPECT_FALSE(Find(filter + "/Button_Filter")->activeSelf()) << room;
  }
  EXPECT_EQ(d().world().FindByPath("Asset/HomeView/gr_Moon/Lock_Filter"), nullptr)
      << "the start room has no lock";
  // The cover takes the tap: the room behind it does not open.
  ASSERT_TRUE(d().Tap(kCloverRoom));
  // The tap call succeeds whatever object takes it, so only the scale tells whether the room
  // opened. The same wait is enough for the zoom in the right-key test.
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
}

TEST_F(LockFilter, DoorDisplayFadesTheDoorInAndThenTakesTaps) {
  auto* filter = Find(kCloverFilter)->GetComponent<Game_Lock_Filter>();
  filter->DoorDisplay();
  // The checks fall at 1.9, 2.1, 4.9 and 5.2 s after the call: the door is switched on between the
  // first two, still almost clear, and the button between the last two, once the door is opaque.
  d().Advance(1.9);
  EXPECT_FALSE(Find(kCloverFilter + "/Door")->activeSelf());
  d().Advance(0.2);
  EXPECT_TRUE(d().IsActive(kCloverFilter + "/Door"));
  EXPECT_LT(Find(kCloverFilter + "/Door")->GetComponent<nw::Image>()->color.a, 0.1f);
  d().Advance(2.8);
  EXPECT_FALSE(Find(kCloverFilter + "/Button_Filter")->activeSelf());
  d().Advance(0.3);
  EXPECT_FLOAT_EQ(Find(kCloverFilter + "/Door")->GetComponent<nw::Image>()->color.a, 1);
  EXPECT_FLOAT_EQ(Find(kCloverFilter + "/Door/Symbol")->GetComponent<nw::Image>()->color.a, 1);
  EXPECT_TRUE(d().IsActive(kCloverFilter + "/Button_Filter"));
}

TEST_F(LockFilter, WithoutTheRightKeyTheLockWigglesAndStaysShut) {
  Reload({"DoorMoonOpen"});
  ASSERT_TRUE(d().IsActive(kCloverFilter + "/Button_Filter"));
  // Nothing selected and another door's real key must be refused alike.
  for (const char* item : {"null", "Key_Sun"}) {
    SCOPED_TRACE(item);
    Game_BagItem::sssSelectItem = item;
    const int before = Played("se_door_lock");
    ASSERT_TRUE(d().Tap(kCloverFilter + "/Button_Filter"));
    EXPECT_EQ(Played("se_door_lock"), before + 1);
    // Squashed and stretched in turn, back to its shape after four steps of 0.2 s.
    float lo = 1, hi = 1;
    // 48 frames at 60 a second make up the 0.8 s. Every frame is sampled because the extremes lie
    // inside the steps, not at the end.
    for (int frame = 0; frame < 48; ++frame) {
      d().Step();
      lo = std::min(lo, Icon().localScale().x);
      hi = std::max(hi, Icon().localScale().x);
    }
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(Icon().localScale().x, 1, 0.01f);
    EXPECT_NEAR(Icon().localPosition().y, -20, 0.01f);
    EXPECT_FLOAT_EQ(IconAlpha(), 1);
    // About 2.5 s after the tap the lock has sunk 6 units, from -20 to -26, and faded out. The
    // second pass starts from there, so it also shows that a new tap brings the lock back.
    d().Advance(1.7);
    EXPECT_NEAR(Icon().localPosition().y, -26, 0.01f);
    EXPECT_FLOAT_EQ(IconAlpha(), 0);
    EXPECT_FALSE(Story("DoorCloverOpen"));
    EXPECT_TRUE(d().IsActive(kCloverFilter));
  }
  EXPECT_EQ(Played("se_door_unlock"), 0);
}

TEST_F(LockFilter, TheRightKeyOpensTheDoorWhichFadesAwayAndLetsTheRoomBeEntered) {
  M_Data::instance->Save_BagItem(1, "Key_Clover");
  Reload({"DoorMoonOpen"});
  // Selected directly in the static, without tapping the bag slot that holds the key.
  Game_BagItem::sssSelectItem = "Key_Clover";
  ASSERT_TRUE(d().Tap(kCloverFilter + "/Button_Filter"));
  EXPECT_EQ(Played("se_door_unlock"), 1);
  EXPECT_EQ(M_Data::instance->Data_Item_Bag()[1], "null") << "the key is used up";
  EXPECT_TRUE(Story("DoorCloverOpen")) << "saved at the tap, before the fade";
  // The door is seen to open as the cover fades: the lock hops open and drops away, and the
  // door swings in on its left edge.
  auto corners = [&] { return Find(kCloverFilter + "/Door")->transform().GetWorldCorners(); };
  // Taken just after the tap, as the measure for the swing.
  const auto shut = corners();
  d().Advance(0.3);
  EXPECT_GT(IconAlpha(), 0.9f) << "the lock shows as it opens";
  d().Advance(1.2);
  EXPECT_FLOAT_EQ(IconAlpha(), 0) << "and has dropped away";
  // About 1.5 s in, the fade must be under way; the wide bounds leave room for its easing and for
  // frame timing.
  const float half = Find(kCloverFilter)->GetComponent<nw::CanvasGroup>()->alpha;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  d().Advance(1.6);
  EXPECT_FLOAT_EQ(Find(kCloverFilter)->GetComponent<nw::CanvasGroup>()->alpha, 0);
  const auto open = corners();
  EXPECT_NEAR(open[0].x, shut[0].x, 1e-3) << "the hinge side stays";
  // The door's width on screen has shrunk to under a fifth of what it was.
  EXPECT_LT(open[2].x - open[0].x, (shut[2].x - shut[0].x) * 0.2f) << "swung in";
  // At about 3.1 s the cover is already invisible but still active; the next 0.5 s passes the 3.5
  // s mark.
  EXPECT_TRUE(d().IsActive(kCloverFilter)) << "gone only after 3.5 s";
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kCloverFilter));
  ASSERT_TRUE(d().Tap(kCloverRoom));
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2);
  // A later session finds the room open.
  Reload({});
  EXPECT_FALSE(Find(kCloverFilter)->activeSelf());
}

// Each keyed door of the house opens with the key the route gives for it and no other.
TEST_F(LockFilter, EachKeyedDoorOpensWithItsOwnKeyOnly) {
  // Each wrong key is the right one for another row, so a door that took any key would fail. The
  // Dog room's key is Key_Inu, so a key's name cannot be derived from its room.
  const struct {
    const char* room;
    const char* key;
    const char* flag;
    const char* wrongKey;
  } doors[] = {
      {"Clover", "Key_Clover", "DoorCloverOpen", "Key_Sun"},
      {"Sun", "Key_Sun", "DoorSunOpen", "Key_Leaf"},
      {"Leaf", "Key_Leaf", "DoorLeafOpen", "Key_Inu"},
      {"Dia", "Key_Dia", "DoorDiaOpen", "Key_Leaf"},
      {"Dog", "Key_Inu", "DoorDogOpen", "Key_Clover"},
  };
  // One load serves all the rows: the doors opened by earlier rows stay open while the later ones
  // are tried.
  Reload({"DoorMoonOpen"});
  for (const auto& door : doors) {
    SCOPED_TRACE(door.room);
    const std::string filter = std::string("Asset/HomeView/gr_") + door.room + "/Lock_Filter";
    // Both slots are filled anew for each door, as the row before emptied slot 1 and left its
    // wrong key in slot 0.
    M_Data::instance->Save_BagItem(0, door.wrongKey);
    M_Data::instance->Save_BagItem(1, door.key);
    Game_BagItem::sssSelectItem = door.wrongKey;
    ASSERT_TRUE(d().Tap(filter + "/Button_Filter"));
    d().Advance(2);
    EXPECT_FALSE(Story(door.flag));
    // The same door, without a reload, must still accept its key after a refusal.
    Game_BagItem::sssSelectItem = door.key;
    ASSERT_TRUE(d().Tap(filter + "/Button_Filter"));
    EXPECT_TRUE(Story(door.flag));
    EXPECT_EQ(M_Data::instance->Data_Item_Bag()[1], "null") << "the key is used up";
    // Only the key that was used leaves the bag.
    EXPECT_EQ(M_Data::instance->Data_Item_Bag()[0], door.wrongKey);
    // Longer than the 3.5 s the cover takes to go.
    d().Advance(4);
    EXPECT_FALSE(d().IsActive(filter));
  }
}

}  // namespace
