// Pictures of the house view at each zoom level, for looking the art over (not a check):
//   NW_SHOT_DIR=/tmp/shots NW_SHOT_FLAGS=DoorMoonOpen,DoorCloverOpen NW_SHOT_ROOMS=Moon,Clover
//     ./build/nookwell_tests --gtest_filter='HouseShots.*'
// (NW_SHOT_SIZE=375x667 for a shorter screen).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"

namespace {

TEST(HouseShots, HouseRoomsAndFurniture) {
  const char* out = std::getenv("NW_SHOT_DIR");
  if (!out || !*out) GTEST_SKIP() << "set NW_SHOT_DIR to write the pictures";
  nwtest::TempSaveDir dir;
  nw::DriverOptions options{.saveDir = dir.str()};
  // NW_SHOT_SIZE=375x667: another screen size, in points.
  if (const char* size = std::getenv("NW_SHOT_SIZE"))
    std::sscanf(size, "%dx%d", &options.width, &options.height);
  nw::Driver d(options);
  auto shot = [&](const std::string& name) {
    d.Advance(0.6);
    EXPECT_TRUE(nw::CaptureScreen(d.world(), d.world().screenWidth(), d.world().screenHeight(),
                                  std::string(out) + "/" + name + ".png"));
  };
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  shot("house");
  const std::string flags = std::getenv("NW_SHOT_FLAGS") ? std::getenv("NW_SHOT_FLAGS") : "";
  for (size_t at = 0; at < flags.size();) {
    size_t comma = flags.find(',', at);
    if (comma == std::string::npos) comma = flags.size();
    M_Data::instance->Save_Story_UnLock(flags.substr(at, comma - at));
    at = comma + 1;
  }
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  shot("house_flags");
  // NW_SHOT_ROOMS: rooms to zoom into ("Moon,Dia"), NW_SHOT_FURNITURE: the letter of the
  // furniture to zoom into in each.
  const std::string rooms = std::getenv("NW_SHOT_ROOMS") ? std::getenv("NW_SHOT_ROOMS") : "Moon";
  const std::string furniture =
      std::getenv("NW_SHOT_FURNITURE") ? std::getenv("NW_SHOT_FURNITURE") : "A";
  for (size_t at = 0; at < rooms.size();) {
    size_t comma = rooms.find(',', at);
    if (comma == std::string::npos) comma = rooms.size();
    const std::string room = rooms.substr(at, comma - at);
    at = comma + 1;
    const std::string button = "Asset/HomeView/gr_" + room + "/btn_RoomZoom";
    ASSERT_TRUE(d.Tap(button));
    shot("room_" + room);
    ASSERT_TRUE(d.Tap(button + "/btn_ObjZoom_" + furniture));
    shot("furniture_" + room + "_" + furniture);
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  }
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
}

}  // namespace
