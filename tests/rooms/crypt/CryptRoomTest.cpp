// The crypt in the house, from saves as the roof's floor plan leaves it: hidden under the earth
// until the plan has been read, the reveal when the plan closes (and at the next start if the
// game ended before), the outer corner's window key, and the heart door that only
// the card key opens, behind which the inner crypt lies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "rooms/crypt/CryptRoom.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

std::vector<std::string> Without(std::vector<std::string> flags, const std::string& gone) {
  std::erase(flags, gone);
  return flags;
}

class CryptRoom : public nwtest::CryptTest {
 protected:
  bool Blocked() { return Game_Event::instance->go_BlackPanel->activeSelf(); }
  float MaskAlpha() {
    return d().Find(std::string(kCrypt) + "Mask")->GetComponent<nw::Graphic>()->color.a;
  }
};

// Before the floor plan has been read the crypt is earth: its cover takes the taps, and a refresh
// (any close-up closing) reveals nothing.
TEST_F(CryptRoom, StaysHiddenUntilTheFloorPlanHasBeenRead) {
  StartWith(Without(Without(nwtest::kFlagsAfterFloorPlan, "ViewMap"), "ScrollCrypt"));
  Map_Crypt::Reload(d().world());
  d().Advance(5);
  EXPECT_FALSE(Story("CryptUnLock"));
  for (const char* part : {"Earth", "Mask", "Filter"})
    EXPECT_TRUE(Shown(std::string(kCrypt) + part)) << part;
}

// The floor plan read and closed: the view goes back to the house and down to the crypt, input
// is blocked, "CryptUnLock" is saved after 2 s and the darkness fades over 2 s more; then the
// crypt stands above the footer and can be entered. A second refresh plays nothing.
TEST_F(CryptRoom, TheFloorPlanClosingRevealsTheCryptOnce) {
  StartWith(Without(Without(nwtest::kFlagsAfterFloorPlan, "ViewMap"), "ScrollCrypt"));
  data().Save_Story_UnLock("ViewMap");
  data().Save_Story_UnLock("ScrollCrypt");
  Map_Crypt::Reload(d().world());
  d().Advance(0.3);
  Shot("reveal_start");
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(Shown(std::string(kCrypt) + "Filter"));
  d().Advance(1.5);
  EXPECT_FALSE(Story("CryptUnLock"));
  EXPECT_FALSE(Shown(std::string(kCrypt) + "Earth"));
  d().Advance(0.5);
  EXPECT_TRUE(Story("CryptUnLock"));
  EXPECT_EQ(Played("se_correct"), 1);
  EXPECT_GT(MaskAlpha(), 0.3f);
  d().Advance(2.2);
  Shot("reveal_done");
  EXPECT_FALSE(Shown(std::string(kCrypt) + "Mask"));
  EXPECT_FALSE(Blocked());
  EXPECT_GE(Bottom("Asset/HomeView/gr_Crypt"), FooterTop() - 0.05f) << "the crypt is in view";
  Map_Crypt::Reload(d().world());
  d().Advance(3);
  EXPECT_EQ(Played("se_correct"), 1);
  ZoomInto("Crypt");
  Shot("crypt_room");
  EXPECT_EQ(M_Static::NowZoom, "Room");
}

// The game ended after the plan's remark saved "ViewMap" but before the plan closed: the next
// start shows the crypt revealed, quietly, or it would stay dark until the plan is reopened.
TEST_F(CryptRoom, AnUnplayedRevealIsDoneAtTheNextStart) {
  StartWith(nwtest::kFlagsAfterFloorPlan);
  EXPECT_TRUE(Story("CryptUnLock"));
  for (const char* part : {"Earth", "Mask", "Filter"})
    EXPECT_FALSE(Shown(std::string(kCrypt) + part)) << part;
  d().Advance(3);
  EXPECT_EQ(Played("se_correct"), 0);
  EXPECT_FALSE(Game_Event::instance->go_BlackPanel->activeSelf());
}

// Revealed in an earlier run: no earth, filter or darkness at the start, and no jingle.
TEST_F(CryptRoom, ARevealedCryptStartsOpen) {
  StartWith(nwtest::kFlagsInCrypt);
  for (const char* part : {"Earth", "Mask", "Filter"})
    EXPECT_FALSE(Shown(std::string(kCrypt) + part)) << part;
  d().Advance(3);
  EXPECT_EQ(Played("se_correct"), 0);
}

// The corner by the way in gives the roof window's key, once.
TEST_F(CryptRoom, TheCornerGivesTheWindowKey) {
  StartWith(nwtest::kFlagsInCrypt);
  IntoCrypt("btn_ObjZoom_G");
  Shot("corner");
  TapOn(std::string(kRoom) + "btn_ObjZoom_G/Key_Mado");
  TakeItem();
  EXPECT_TRUE(Story("GetKeyMado"));
  EXPECT_EQ(Bag()[0], "Key_Mado");
  EXPECT_FALSE(Shown(std::string(kRoom) + "btn_ObjZoom_G/Key_Mado"));
  StartWith(With({"GetKeyMado"}));
  EXPECT_FALSE(Shown(std::string(kRoom) + "btn_ObjZoom_G/Key_Mado")) << "taken in an earlier run";
}

// The heart door asks for a card whatever else is selected, and the item stays; the card key
// opens it silently, leaves the bag, and the wall before the inner crypt goes.
TEST_F(CryptRoom, OnlyTheCardKeyOpensTheHeartDoor) {
  const struct {
    std::string selected;
    bool opens;
  } cases[] = {{"", false}, {"Key_Mado", false}, {"Key_Card", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected.empty() ? "nothing selected" : c.selected);
    StartWith(nwtest::kFlagsInCrypt, {"Key_Mado", "Key_Card"});
    IntoCrypt("btn_ObjZoom_E");
    EXPECT_TRUE(Shown(std::string(kRoom) + "Inner"));
    if (!c.selected.empty()) Select(c.selected);
    Shot("heart_door_" + c.selected);
    TapOn(std::string(kRoom) + "btn_ObjZoom_E/HeartDoor");
    if (c.opens) {
      d().Advance(1);
      Shot("heart_door_open");
      EXPECT_FALSE(Shown("Word/Word"));
      EXPECT_TRUE(Story("DoorHeartOpen"));
      EXPECT_EQ(Bag()[1], "null");
      EXPECT_FALSE(Shown(std::string(kRoom) + "Inner"));
      EXPECT_FALSE(Shown(std::string(kRoom) + "btn_ObjZoom_E/Closed"));
    } else {
      EXPECT_EQ(Words(), std::vector<std::string>{"この扉はカードが必要みたい"});
      EXPECT_FALSE(Story("DoorHeartOpen"));
      EXPECT_EQ(Bag()[1], "Key_Card");
      EXPECT_TRUE(Shown(std::string(kRoom) + "Inner"));
    }
  }
}

// Until the heart door is open the wall before the inner crypt takes the taps meant for its
// furniture; once open, the furniture zooms as any other.
TEST_F(CryptRoom, TheInnerCryptIsReachedThroughTheHeartDoor) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "door open" : "door shut");
    StartWith(open ? With({"GetCardKey", "DoorHeartOpen"}) : nwtest::kFlagsInCrypt);
    IntoCrypt();
    ASSERT_TRUE(d().Tap(std::string(kRoom) + "btn_ObjZoom_D"));
    d().Advance(0.5);
    EXPECT_EQ(M_Static::NowZoom == "Furniture", open);
  }
}

}  // namespace
