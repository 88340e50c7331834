// The Leaf and Dia rooms played through by taps only, from a save as the Sun room leaves it (the
// Leaf key in the bag): to the bath panel set behind the Dia window's glass, and back in the
// Clover room the desk drawer's twelve switches and the Dog key.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "rooms/RoomTestSupport.h"
#include "scenario/LeafDiaWalk.h"

namespace {

TEST(LeafDiaWalkthrough, FromTheLeafDoorToTheDogKey) {
  nwtest::TempSaveDir dir;
  nw::Driver d(walk::WalkOptions(dir.str()));
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  for (const auto& f : nwtest::kFlagsAfterSun) M_Data::instance->Save_Story_UnLock(f);
  for (names::Speech room : std::initializer_list<names::Speech>{"RoomClover", "RoomSun"})
    M_Data::instance->Save_Speak_UnLock(room);
  M_Data::instance->Save_Speak_UnLock("StoryFirst");
  M_Data::instance->Save_BagItem(0, "Key_Leaf");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));

  walk::Player p(d, walk::ShotsToEnvDir(d));
  walk::PlayLeafRoom(p);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(p.Has("Key_Dia"));
  EXPECT_TRUE(p.Has("Bulb"));
  walk::PlayDiaRoom(p);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(p.Story("SetPanel"));
  EXPECT_FALSE(p.Has("Furo_block"));
  walk::PlayCloverSwitches(p);
  EXPECT_TRUE(p.Has("Key_Inu"));
  nwtest::ResetGameStatics();
}

}  // namespace
