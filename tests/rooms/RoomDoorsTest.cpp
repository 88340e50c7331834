// The door a room is entered by, in every room that has one: from inside the room a tap on it is
// the way back out to the house (the door swings and sounds), and on the house level a tap on it
// still enters the room, as a tap anywhere on the room does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

class RoomDoors : public nwtest::CryptTest {
 protected:
  bool AtTheHouse() {
    return M_Static::bScroll &&
           std::fabs(d().Find("Asset/HomeView")->transform().localScale().x - 1) < 0.01f &&
           !d().Find("UI/SafeArea/Header/btn_ZoomOut")->GetComponent<nw::Button>()->enabled();
  }
};

TEST_F(RoomDoors, FromInsideTheDoorLeadsBackToTheHouse) {
  for (const char* room : {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog", "Crypt"}) {
    SCOPED_TRACE(room);
    const std::string button = "Asset/HomeView/gr_" + std::string(room) + "/btn_RoomZoom";
    const std::string door = button + "/Door";
    const bool crypt = std::string(room) == "Crypt";
    StartWith(nwtest::kFlagsInCrypt);
    if (crypt) ScrollToCrypt();
    ZoomInto(room);
    d().Advance(2.5);  // the characters walk in and the door swings shut behind them
    ASSERT_FALSE(AtTheHouse());
    ASSERT_EQ(M_Static::NowRoom.get(), d().Find(button));

    const int sounds = Played("se_door_open");
    TapOn(door, 0.1);
    EXPECT_EQ(Played("se_door_open"), sounds + 1);
    auto* swing = d().Find(door)->GetComponent<nw::Animator>();
    if (std::string(room) != "Moon") {  // the start room's door stands open for good
      EXPECT_TRUE(swing->IsInState("Open"));
    }
    d().Advance(0.5);
    EXPECT_TRUE(AtTheHouse());
    nwtest::ReadWordsToTheirClose(d());  // the computer's notice of the diary, if any
    d().Advance(0.5);

    // On the house level the door is part of the room again: a tap on it enters.
    if (crypt) ScrollToCrypt();
    TapOn(door, 0.5);
    EXPECT_FALSE(AtTheHouse());
    EXPECT_EQ(M_Static::NowRoom.get(), d().Find(button));
  }
}

// Zoomed into a piece of furniture the door does nothing: the back button steps back to the room.
TEST_F(RoomDoors, FromAPieceOfFurnitureTheDoorIsLeftAlone) {
  StartWith(nwtest::kFlagsInCrypt);
  ZoomInto("Clover", "btn_ObjZoom_A");
  d().Advance(1);
  const int sounds = Played("se_door_open");
  d().Find("Asset/HomeView/gr_Clover/btn_RoomZoom/Door")
      ->GetComponent<nw::Button>()
      ->onClick.Invoke();
  d().Advance(0.5);
  EXPECT_EQ(M_Static::NowZoom, "Furniture");
  EXPECT_EQ(Played("se_door_open"), sounds);
}

}  // namespace
