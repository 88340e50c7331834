// The Dog room played through by taps only, from a save as the Clover desk's drawer leaves it
// (the Dog key in the bag), to the ladder pulled down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "rooms/RoomTestSupport.h"
#include "scenario/DogWalk.h"

namespace {

TEST(DogWalkthrough, FromTheDogDoorToTheLadder) {
  nwtest::TempSaveDir dir;
  nw::DriverOptions options{.saveDir = dir.str()};
  if (const char* size = std::getenv("NW_SHOT_SIZE"))
    std::sscanf(size, "%dx%d", &options.width, &options.height);
  nw::Driver d(options);
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  for (const auto& f : nwtest::kFlagsAfterDia) M_Data::instance->Save_Story_UnLock(f);
  for (names::Speech room : std::initializer_list<names::Speech>{"StoryFirst", "RoomClover",
                                                                 "RoomSun", "RoomLeaf", "RoomDia"})
    M_Data::instance->Save_Speak_UnLock(room);
  M_Data::instance->Save_BagItem(0, "Key_Inu");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));

  // NW_SHOT_DIR set: the screen at each step is written there, to look at.
  walk::Player p(d, [&](const std::string& name) {
    const char* out = std::getenv("NW_SHOT_DIR");
    if (out && *out)
      nw::CaptureScreen(d.world(), 2 * options.width, 2 * options.height,
                        std::string(out) + "/" + name + ".png");
  });
  walk::PlayDogStretch(p);
  EXPECT_TRUE(p.Story("LadderUnLock"));
  nwtest::ResetGameStatics();
}

}  // namespace
