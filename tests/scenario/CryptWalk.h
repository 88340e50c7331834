// The crypt played as a player plays it, only by taps and drags on the screen: from the roof's
// floor plan read and closed (the crypt's reveal under way or done) and the card key in the bag
// (the roof's dog food fed in the Sun room), to the treasure key from the number box. On the
// way: the window key by the crypt's way in, the heart door, the milk poured in the Sun room's
// food case, the empty bottle looked at (its print and the far side's, seen through the glass,
// read KWDU), the glass case, the three lights' colour cycles, the unfolded paper laid on the
// picture, and the number box (8-0-7). The roof's walk goes on from here with the window key and
// the treasure key: the window and the treasure box.
// Each piece is skipped when the save shows it done, so a game started again after a kill
// plays on from where it was (tests/scenario/GameKillTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/M_Static.h"
#include "rooms/crypt/CryptTestSupport.h"
#include "scenario/DogWalk.h"

namespace walk {

inline const std::string kCryptGroup = "Asset/HomeView/gr_Crypt";
inline const std::string kCrypt = kCryptGroup + "/btn_RoomZoom";

inline void DragToCrypt(Player& p) {
  nwtest::DragUpToCrypt(p.d());
}

// Into the crypt from wherever the view is: down to it from the house level when the view is
// elsewhere, out of a piece of its furniture when it is there.
inline void EnterCrypt(Player& p) {
  nw::GameObject* now = M_Static::NowRoom.get();
  if (now && now == p.d().Find(kCrypt) && p.BackShown()) {
    if (M_Static::NowZoom == "Furniture") p.Back();
    return;
  }
  p.ToHouse();
  DragToCrypt(p);
  if (testing::Test::HasFatalFailure()) return;
  p.TapWhenReady(kCrypt);
}

// Into a piece of the crypt's furniture, the same way.
inline void IntoCryptFurniture(Player& p, const std::string& furniture) {
  nw::GameObject* now = M_Static::NowFurniture.get();
  if (M_Static::NowZoom == "Furniture" && now && now == p.d().Find(kCrypt + "/" + furniture) &&
      p.BackShown())
    return;
  EnterCrypt(p);
  if (testing::Test::HasFatalFailure()) return;
  p.TapWhenReady(kCrypt + "/" + furniture);
}

// The milk poured into the Sun room's food case, the close-up closed, and the dogs' drinking
// scene played to its end.
inline void PourTheMilk(Player& p) {
  if (p.Todo("MilkUnLock")) {
    p.UseInCloseUp(kSun, kSun + "/btn_ObjZoom_E", "Case", "Milk_A", "Sun_FoodCase/Case");
    EXPECT_TRUE(p.Story("MilkUnLock"));
    p.CloseCloseUp();
  }
  ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("MilkEat"); }, 30));
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 5));
}

