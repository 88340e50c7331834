// The roof room played through by taps only: from a save as the Dog room leaves it (the ladder
// down) up to the roof, the basement found on the floor plan and the dog food fed in the Sun room
// for the card key; then from a save as the basement leaves it (the window key and the treasure
// box's key in the bag) the window, the box, the escape and on through the roof ending, the
// credits and the ending to the title.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "rooms/RoomTestSupport.h"
#include "scenario/EndingWalk.h"
#include "scenario/RoofWalk.h"

namespace {

// The story flags the Dog room adds to the Clover desk's drawer, up to the ladder.
const std::initializer_list<names::Story> kDogFlags = {
    "DoorDogOpen",   "PicSUnLock", "GetInuStoneB", "MoonBoxUnLockB", "GetInuStoneA",
    "GetInuStoneC",  "SetStoneA",  "SetStoneB",    "SetStoneC",      "InuUnLock",
    "DiaryUnlock_B", "GetStick",   "LadderUnLock"};
// ... and those the basement adds, up to the treasure box's key.
const std::initializer_list<names::Story> kCryptFlags = {
    "GetKeyMado",    "GetFood",       "FoodUnLock",     "FoodEat",      "GetCardKey",
    "DoorHeartOpen", "DiaryUnlock_C", "GetMilk",        "MilkUnLock",   "MilkEat",
    "CaseUnLock",    "CryptPicPaper", "CryptBoxUnlock", "GetYaneBoxKey"};

TEST(RoofWalkthrough, FromTheLadderToTheEscape) {
  nwtest::TempSaveDir dir;
  nw::Driver d(walk::WalkOptions(dir.str()));
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  M_Data& data = *M_Data::instance;
  for (const auto& f : nwtest::kFlagsAfterDia) data.Save_Story_UnLock(f);
  for (names::Story f : kDogFlags) data.Save_Story_UnLock(f);
  for (names::Speech room : std::initializer_list<names::Speech>{
           "StoryFirst", "RoomClover", "RoomSun", "RoomLeaf", "RoomDia", "RoomDog"})
    data.Save_Speak_UnLock(room);
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));

  walk::Player p(d, walk::ShotsToEnvDir(d));
  walk::PlayRoofFirstVisit(p);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(p.Bag(), (std::vector<std::string>{"Dog_Food", "PaperOpen", "null", "null", "null"}));
  walk::PlayDogFood(p);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(p.Bag(), (std::vector<std::string>{"Key_Card", "PaperOpen", "null", "null", "null"}));

  // The basement played out: its window key and the box's key in the bag.
  for (names::Story f : kCryptFlags) data.Save_Story_UnLock(f);
  for (int slot = 0; slot < 5; ++slot)
    data.Save_BagItem(slot, slot == 0 ? "Key_Mado" : slot == 1 ? "Key_Takara" : "null");
  nwtest::ResetGameStatics();
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  walk::PlayRoofEscape(p);
  EXPECT_EQ(p.Bag(), (std::vector<std::string>{"null", "null", "null", "null", "null"}));
  if (testing::Test::HasFatalFailure()) return;

  // The roof ending, the credits, the ending and the end picture, back to the title.
  ending::Walk end(d, walk::ShotsToEnvDir(d));
  ASSERT_TRUE(end.FromEscapeToTitle());
  EXPECT_TRUE(p.Story("Ending"));
  EXPECT_TRUE(M_Data::instance->Set_OneEvent()["GameClear"]);
  nwtest::ResetGameStatics();
}

}  // namespace
