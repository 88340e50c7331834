// An item from the bag tried in the house where nothing takes it: the boy says it is no use
// there. On the game scene: a tap with an item selected on a bare wall of a room or on a zoomed
// furniture's own picture gets the remark; a tap without an item, a drag, a tap that zooms or a
// blocked screen does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_ItemNoUse.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

namespace {

const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
const std::string kDesk = kMoon + "/btn_ObjZoom_A";

class ItemNoUse : public nwtest::GameSceneTest {
 protected:
  // A screen point whose tap lands on this very object (not on anything lying on it).
  nw::Vec2 PointOn(const std::string& path) {
    nw::GameObject* target = d().Find(path);
    const float w = static_cast<float>(d().world().screenWidth());
    const float h = static_cast<float>(d().world().screenHeight());
    for (float y = 0.2f * h; y < 0.8f * h; y += h / 60)
      for (float x = 0.1f * w; x < 0.9f * w; x += w / 40)
        if (d().world().events().Raycast({x, y}) == target) return {x, y};
    ADD_FAILURE() << "no point of " << path << " is free to tap";
    return {0, 0};
  }
  void Select() {
    M_Data::instance->Save_BagItem(0, "Key_Moon");
    Game_Event::instance->BagItemReload();
    ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item"));
    ASSERT_EQ(Game_BagItem::sssSelectItem, "Key_Moon");
  }
  std::vector<std::string> Said() {
    d().Advance(0.1);
    return nwtest::ReadWordsToTheirClose(d());
  }
};

TEST_F(ItemNoUse, AnItemOnAWallOrOnTheZoomedFurnitureItselfIsNoUseThere) {
  const std::vector<std::string> noUse = {Game_ItemNoUse::kNoUse};
  struct Row {
    const char* what;
    std::string furniture;  // empty: the room view
    std::string wall;       // what the finger lands on
  };
  const Row rows[] = {
      {"the room's wall", "", kMoon},
      {"the desk's own picture, zoomed in", kDesk, kDesk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(d().Tap(kMoon));
    d().Advance(1);
    if (!row.furniture.empty()) {
      ASSERT_TRUE(d().Tap(row.furniture));
      d().Advance(0.5);
    }
    const nw::Vec2 at = PointOn(row.wall);
    d().TapAt(at);
    EXPECT_EQ(Said(), std::vector<std::string>{}) << "no item selected: the tap stays silent";
    Select();
    d().TapAt(at);
    EXPECT_EQ(Said(), noUse);
    EXPECT_EQ(Game_BagItem::sssSelectItem, "Key_Moon") << "the item stays selected";
    d().Drag(at, {at.x + 80, at.y + 80});
    EXPECT_EQ(Said(), std::vector<std::string>{}) << "a drag is not a tap";
    Game_Event::instance->BlackPanel(true);
    d().TapAt(at);
    EXPECT_EQ(Said(), std::vector<std::string>{}) << "the screen is blocked";
    Game_Event::instance->BlackPanel(false);
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
    nwtest::ResetGameStatics();
  }
}

// What reacts to a tap answers for itself, item or not: a furniture zooms in, the door speaks.
TEST_F(ItemNoUse, ThingsThatTakeTheTapSayNothingMore) {
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(1);
  Select();
  ASSERT_TRUE(d().Tap(kDesk));
  d().Advance(0.5);
  EXPECT_EQ(M_Static::NowZoom, "Furniture");
  EXPECT_EQ(Said(), std::vector<std::string>{});
  ASSERT_TRUE(d().Tap(kDesk + "/Lock"));
  EXPECT_EQ(Said(), std::vector<std::string>{"取っ手がなくて開けられない"});
}

}  // namespace
