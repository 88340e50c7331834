// The tab on the footer that says the house goes on below once the crypt has been found: at the
// house level the crypt lies under the footer, and a player who never drags the house would never
// find it. The tab shows while the crypt is revealed and out of sight, until the boy has been in
// it; a tap on it brings the crypt up, and it keeps clear of the bag and the footer's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "rooms/crypt/CryptRoom.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

const std::string kCue = "UI_F/SafeArea/Footer/CryptCue/Tab";
const std::string kBack = "UI/SafeArea/Header/btn_ZoomOut";

std::vector<std::string> Without(std::vector<std::string> flags, const std::string& gone) {
  std::erase(flags, gone);
  return flags;
}

// A rectangle on screen, in points.
struct PtRect {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  bool Overlaps(const PtRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

class CryptCue : public nwtest::CryptTest {
 protected:
  // A fresh game on these flags, the boy having been in every room but, unless `visited`, the
  // crypt.
  void StartFor(const std::vector<std::string>& flags, bool visited = false,
                const std::vector<std::string>& bag = {}) {
    data().NewGame();
    for (names::Speech s :
         std::initializer_list<names::Speech>{"RoomDog", "RoomYane", "YaneMap", "StoryFirst"})
      data().Save_Speak_UnLock(s);
    if (visited) data().Save_Speak_UnLock("RoomCrypt");
    Start(flags, bag);
    d().Advance(0.5);
  }
  bool CueShown() { return d().IsActive(kCue); }
  PtRect OnScreen(const std::string& path) {
    const nw::Camera& cam = d().world().camera();
    const float pt = static_cast<float>(d().world().screenWidth()) / 375;
    PtRect r;
    for (const nw::Vec3& c : d().Find(path)->transform().GetWorldCorners()) {
      const nw::Vec2 px = cam.WorldToScreen(c.xy());
      r.left = std::min(r.left, px.x / pt), r.right = std::max(r.right, px.x / pt);
      r.top = std::min(r.top, px.y / pt), r.bottom = std::max(r.bottom, px.y / pt);
    }
    return r;
  }
  bool CryptInView() { return Bottom("Asset/HomeView/gr_Crypt") >= FooterTop() - 0.05f; }
  // The finger down the screen: the view goes back up to the house.
  void DragDownToTheHouse() {
    const float w = static_cast<float>(d().world().camera().width());
    const float h = static_cast<float>(d().world().camera().height());
    for (int i = 0; i < 3; ++i) {
      d().Drag({w * 0.5f, h * 0.2f}, {w * 0.5f, h * 0.6f}, 40);
      d().Advance(0.4);
    }
  }
};

// Shown only once the crypt is revealed and while the boy has not yet been in it.
TEST_F(CryptCue, ShowsFromTheRevealUntilTheCryptIsVisited) {
  struct Row {
    const char* name;
    std::vector<std::string> flags;
    bool visited, shown;
  };
  const Row rows[] = {
      {"before the floor plan",
       Without(Without(nwtest::kFlagsAfterFloorPlan, "ViewMap"), "ScrollCrypt"), false, false},
      {"revealed", nwtest::kFlagsInCrypt, false, true},
      {"visited", nwtest::kFlagsInCrypt, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartFor(row.flags, row.visited);
    Shot(std::string("crypt_cue_") + row.name);
    EXPECT_EQ(CueShown(), row.shown);
  }
}

// A finger-sized tab on the footer's top edge that covers none of the footer's buttons, with the
// bag full.
TEST_F(CryptCue, IsFingerSizedAndClearOfTheFootersButtons) {
  StartFor(nwtest::kFlagsInCrypt, false, {"Key_Card", "Paper", "Milk_A", "Tue", "Dog_Food"});
  ASSERT_TRUE(CueShown());
  const PtRect cue = OnScreen(kCue);
  EXPECT_GE(cue.right - cue.left, 44);
  EXPECT_GE(cue.bottom - cue.top, 44);
  const std::string footer = "UI_F/SafeArea/Footer/";
  std::vector<std::string> buttons = {footer + "btn_Switch"};
  for (int i = 0; i < 5; ++i)
    buttons.push_back(footer + "FooterBer/gr_ItemPanel/Slot_" + std::to_string(i) + "/btn_Item");
  for (const std::string& b : buttons) EXPECT_FALSE(cue.Overlaps(OnScreen(b))) << b;
  // Its bottom edge on the footer's bar: the house's drawing above it, the bag below.
  EXPECT_NEAR(cue.bottom, OnScreen("UI_F/SafeArea/Footer").top + 7, 1);
}

// A tap on the tab brings the crypt up above the footer and the tab goes; the finger bringing the
// house back brings the tab back.
TEST_F(CryptCue, ATapBringsTheCryptUp) {
  StartFor(nwtest::kFlagsInCrypt);
  ASSERT_FALSE(CryptInView());
  const int clicks = Played("se_button");
  TapOn(kCue, 1.2);
  EXPECT_EQ(Played("se_button"), clicks + 1);
  EXPECT_TRUE(CryptInView());
  EXPECT_FALSE(CueShown());
  Shot("crypt_cue_tapped");
  DragDownToTheHouse();
  EXPECT_FALSE(CryptInView());
  EXPECT_TRUE(CueShown());
}

// A drag that begins on the tab is a drag of the house: the view follows the finger and stays
// where the finger left it, and the tab's own tap does not carry the view further.
TEST_F(CryptCue, ADragThatBeginsOnItOnlyDragsTheHouse) {
  StartFor(nwtest::kFlagsInCrypt);
  const PtRect cue = OnScreen(kCue);
  const float pt = static_cast<float>(d().world().screenWidth()) / 375;
  const nw::Vec2 from{(cue.left + cue.right) / 2 * pt, (cue.top + cue.bottom) / 2 * pt};
  const int clicks = Played("se_button");
  d().Drag(from, {from.x, from.y - 60 * pt}, 20);
  d().Advance(0.1);
  const float left = d().Find("Asset/HomeView")->transform().position().y;
  d().Advance(1.2);
  EXPECT_FLOAT_EQ(d().Find("Asset/HomeView")->transform().position().y, left);
  EXPECT_EQ(Played("se_button"), clicks);
  EXPECT_FALSE(CryptInView());
}

// Zoomed into a room the tab is away and comes back on the house; once the boy has walked into
// the crypt it is gone for good.
TEST_F(CryptCue, GoesWhileZoomedAndForGoodOnceTheCryptIsVisited) {
  StartFor(nwtest::kFlagsInCrypt);
  ZoomInto("Moon");
  EXPECT_FALSE(CueShown());
  TapOn(kBack, 0.8);
  EXPECT_TRUE(CueShown());
  // Back on the house, the computer's notice of the diary may speak first.
  nwtest::ReadWordsToTheirClose(d());
  d().Advance(0.5);
  Shot("crypt_cue_back_on_the_house");  // with the hand that teaches the drag
  TapOn(kCue, 1.2);
  ZoomInto("Crypt");
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive("Word/Word"); }, 6)) << "the first remark";
  nwtest::ReadWordsToTheirClose(d());
  d().Advance(0.5);
  TapOn(kBack, 0.8);
  EXPECT_FALSE(CryptInView());
  EXPECT_FALSE(CueShown());
}

// The floor plan closing plays the reveal, which brings the crypt into view itself; the tab waits
// until the house is back.
TEST_F(CryptCue, AfterTheRevealItShowsOnceTheHouseIsBack) {
  StartFor(Without(Without(nwtest::kFlagsAfterFloorPlan, "ViewMap"), "ScrollCrypt"));
  data().Save_Story_UnLock("ViewMap");
  data().Save_Story_UnLock("ScrollCrypt");
  Map_Crypt::Reload(d().world());
  for (int i = 0; i < 10; ++i) {
    d().Advance(0.5);
    EXPECT_FALSE(CueShown()) << "during the reveal, at " << (i + 1) * 0.5 << " s";
  }
  ASSERT_TRUE(Story("CryptUnLock"));
  DragDownToTheHouse();
  EXPECT_TRUE(CueShown());
}

}  // namespace
