// The Dog room played through by taps only, from a save as the Clover desk's drawer leaves it
// (the Dog key in the bag), to the ladder pulled down.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "rooms/RoomTestSupport.h"
#include "scenario/DogWalk.h"

namespace {

TEST(DogWalkthrough, FromTheDogDoorToTheLadder) {
  nwtest::TempSaveDir dir;
  nw::Driver d(walk::WalkOptions(dir.str()));
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  for (const auto& f : nwtest::kFlagsAfterDia) M_Data::instance->Save_Story_UnLock(f);
  for (names::Speech room : std::initializer_list<names::Speech>{"StoryFirst", "RoomClover",
                                                                 "RoomSun", "RoomLeaf", "RoomDia"})
    M_Data::instance->Save_Speak_UnLock(room);
  M_Data::instance->Save_BagItem(0, "Key_Inu");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));

  walk::Player p(d, walk::ShotsToEnvDir(d));
  walk::PlayDogStretch(p);
  EXPECT_TRUE(p.Story("LadderUnLock"));
  nwtest::ResetGameStatics();
}

}  // namespace