inline void PlayCrypt(Player& p, bool noticeWords = true) {
  if (!p.Todo("GetYaneBoxKey")) return;
  // The reveal (if it is still playing): the view comes down to the crypt, its darkness fades.
  ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("CryptUnLock"); }, 5));
  p.Shot("90_crypt_reveal");
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive(kCryptGroup + "/Mask"); }, 5));
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 5));
  const bool firstLook = !p.Speak("RoomCrypt");
  EnterCrypt(p);
  if (testing::Test::HasFatalFailure()) return;
  if (firstLook) {
    EXPECT_FALSE(p.ReadWords(8).empty()) << "the boy's first remark in the crypt";
    p.d().Advance(1);
    p.Shot("91_crypt_room");
  }

  // By the way in: the roof window's key on its hook.
  if (p.Todo("GetKeyMado")) {
    IntoCryptFurniture(p, "btn_ObjZoom_G");
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_G/Key_Mado");
    p.TakeTheItem("Key_Mado");
  }

  // The heart door wants a card; the card key from the food case opens it, and behind it lies
  // the inner crypt.
  if (p.Todo("DoorHeartOpen")) {
    IntoCryptFurniture(p, "btn_ObjZoom_E");
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_E/HeartDoor");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"この扉はカードが必要みたい"});
    p.Shot("92_crypt_heart_door");
    p.SelectInBag("Key_Card");
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_E/HeartDoor");
    EXPECT_TRUE(p.Story("DoorHeartOpen"));
    EXPECT_FALSE(p.Has("Key_Card"));
    p.d().Advance(1);
    p.Back();
    p.Shot("93_crypt_inner");
    // Back at the house, the Clover computer has a new diary entry (C). Its words come once a
    // run: a run that already told of entry B only shows the icon again (a game started again
    // after a kill may tell it, which is read away).
    p.ToHouse();
    if (noticeWords) {
      EXPECT_EQ(p.ReadWords(3), std::vector<std::string>{"* パソコンに通知がきました *"});
    } else {
      p.ReadWords(1);
      EXPECT_TRUE(p.d().RunUntil(
          [&] {
            return p.d().IsActive(
                "Asset/HomeView/gr_Clover/btn_RoomZoom/btn_ObjZoom_A/Info/oZero_Info");
          },
          3));
    }
  }

  // The milk in the cold cupboard; the print on the bottle goes on round its far side.
  if (p.Todo("GetMilk")) {
    IntoCryptFurniture(p, "btn_ObjZoom_F");
    if (testing::Test::HasFatalFailure()) return;
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_F/Cupboard");
    p.Shot("94_crypt_milk");
    p.TapWhenReady(std::string(Player::kLook) + "/Crypt_Milk/Bottle/Turn");
    p.Shot("95_crypt_milk_back");
    p.TapWhenReady(std::string(Player::kLook) + "/Crypt_Milk/Bottle");
    p.TakeTheItem("Milk_A");
    p.CloseCloseUp();
  }

  // Poured into the dogs' bowl, it leaves the empty bottle.
  if (p.Todo("MilkEat")) {
    PourTheMilk(p);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(p.Has("Milk_B"));
  }

  // The glass case: K, W, D, U and Enter raise its glass. The code is on the empty bottle,
  // looked at in the bag and turned round: the far side's print shows through and meets the near
  // side's, a number seen from behind: KWDU.
  const std::string glas = std::string(Player::kLook) + "/Crypt_Glas";
  if (p.Todo("CaseUnLock")) {
    p.SelectInBag("Milk_B");
    std::vector<std::string> bag = p.Bag();
    const size_t slot =
        static_cast<size_t>(std::find(bag.begin(), bag.end(), "Milk_B") - bag.begin());
    p.TapWhenReady(std::string(Player::kBagPanel) + "/Slot_" + std::to_string(slot) + "/btn_Item");
    p.d().Advance(0.5);
    p.Shot("96_milk_b_front");
    p.TapWhenReady("Pop_Bag/Pop_ItemView/Milk_B/btnTurn");
    p.Shot("97_milk_b_back");
    p.TapWhenReady("Pop_Bag/Pop_ItemView/Close");

    IntoCryptFurniture(p, "btn_ObjZoom_A");
    if (testing::Test::HasFatalFailure()) return;
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_A/Case");
    for (const char* key : {"Key_K", "Key_W", "Key_D", "Key_U"})
      p.TapWhenReady(glas + "/Keyboard/" + key);
    p.Shot("98_crypt_case_typed");
    p.TapWhenReady(glas + "/Keyboard/Enter");
    EXPECT_TRUE(p.Story("CaseUnLock"));
    p.d().Advance(0.8);

    // The switch behind the glass: each time on, every light goes one colour on round its cycle.
    for (int press = 1; press <= 10; ++press) {
      p.TapWhenReady(glas + "/Switch");
      if (press % 2 == 1) p.Shot("99_crypt_lights_" + std::to_string(press / 2 + 1));
    }
    p.CloseCloseUp();
  }

  // The unfolded paper laid on the right-hand picture: the rings are read clockwise from the
  // circled bead.
  if (p.Todo("CryptPicPaper")) {
    IntoCryptFurniture(p, "btn_ObjZoom_B");
    if (testing::Test::HasFatalFailure()) return;
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_B/Picture_A");
    p.Shot("9a_crypt_picture_a");
    p.CloseCloseUp();
    p.TapWhenReady(kCrypt + "/btn_ObjZoom_B/Picture_B");
    p.SelectInBag("PaperOpen");
    p.TapWhenReady(std::string(Player::kLook) + "/Crypt_Picture_B/Picture/btnPaper");
    EXPECT_TRUE(p.Story("CryptPicPaper"));
    p.Shot("9b_crypt_picture_b_paper");
    p.CloseCloseUp();
  }

  // The cloud (8 dots), the heart (none) and the hexagon (7): the number box opens on 8-0-7.
  IntoCryptFurniture(p, "btn_ObjZoom_D");
  if (testing::Test::HasFatalFailure()) return;
  p.TapWhenReady(kCrypt + "/btn_ObjZoom_D/Box");
  const std::string box = std::string(Player::kLook) + "/Crypt_Box";
  if (p.Todo("CryptBoxUnlock")) {
    // Each wheel is read and turned on as far as its digit, one tap a step: every tap must count.
    for (const auto& [wheel, digit] : {std::pair{"btn_A", 8}, {"btn_B", 0}, {"btn_C", 7}}) {
      const std::string text = box + "/" + wheel + "/Text";
      const int shown = std::stoi(p.d().TextOf(text));
      for (int step = 0; step < (digit - shown + 10) % 10; ++step)
        p.TapWhenReady(box + "/" + wheel, 2);
      EXPECT_EQ(p.d().TextOf(text), std::to_string(digit)) << wheel << " from " << shown;
    }
    EXPECT_TRUE(p.Story("CryptBoxUnlock"));
  }
  p.TakeTheItem("Key_Takara");
  p.Shot("9c_crypt_box_open");
  p.CloseCloseUp();
  p.ToHouse();
}

}  // namespace walk
