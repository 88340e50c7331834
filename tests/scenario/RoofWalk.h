// The roof room played as a player plays it, only by taps on the screen: up the Dog room's
// ladder, the dog food on the crate and the paper on the floor (unfolded in the bag), the floor
// plan that uncovers the basement, the memo that tells which way the colour circles turn, the
// locked window's long remark; the dog food fed in the Sun room for the card key; and, back with
// the window key and the treasure box's key from the basement, the window opened, the box with
// the parachute and the escape through the window.
// Each piece is skipped when the save shows it done, so a game started again after a kill
// plays on from where it was (tests/scenario/GameKillTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/LeafDiaWalk.h"

namespace walk {

inline const std::string kYane = "Asset/HomeView/gr_Yane/btn_RoomZoom";
inline const std::string kSunRoom = "Asset/HomeView/gr_Sun/btn_RoomZoom";

// An item in the bag close up: picked, then tapped again.
inline void OpenInBag(Player& p, const std::string& item) {
  p.SelectInBag(item);
  std::vector<std::string> bag = p.Bag();
  for (size_t i = 0; i < bag.size(); ++i)
    if (bag[i] == item) {
      p.TapWhenReady(std::string(Player::kBagPanel) + "/Slot_" + std::to_string(i) + "/btn_Item");
      return;
    }
}

// Up the ladder, from the house level with the ladder down: the first remark, the dog food, the
// paper unfolded, the floor plan (which hands over to the basement when it closes: the view goes
// down to the crypt), the memo, the locked window and the box without its key.
inline void PlayRoofFirstVisit(Player& p) {
  const std::string look = Player::kLook;
  if (p.Story("CryptUnLock") && p.Story("GetPaperOpen") && !p.Todo("GetFood")) return;
  p.ToHouse();
  // Back on the house level the computer may announce a new diary entry: read it first.
  p.ReadWords(1.5);
  const bool firstLook = !p.Speak("RoomYane");
  p.EnterRoom(kYane);
  if (firstLook) {
    EXPECT_EQ(p.ReadWords().size(), 5u) << "the first look at the attic";
    p.Shot("90_roof_room");
  }

  // The dog food on the crate under the slope.
  p.PickUp("GetFood", kYane, kYane + "/btn_ObjZoom_E", "Dog_Food", "Dog_Food");

  // The folded paper by the hatch; in the bag it unfolds into a circle with its start ring.
  if (p.Todo("GetPaper")) {
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_D");
    p.TapWhenReady(kYane + "/btn_ObjZoom_D/Paper");
    p.Shot("91_roof_paper");
    p.TapWhenReady(look + "/Yane_Paper/Paper");
    p.TakeTheItem("Paper", "GetPaper");
    p.CloseCloseUp();
  }
  if (p.Todo("GetPaperOpen")) {
    OpenInBag(p, "Paper");
    p.TapWhenReady("Pop_Bag/Pop_ItemView/Paper/Folded/Picture");
    EXPECT_TRUE(p.Story("GetPaperOpen"));
    EXPECT_TRUE(p.Has("PaperOpen"));
    p.Shot("92_paper_open");
    p.TapWhenReady("Pop_Bag/Pop_ItemView/Close");
  }

  if (firstLook) {
    // The memo on the wall: three colours in a circle, read from the ring, clockwise.
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_F");
    p.TapWhenReady(kYane + "/btn_ObjZoom_F/Memo");
    p.Shot("93_roof_memo");
    p.CloseCloseUp();

    // The round window is locked; the first time the boy looks out at the walk's path.
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_B");
    p.TapWhenReady(kYane + "/btn_ObjZoom_B/Mado");
    p.TapWhenReady(look + "/Yane_Mado/btn_Window");
    EXPECT_EQ(p.ReadWords().size(), 4u);
    p.Shot("94_roof_window");
    p.CloseCloseUp();

    // The treasure box wants a key.
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_C");
    p.TapWhenReady(kYane + "/btn_ObjZoom_C/Box");
    p.TapWhenReady(look + "/Yane_Box/Box");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"なんだか貴重なモノが入ってそうな箱だ"});
    p.CloseCloseUp();
  }

  // The floor plan: two remarks find the basement; closed, the view goes down and uncovers it.
  if (p.Todo("CryptUnLock")) {
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_A");
    p.TapWhenReady(kYane + "/btn_ObjZoom_A/Plan");
    if (p.Todo("ScrollCrypt")) {
      EXPECT_EQ(p.ReadWords(),
                (std::vector<std::string>{"これはなんだろう？", "この家の間取り図かな？"}));
      EXPECT_EQ(p.ReadWords().size(), 2u) << "two seconds later: the basement";
      EXPECT_TRUE(p.Story("ViewMap"));
      EXPECT_TRUE(p.Story("ScrollCrypt"));
    }
    p.Shot("95_roof_plan");
    p.CloseCloseUp();
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("CryptUnLock"); }, 5));
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 5));
    p.Shot("96_crypt_uncovered");
  }
}

