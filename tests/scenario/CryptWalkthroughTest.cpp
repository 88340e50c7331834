// The crypt played through by taps and drags only, on a phone of 375x667 points, from a save as
// the roof's floor plan leaves it (the unfolded paper in the bag) and the plan just closed: to
// the treasure key from the number box, with the window key still in the bag for the roof.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "rooms/crypt/CryptRoom.h"
#include "rooms/crypt/CryptTestSupport.h"
#include "scenario/CryptWalk.h"

namespace {

TEST(CryptWalkthrough, FromTheFloorPlanToTheTreasureKey) {
  nwtest::TempSaveDir dir;
  nw::Driver d(nw::DriverOptions{.saveDir = dir.str(), .width = 375, .height = 667});
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  for (const auto& f : nwtest::kFlagsAfterFloorPlan)
    if (f != "ViewMap" && f != "ScrollCrypt") M_Data::instance->Save_Story_UnLock(f);
  for (names::Speech s : std::initializer_list<names::Speech>{
           "StoryFirst", "RoomClover", "RoomSun", "RoomLeaf", "RoomDia", "RoomDog", "RoomYane",
           "YaneMap", "DiaryReedA", "DiaryReedB"})
    M_Data::instance->Save_Speak_UnLock(s);
  M_Data::instance->Save_BagItem(0, "PaperOpen");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  // The floor plan's second remark, then its close-up closing, as the roof room plays them.
  M_Data::instance->Save_Story_UnLock("ViewMap");
  M_Data::instance->Save_Story_UnLock("ScrollCrypt");
  Map_Crypt::Reload(d.world());

  // NW_SHOT_DIR set: the screen at each step is written there, to look at.
  walk::Player p(d, [&](const std::string& name) {
    const char* out = std::getenv("NW_SHOT_DIR");
    if (out && *out)
      nw::CaptureScreen(d.world(), d.world().screenWidth(), d.world().screenHeight(),
                        std::string(out) + "/" + name + ".png");
  });
  walk::PlayCrypt(p);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(p.Story("GetYaneBoxKey"));
  EXPECT_TRUE(p.Has("Key_Takara"));
  EXPECT_TRUE(p.Has("Key_Mado"));
  EXPECT_FALSE(p.Has("PaperOpen"));
  nwtest::ResetGameStatics();
}

}  // namespace
