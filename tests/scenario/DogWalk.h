// The Dog room played as a player plays it, only by taps on the screen: from the house with the
// Dog key in the bag (as the Clover desk's drawer leaves it) through the three purple stones (the
// Sun room's small picture, the Moon box's second sequence, the hint book's cover), Tensuke let
// out of his cage, the stick from the cage, the ladder pulled down to the roof room, and the new
// diary entry that Tensuke's freedom brings to the Clover computer.
// Each piece is skipped when the save shows it done, so a game started again after a kill
// plays on from where it was (tests/scenario/GameKillTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/LeafDiaWalk.h"

namespace walk {

inline const std::string kDog = "Asset/HomeView/gr_Dog/btn_RoomZoom";

// The Dog door, the first look at Tensuke in his cage, the grey picture over it and the sunrise.
inline void PlayDogDoor(Player& p) {
  const bool firstLook = !p.Speak("RoomDog");
  OpenRoomDoor(p, "Dog", "Key_Inu", "DoorDogOpen");
  if (testing::Test::HasFatalFailure() || !firstLook) return;
  p.Shot("70_dog_room");

  // The cage is locked; the stick at its back is out of reach.
  p.TapWhenReady(kDog + "/btn_ObjZoom_A");
  p.Shot("71_dog_cage");
  p.TapWhenReady(kDog + "/btn_ObjZoom_A/Tue");
  EXPECT_EQ(p.ReadWords(),
            std::vector<std::string>{"カギが掛かってて開かない…\n奥に杖があるけど届かない"});
  p.TapWhenReady(kDog + "/btn_ObjZoom_A/LockKey");
  p.Shot("72_dog_lock_empty");
  p.CloseCloseUp();
  // The grey picture: five crosses, a light-blue square beside each white centre, its chevron
  // pointing the petal's way.
  p.EnterFurniture(kDog, kDog + "/btn_ObjZoom_D");
  p.TapWhenReady(kDog + "/btn_ObjZoom_D/Picture");
  p.Shot("73_dog_grey_picture");
  p.CloseCloseUp();
  // The sunrise: three marks lit, star, cloud, flower.
  p.EnterFurniture(kDog, kDog + "/btn_ObjZoom_F");
  p.TapWhenReady(kDog + "/btn_ObjZoom_F/Picture");
  p.Shot("74_dog_sunrise");
  p.CloseCloseUp();
  p.ToHouse();
}

// Stone B behind the Sun room's small picture: the petals as the grey picture shows them.
inline void PlaySunSmallPicture(Player& p) {
  if (!p.Todo("GetInuStoneB")) return;
  p.EnterFurniture(kSun, kSun + "/btn_ObjZoom_C");
  p.TapWhenReady(kSun + "/btn_ObjZoom_C/Picture");
  const std::string pic = std::string(Player::kLook) + "/Sun_Pic_S/Wall/";
  if (p.Todo("PicSUnLock")) {
    for (const char* petal : {"Petal_Up", "Petal_Left", "Petal_Right", "Petal_Left", "Petal_Right"})
      p.TapWhenReady(pic + "Frame/" + petal);
    EXPECT_TRUE(p.Story("PicSUnLock"));
    p.d().Advance(1.2);
  }
  p.TapWhenReady(pic + "Hollow/Stone");
  p.TakeTheItem("Kakera_B", "GetInuStoneB");
  p.CloseCloseUp();
  p.ToHouse();
}

// Stone A from the Moon box's side compartment: star, cloud, flower (3-4-2).
inline void PlayMoonBoxSecond(Player& p) {
  if (!p.Todo("GetInuStoneA")) return;
  p.EnterFurniture(kMoon, kMoon + "/btn_ObjZoom_B");
  p.TapWhenReady(kMoon + "/btn_ObjZoom_B/Box");
  if (p.Todo("MoonBoxUnLockB")) {
    const std::string box = std::string(Player::kLook) + "/Moon_Box/Open/";
    for (int b : {3, 4, 2}) p.TapWhenReady(box + "btn_" + std::to_string(b));
    EXPECT_TRUE(p.Story("MoonBoxUnLockB"));
    p.d().Advance(0.3);
    p.Shot("75_moon_box_side");
  }
  p.TakeTheItem("Kakera_A", "GetInuStoneA");
  p.CloseCloseUp();
  p.ToHouse();
}

// Stone C, set in the cover of the hint book: the hint button opens it.
inline void PlayHintBookStone(Player& p) {
  if (!p.Todo("GetInuStoneC")) return;
  p.TapWhenReady("UI/SafeArea/Header/HintSpot/btn_Hint");
  p.d().Advance(0.5);
  p.Shot("76_hint_book_stone");
  p.TapWhenReady("Pop_Hint/PopHint/Book/Stone");
  p.TakeTheItem("Kakera_C", "GetInuStoneC");
  EXPECT_FALSE(p.d().IsActive("UI/SafeArea/Header/HintSpot/btn_Hint/StoneA"));
  EXPECT_TRUE(p.d().IsActive("UI/SafeArea/Header/HintSpot/btn_Hint/StoneB"));
  p.TapWhenReady("Pop_Hint/PopHint/Close");
  p.d().Advance(0.5);
}

// The three stones in the lock, the cage opening, Tensuke out; the stick; the ladder.
inline void PlayDogCageAndLadder(Player& p) {
  const std::string cage = kDog + "/btn_ObjZoom_A";
  if (p.Todo("InuUnLock")) {
    p.EnterFurniture(kDog, cage);
    // A game started again with every stone already set opens the cage at this look.
    if (p.Has("Kakera_A") || p.Has("Kakera_B") || p.Has("Kakera_C")) {
      p.TapWhenReady(cage + "/LockKey");
      const std::string lock = std::string(Player::kLook) + "/Dog_Lock/Bars/Lock/";
      for (const auto& [stone, socket] :
           {std::pair{"Kakera_C", "Socket_B"}, {"Kakera_A", "Socket_A"}, {"Kakera_B", "Socket_C"}})
        if (p.Has(stone)) {
          p.SelectInBag(stone);
          p.TapWhenReady(lock + socket);
        }
      EXPECT_TRUE(p.Story("SetStoneA") && p.Story("SetStoneB") && p.Story("SetStoneC"));
      p.d().Advance(1.2);
      p.Shot("77_dog_lock_dropped");
      EXPECT_FALSE(p.Story("InuUnLock")) << "the cage opens when the close-up closes";
      p.CloseCloseUp();
      p.d().Advance(0.6);
      p.Shot("78_dog_cage_opening");
    }
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("InuUnLock"); }, 5));
    p.d().Advance(3.6);
    p.Shot("79_dog_tensuke_out");
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 6));
    EXPECT_TRUE(p.Story("DiaryUnlock_B"));
    p.d().Advance(1);
    p.Shot("80_dog_three_together");
  }

  p.PickUp("GetStick", kDog, cage, "Tue", "Tue", "81_dog_cage_open");

  if (p.Todo("LadderUnLock")) {
    p.EnterFurniture(kDog, kDog + "/btn_ObjZoom_E");
    p.TapWhenReady(kDog + "/btn_ObjZoom_E/Ladder");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"上がれそうだけど、\n手が届かないかな..."});
    p.SelectInBag("Tue");
    p.TapWhenReady(kDog + "/btn_ObjZoom_E/Ladder");
    p.d().Advance(1.5);
    p.Shot("82_dog_stick");
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("LadderUnLock"); }, 4));
    EXPECT_FALSE(p.Has("Tue"));
    p.d().Advance(4);
    p.Shot("83_dog_roof_view");
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 8));
    p.d().Advance(1);
    p.Shot("84_dog_ladder_down");
    p.Back();
    // Tensuke's freedom brings a new entry to the Clover computer's diary.
    if (p.startedAgain)
      p.ReadWords(3);
    else
      EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"* パソコンに通知がきました *"});
    p.d().Advance(1);
    p.Shot("85_house_roof_open");
  }
}