// The dog food into the Sun room's food case: the dogs eat when it closes, and a card key lies
// in the case.
inline void PlayDogFood(Player& p) {
  if (!p.Todo("GetCardKey")) return;
  const std::string caseFurniture = kSunRoom + "/btn_ObjZoom_E";
  if (p.Todo("FoodUnLock")) {
    p.UseInCloseUp(kSunRoom, caseFurniture, "Case", "Dog_Food", "Sun_FoodCase/Case");
    EXPECT_TRUE(p.Story("FoodUnLock"));
    EXPECT_FALSE(p.Has("Dog_Food"));
    EXPECT_EQ(p.ReadWords(),
              (std::vector<std::string>{"？", "ドックフードと一緒に\nなにか出てきた"}));
    p.Shot("97_food_case");
    p.CloseCloseUp();
  }
  // The two dogs eat; the input waits for them.
  ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("FoodEat"); }, 20));
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 5));
  // The scene leaves the view on the whole room; the key lies on the case.
  p.PickUp("GetCardKey", kSunRoom, caseFurniture, "Dog_Key", "Key_Card");
  p.ToHouse();
}

// Back up with the window key and the treasure box's key: the window opened, the box opened on
// the parachute, and out through the window with it.
inline void PlayRoofEscape(Player& p) {
  const std::string look = Player::kLook;
  const std::string window = kYane + "/btn_ObjZoom_B";
  if (p.Todo("OpenMado")) {
    p.UseInCloseUp(kYane, window, "Mado", "Key_Mado", "Yane_Mado/btn_Window");
    EXPECT_TRUE(p.Story("OpenMado"));
    EXPECT_FALSE(p.Has("Key_Mado"));
    p.Shot("A0_window_open");
    p.TapWhenReady(look + "/Yane_Mado/btn_Window");
    EXPECT_EQ(p.ReadWords(),
              std::vector<std::string>{"外には出られるけど…\nこのまま飛び降りるのは危ないかな"});
    p.CloseCloseUp();
  }

  if (p.Todo("GetParachute")) {
    p.EnterFurniture(kYane, kYane + "/btn_ObjZoom_C");
    p.TapWhenReady(kYane + "/btn_ObjZoom_C/Box");
    if (p.Todo("YaneBoxUnLock")) {
      p.SelectInBag("Key_Takara");
      p.TapWhenReady(look + "/Yane_Box/Box");
      EXPECT_TRUE(p.Story("YaneBoxUnLock"));
    }
    p.TakeTheItem("Parachute", "GetParachute");
    EXPECT_FALSE(p.Has("Key_Takara"));
    p.Shot("A1_box_open");
    p.CloseCloseUp();
  }

  if (p.Todo("EscapeHouse")) {
    p.UseInCloseUp(kYane, window, "Mado", "Parachute", "Yane_Mado/btn_Window");
    EXPECT_TRUE(p.Story("EscapeHouse"));
    EXPECT_FALSE(p.Has("Parachute"));
    EXPECT_FALSE(p.d().IsActive(look + "/Yane_Mado"));
    EXPECT_TRUE(p.d().IsActive("Asset/HomeView/gr_Yane/Event_Character"));
    p.Shot("A2_escape");
  }
}

}  // namespace walk
