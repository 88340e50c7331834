// Every tappable thing in the crypt is at least 44 points square where it is tapped, on phone
// screens 375 and 360 points wide (the 375-unit screen canvas shrinks a little on the narrower):
// the crypt from the house, its furniture in the room view, what lies on the furniture once zoomed
// in, and the controls of its close-ups. A finger anywhere in a 44-point square round the middle of
// a target must reach that target and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/TapSizeSupport.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

using CryptTapSize = nwtest::OnPhones<nwtest::CryptTest>;

TEST_P(CryptTapSize, TheCryptFromTheHouse) {
  StartWith(nwtest::kFlagsInCrypt);
  ScrollToCrypt();
  ExpectFingerSized(std::string(kCrypt) + "btn_RoomZoom");
}

// In the room view: the way in's corner, the way in itself (the way back out) and the heart door
// while it is shut; with it open, every piece of the inner crypt besides.
TEST_P(CryptTapSize, TheFurnitureInTheRoomView) {
  struct Row {
    std::vector<std::string> more;
    std::vector<std::string> furniture;
  };
  const Row rows[] = {
      {{}, {"btn_ObjZoom_E", "btn_ObjZoom_G", "Door"}},
      {{"GetCardKey", "DoorHeartOpen"},
       {"btn_ObjZoom_A", "btn_ObjZoom_B", "btn_ObjZoom_C", "btn_ObjZoom_D", "btn_ObjZoom_E",
        "btn_ObjZoom_F", "btn_ObjZoom_G", "Door"}},
  };
  for (const Row& row : rows) {
    StartWith(With(row.more));
    IntoCrypt();
    Shot("crypt_taps_room_" + std::to_string(row.furniture.size()));
    for (const std::string& f : row.furniture) ExpectFingerSized(kRoom + f);
  }
}

// Zoomed into a piece of furniture: what lies on it.
TEST_P(CryptTapSize, WhatLiesOnTheFurniture) {
  struct Row {
    std::string furniture;
    std::vector<std::string> things;
  };
  const Row rows[] = {
      {"btn_ObjZoom_A", {"Case"}},      {"btn_ObjZoom_B", {"Picture_A", "Picture_B"}},
      {"btn_ObjZoom_C", {"Lights"}},    {"btn_ObjZoom_D", {"Box"}},
      {"btn_ObjZoom_E", {"HeartDoor"}}, {"btn_ObjZoom_F", {"Cupboard"}},
      {"btn_ObjZoom_G", {"Key_Mado"}},
  };
  for (const Row& row : rows) {
    StartWith(With({"GetCardKey", "DoorHeartOpen"}));
    IntoCrypt(row.furniture);
    Shot("crypt_taps_" + row.furniture);
    for (const std::string& t : row.things) ExpectFingerSized(kRoom + row.furniture + "/" + t);
  }
}

// The controls of the crypt's close-ups, and of the empty bottle's in the bag.
TEST_P(CryptTapSize, TheControlsOfTheCloseUps) {
  const std::string look = "Pop_Look/Pop_Look/";
  struct Row {
    std::vector<std::string> more;
    std::string furniture, thing;
    std::vector<std::string> controls;
  };
  const Row rows[] = {
      {{},
       "btn_ObjZoom_A",
       "Case",
       {"Crypt_Glas/Keyboard/Key_D", "Crypt_Glas/Keyboard/Key_E", "Crypt_Glas/Keyboard/Key_K",
        "Crypt_Glas/Keyboard/Key_M", "Crypt_Glas/Keyboard/Key_N", "Crypt_Glas/Keyboard/Key_R",
        "Crypt_Glas/Keyboard/Key_U", "Crypt_Glas/Keyboard/Key_W", "Crypt_Glas/Keyboard/Enter",
        "Close"}},
      {{"MilkUnLock", "CaseUnLock"},
       "btn_ObjZoom_A",
       "Case",
       {"Crypt_Glas/Switch", "Crypt_Glas/Light_A", "Crypt_Glas/Light_B", "Crypt_Glas/Light_C"}},
      {{}, "btn_ObjZoom_B", "Picture_B", {"Crypt_Picture_B/Picture/btnPaper"}},
      {{}, "btn_ObjZoom_D", "Box", {"Crypt_Box/btn_A", "Crypt_Box/btn_B", "Crypt_Box/btn_C"}},
      {{}, "btn_ObjZoom_F", "Cupboard", {"Crypt_Milk/Bottle", "Crypt_Milk/Bottle/Turn"}},
  };
  for (const Row& row : rows) {
    StartWith(With(row.more, With({"GetCardKey", "DoorHeartOpen"})));
    IntoCrypt(row.furniture);
    TapOn(kRoom + row.furniture + "/" + row.thing, 0.8);
    Shot("crypt_taps_" + row.thing);
    for (const std::string& c : row.controls) ExpectFingerSized(look + c);
  }
  // The empty bottle looked at in the bag: picked, then tapped again.
  StartWith(With({"GetCardKey", "DoorHeartOpen", "GetMilk", "MilkUnLock"}), {"Milk_B"});
  Select("Milk_B");
  TapOn("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item", 0.8);
  ExpectFingerSized("Pop_Bag/Pop_ItemView/Milk_B/btnTurn");
}

}  // namespace

NW_INSTANTIATE_ON_PHONES(CryptTapSize);