// The diary's new entry B on the Clover computer; reading it stops the notice.
inline void PlayDiaryB(Player& p) {
  if (p.Speak("DiaryReedB")) return;
  const std::string clover = "Asset/HomeView/gr_Clover/btn_RoomZoom";
  const std::string info = clover + "/btn_ObjZoom_A/Info/oZero_Info";
  p.ToHouse();
  p.ReadWords(1.5);  // a game started again may tell of the entry once more
  EXPECT_TRUE(p.d().IsActive(info));
  p.EnterFurniture(clover, clover + "/btn_ObjZoom_A");
  p.TapWhenReady(clover + "/btn_ObjZoom_A/PC_Desktop");
  const std::string desktop = std::string(Player::kLook) + "/Clover_PC/Screen/Desktop/";
  EXPECT_TRUE(p.d().IsActive(desktop + "DiaryB/Batch"));
  p.TapWhenReady(desktop + "DiaryB");
  EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"新しく日記が増えてる？"});
  EXPECT_TRUE(M_Data::SpeakFlag("DiaryReedB"));
  p.Shot("86_diary_b");
  p.TapWhenReady("Pop/Pop_diary/Close");
  p.CloseCloseUp();
  p.ToHouse();
  EXPECT_FALSE(p.d().IsActive(info));
}

// The whole Dog stretch, from the house level with the Dog key.
inline void PlayDogStretch(Player& p) {
  PlayDogDoor(p);
  if (testing::Test::HasFatalFailure()) return;
  PlaySunSmallPicture(p);
  if (testing::Test::HasFatalFailure()) return;
  PlayMoonBoxSecond(p);
  if (testing::Test::HasFatalFailure()) return;
  PlayHintBookStone(p);
  if (testing::Test::HasFatalFailure()) return;
  PlayDogCageAndLadder(p);
  if (testing::Test::HasFatalFailure()) return;
  PlayDiaryB(p);
}

}  // namespace walk
