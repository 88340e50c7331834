// The Leaf room in the house, from a save as the Sun room leaves it: the room dark until the fire
// is lit, the knob and the Moon desk's drawer with the match, the fireplace, the blue box's symbol
// wheels, the colour buttons and the cupboard they unlock with the Dia key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game_Event.h"
#include "game/RoomTexts.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/RoomTestSupport.h"
#include "rooms/leaf/LeafRoom.h"

namespace {

const std::string kLeaf = "Asset/HomeView/gr_Leaf/";
const std::string kRoom = kLeaf + "btn_RoomZoom/";
const std::string kBox = "Pop_Look/Pop_Look/Leaf_Box/";
const std::string kColor = "Pop_Look/Pop_Look/Leaf_Color/";
const RoomRemark kTooDark{"leaf", "BoxInTheDark"};

std::vector<std::string> With(std::vector<std::string> flags,
                              const std::vector<std::string>& more) {
  flags.insert(flags.end(), more.begin(), more.end());
  return flags;
}

class LeafRoom : public nwtest::RoomTest {
 protected:
  void StartInLeaf(const std::vector<std::string>& more, const std::vector<std::string>& bag = {}) {
    Start(With(nwtest::kFlagsAfterSun, With({"DoorLeafOpen"}, more)), bag);
  }
  float Alpha(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Graphic>()->color.a;
  }
  void OpenBox() {
    ZoomInto("Leaf", "btn_ObjZoom_C");
    TapOn(kRoom + "btn_ObjZoom_C/Box");
    ASSERT_TRUE(d().IsActive(kBox + "Lid"));
  }
  void Turn(char wheel, int times) {
    for (int i = 0; i < times; ++i) TapOn(kBox + "btn_" + std::string(1, wheel), 0.1);
  }
  std::string Mark(char wheel) {
    auto* image =
        d().Find(kBox + "btn_" + std::string(1, wheel) + "/mark")->GetComponent<nw::Image>();
    return image->sprite.name;
  }
  void Press(const std::vector<std::string>& colours) {
    for (const auto& c : colours) TapOn(kColor + "btn_" + c, 0.1);
  }
};

// The room's look at the start follows the flags: dark with the moonlit knob until the fire, the
// box shown open once opened, the cupboard open once the colour buttons have been solved.
TEST_F(LeafRoom, RoomShowsDarknessFireBoxAndCupboardByTheFlags) {
  const struct {
    std::vector<std::string> flags;
    bool lit, boxOpen, cupboardShut;
  } cases[] = {
      {{}, false, false, true},
      {{"DanroFire"}, true, false, true},
      {{"DanroFire", "LeafBoxUnLock"}, true, true, true},
      {{"LeafColorUnLock"}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    data().NewGame();
    StartInLeaf(c.flags);
    EXPECT_EQ(d().IsActive(kLeaf + "Black"), !c.lit);
    EXPECT_EQ(d().IsActive(kLeaf + "Fire"), c.lit);
    EXPECT_EQ(d().IsActive(kLeaf + "Objects/BoxOpen"), c.boxOpen);
    EXPECT_EQ(d().IsActive(kRoom + "btn_ObjZoom_B/Cupboard"), c.cupboardShut);
  }
}

// The knob lies by the hearth; it fits the Moon desk's drawer, which then gives the match.
TEST_F(LeafRoom, KnobFitsTheMoonDesksDrawerWhichHoldsTheMatch) {
  StartInLeaf({});
  ZoomInto("Leaf", "btn_ObjZoom_A");
  TapOn(kRoom + "btn_ObjZoom_A/Knob");
  TakeItem();
  EXPECT_TRUE(Story("GetKnob"));
  EXPECT_EQ(Bag()[0], "Knob");
  EXPECT_FALSE(d().IsActive(kRoom + "btn_ObjZoom_A/Knob"));

  TapOn("UI/SafeArea/Header/btn_ZoomOut");
  TapOn("UI/SafeArea/Header/btn_ZoomOut");
  const std::string desk = "Asset/HomeView/gr_Moon/btn_RoomZoom/btn_ObjZoom_A/";
  ZoomInto("Moon", "btn_ObjZoom_A");
  TapOn(desk + "Lock");
  EXPECT_EQ(Words(), std::vector<std::string>{"取っ手がなくて開けられない"});
  EXPECT_FALSE(Story("KnobUnLock"));
  Select("Knob");
  TapOn(desk + "Lock");
  EXPECT_TRUE(Story("KnobUnLock"));
  EXPECT_EQ(Bag()[0], "null") << "the knob stays on the drawer";
  EXPECT_FALSE(d().IsActive(desk + "Lock"));
  TapOn(desk + "Drawer");
  EXPECT_TRUE(d().IsActive(desk + "Drawer/Open"));
  TakeItem();
  EXPECT_TRUE(Story("GetMatch"));
  EXPECT_EQ(Bag()[0], "Match");
  EXPECT_FALSE(d().IsActive(desk + "Drawer/Open/Match"));
}

// Without the match the hearth does nothing; with it the fire takes, the room lights up and the
// view goes back to the room, and the hearth takes no second match.
TEST_F(LeafRoom, FireplaceLightsOnlyWithTheMatchAndLightsTheRoom) {
  StartInLeaf({"GetKnob", "KnobUnLock", "GetMatch"}, {"Match", "Key_Sun"});
  ZoomInto("Leaf", "btn_ObjZoom_A");
  const std::string hearth = kRoom + "btn_ObjZoom_A/Hearth";
  Select("Key_Sun");
  TapOn(hearth);
  EXPECT_FALSE(Story("DanroFire"));
  EXPECT_FALSE(d().IsActive(kLeaf + "Fire"));
  EXPECT_EQ(Bag()[1], "Key_Sun");

  Select("Match");
  const int fires = Played("se_fire");
  ASSERT_TRUE(d().Tap(hearth));
  d().Step();
  EXPECT_EQ(Played("se_fire"), fires + 1);
  EXPECT_TRUE(Story("DanroFire"));
  EXPECT_EQ(Bag()[0], "null") << "the match is used up";
  EXPECT_FALSE(d().Find(hearth)->GetComponent<nw::Button>()->interactable);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_TRUE(d().IsActive(kLeaf + "Fire"));
  d().Advance(1.4);
  EXPECT_GT(Alpha(kLeaf + "Fire"), 0.2f);
  EXPECT_LT(Alpha(kLeaf + "Fire"), 1);
  EXPECT_FLOAT_EQ(Alpha(kLeaf + "Black"), 1) << "still dark before 1.5 s";
  EXPECT_EQ(M_Static::NowZoom, "Furniture");
  d().Advance(0.3);
  EXPECT_EQ(M_Static::NowZoom, "Room") << "the view goes back to the room as the dark lifts";
  EXPECT_LT(Alpha(kLeaf + "Black"), 1);
  d().Advance(3);
  EXPECT_FALSE(d().IsActive(kLeaf + "Black"));
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FLOAT_EQ(Alpha(kLeaf + "Fire"), 1);

  // A later start: lit at once, and the hearth stays off.
  Start({});
  EXPECT_TRUE(d().IsActive(kLeaf + "Fire"));
  EXPECT_FALSE(d().IsActive(kLeaf + "Black"));
  EXPECT_FALSE(d().Find(hearth)->GetComponent<nw::Button>()->interactable);
}

// The wheels show their symbol in step with their value; set to the answer in the dark they do
// nothing (the boy says at the first turn that it is too dark, once a look), and once the fire
// is lit one turn away and back opens the box.
TEST_F(LeafRoom, WheelsOpenTheBoxOnlyOnceTheFireIsLit) {
  StartInLeaf({"GetKnob", "KnobUnLock", "GetMatch"}, {"Match"});
  OpenBox();
  EXPECT_EQ(Mark('A'), "leaf/leaf_mark_0_");
  Turn('A', 1);
  EXPECT_EQ(Words(), kTooDark.Lines()) << "the first turn in the dark says why nothing happens";
  EXPECT_EQ(Mark('A'), "leaf/leaf_mark_1_") << "the wheel turned all the same";
  Turn('A', 1);
  Turn('B', 7);
  Turn('C', 8);
  EXPECT_EQ(Mark('A'), "leaf/leaf_mark_2_");
  EXPECT_EQ(Mark('B'), "leaf/leaf_mark_7_");
  EXPECT_EQ(Mark('C'), "leaf/leaf_mark_8_");
  d().Advance(2);
  EXPECT_FALSE(Story("LeafBoxUnLock"));
  EXPECT_FALSE(d().IsActive("Word/Word")) << "said once, not at every turn";
  EXPECT_FLOAT_EQ(d().Find(kBox + "Lid")->transform().localPosition().x,
                  -50);  // closed, as Leaf_Box lays it out

  // Looked at again in the dark (the wheels start over), the first turn says it again.
  CloseLook();
  TapOn(kRoom + "btn_ObjZoom_C/Box");
  Turn('A', 1);
  EXPECT_EQ(Words(), kTooDark.Lines());
  Turn('A', 1);
  Turn('B', 7);
  Turn('C', 8);
  ASSERT_EQ(Mark('A') + Mark('B') + Mark('C'),
            "leaf/leaf_mark_2_leaf/leaf_mark_7_leaf/leaf_mark_8_");
  EXPECT_FALSE(Story("LeafBoxUnLock"));

  // Lit meanwhile (as from the fireplace): the same values still do nothing until turned again.
  data().Save_Story_UnLock("DanroFire");
  Turn('C', 9);  // 8 → 7
  EXPECT_FALSE(Story("LeafBoxUnLock"));
  Turn('C', 1);  // 7 → 8
  EXPECT_TRUE(Story("LeafBoxUnLock"));
  EXPECT_EQ(Mark('C'), "leaf/leaf_mark_8_");
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  d().Advance(0.7);
  EXPECT_FLOAT_EQ(d().Find(kBox + "Lid")->transform().localPosition().x, -50) << "waits 0.8 s";
  d().Advance(1);
  EXPECT_FLOAT_EQ(d().Find(kBox + "Lid")->transform().localPosition().x, 80);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));

  // The valve handle lies in the compartment.
  TapOn(kBox + "Bulb");
  TakeItem();
  EXPECT_TRUE(Story("GetBulb"));
  EXPECT_EQ(Bag()[1], "Bulb");
  CloseLook();
  EXPECT_TRUE(d().IsActive(kLeaf + "Objects/BoxOpen")) << "the room shows the box open at once";

  // Seen again, the lid stays aside; in the light a turn says nothing.
  TapOn(kRoom + "btn_ObjZoom_C/Box");
  EXPECT_FLOAT_EQ(d().Find(kBox + "Lid")->transform().localPosition().x, 80);
  Turn('A', 1);
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive("Word/Word")) << "no remark once the room is lit";
}

// The plate under the wheels lists the symbols in the order a tap turns a wheel through them,
// round to the first again, so a player can count the taps.
TEST_F(LeafRoom, ThePlateUnderTheWheelsListsTheirSymbolsInTurningOrder) {
  StartInLeaf({"DanroFire"});
  OpenBox();
  const std::string plate = kBox + "Order/Order_";
  for (char wheel : {'A', 'C'}) {
    SCOPED_TRACE(std::string(1, wheel));
    for (int i = 0; i <= 10; ++i) {
      ASSERT_TRUE(d().IsActive(plate + std::to_string(i % 10)));
      EXPECT_EQ(Mark(wheel),
                d().Find(plate + std::to_string(i % 10))->GetComponent<nw::Image>()->sprite.name)
          << "after " << i << " taps";
      Turn(wheel, 1);
    }
  }
}

// Ten presses in the order of the picture; a wrong press starts over without counting as a new
// first press.
TEST(LeafColorSequence, TenPressesInOrderAndAWrongOneStartsOver) {
  const std::vector<std::string> answer = {"Red",    "Red", "Red",  "Yellow", "Green",
                                           "Yellow", "Red", "Blue", "Red",    "Red"};
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<std::string> nineRight(answer.begin(), answer.end() - 1);
  const struct {
    std::vector<std::string> presses;
    int solvedAt;  // index of the press that solves, or -1
  } cases[] = {
      {answer, 9},
      {plus(nineRight, {"Blue"}), -1},                 // a wrong tenth press
      {plus(plus(nineRight, {"Blue"}), answer), 19},   // then all ten again
      {plus(plus(nineRight, {"Blue"}), {"Red"}), -1},  // the wrong press is no new start
      {plus({"Red", "Red", "Red", "Red"}, answer), 13},
      {plus({"Green"}, answer), 10},
      {{"Red", "Red", "Red", "Yellow", "Green", "Yellow", "Red", "Blue", "Red", "Purple"}, -1},
  };
  for (const auto& c : cases) {
    int count = 0, solved = -1;
    for (size_t k = 0; k < c.presses.size() && solved < 0; ++k)
      if (Obj_Leaf_Color::Press(count, c.presses[k])) solved = static_cast<int>(k);
    EXPECT_EQ(solved, c.solvedAt) << testing::PrintToString(c.presses);
  }
}

// In the room: the solution saves the flag with the lock's click, the words come 0.5 s later,
// later presses only click, and the cupboard under the shelf is open with the Dia key.
TEST_F(LeafRoom, ColourButtonsOpenTheCupboardWithTheDiaKey) {
  StartInLeaf({});
  ZoomInto("Leaf", "btn_ObjZoom_B");
  TapOn(kRoom + "btn_ObjZoom_B/Cupboard");
  EXPECT_EQ(Words(),
            std::vector<std::string>{"鍵がかかってる\nドアの上の色と形のボタンで\n開くのかな"});
  TapOn("UI/SafeArea/Header/btn_ZoomOut");
  TapOn(kRoom + "btn_ObjZoom_D");
  TapOn(kRoom + "btn_ObjZoom_D/Colors");
  const int clicks = Played("se_switch");
  Press({"Red", "Red", "Red", "Yellow", "Green", "Yellow", "Red", "Blue", "Red"});
  EXPECT_FALSE(Story("LeafColorUnLock"));
  ASSERT_TRUE(d().Tap(kColor + "btn_Red"));
  d().Step();
  EXPECT_TRUE(Story("LeafColorUnLock"));
  EXPECT_EQ(Played("se_door_unlock"), 1);
  EXPECT_EQ(Played("se_switch"), clicks + 10);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().IsActive("Word/Word"));
  d().Advance(0.55);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_EQ(Words(), std::vector<std::string>{"今、鍵が開いた音がした"});
  Press({"Red", "Red", "Red", "Yellow", "Green", "Yellow", "Red", "Blue", "Red", "Red"});
  EXPECT_EQ(Played("se_switch"), clicks + 20) << "still clicking";
  EXPECT_EQ(Played("se_door_unlock"), 1) << "but solved once only";
  d().Advance(1);
  EXPECT_FALSE(d().IsActive("Word/Word"));
  CloseLook();
  EXPECT_FALSE(d().IsActive(kRoom + "btn_ObjZoom_B/Cupboard")) << "the cupboard stands open";

  TapOn("UI/SafeArea/Header/btn_ZoomOut");
  TapOn(kRoom + "btn_ObjZoom_B");
  TapOn(kRoom + "btn_ObjZoom_B/Key_Dia");
  TakeItem();
  EXPECT_TRUE(Story("GetDiaKey"));
  EXPECT_EQ(Bag()[0], "Key_Dia");
}

// Each key of the colour lock carries its colour's name as well as its shape and colour, so no
// key is told apart by colour alone, and each shows the art of its own colour.
TEST_F(LeafRoom, EachColourKeyIsNamedOnItsCap) {
  StartInLeaf({});
  ZoomInto("Leaf", "btn_ObjZoom_D");
  TapOn(kRoom + "btn_ObjZoom_D/Colors");
  const struct {
    const char* key;
    const char* name;
    const char* sprite;
  } keys[] = {
      {"Red", "赤", "leaf/btn_red"},
      {"Green", "緑", "leaf/btn_green"},
      {"Blue", "青", "leaf/btn_blue"},
      {"Yellow", "黄", "leaf/btn_yellow"},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    const std::string key = kColor + "btn_" + k.key;
    ASSERT_TRUE(d().IsActive(key + "/Label"));
    EXPECT_EQ(d().TextOf(key + "/Label"), k.name);
    EXPECT_EQ(d().Find(key)->GetComponent<nw::Image>()->sprite.name, k.sprite);
  }
}

// Each item of the room with a full bag: the bag's words, nothing saved, the item still there.
TEST_F(LeafRoom, AFullBagLeavesEveryItemWhereItIs) {
  const struct {
    std::vector<std::string> flags;
    std::string room, furniture, item, flag, words;
    bool closeUp;
  } items[] = {
      {{}, "Leaf", "btn_ObjZoom_A", "Knob", "GetKnob", Game_Event::kBagFull, false},
      {{"GetKnob", "KnobUnLock"},
       "Moon",
       "btn_ObjZoom_A",
       "Drawer",
       "GetMatch",
       Game_Event::kBagFullInside,
       false},
      {{"LeafColorUnLock"},
       "Leaf",
       "btn_ObjZoom_B",
       "Key_Dia",
       "GetDiaKey",
       Game_Event::kBagFull,
       false},
      {{"DanroFire", "LeafBoxUnLock"},
       "Leaf",
       "btn_ObjZoom_C",
       "Bulb",
       "GetBulb",
       Game_Event::kBagFull,
       true},
  };
  for (const auto& it : items) {
    SCOPED_TRACE(it.item);
    data().NewGame();
    StartInLeaf(it.flags, FullBag("Key_Sun"));
    ZoomInto(it.room, it.furniture);
    const std::string furniture = "Asset/HomeView/gr_" + it.room + "/btn_RoomZoom/" + it.furniture;
    std::string target = furniture + "/" + it.item;
    if (it.closeUp) {
      TapOn(furniture + "/Box");
      target = kBox + it.item;
    }
    TapOn(target);
    EXPECT_EQ(Words(), std::vector<std::string>{it.words});
    d().Advance(1);
    EXPECT_FALSE(GetItemPopupOpen());
    EXPECT_FALSE(Story(it.flag));
    if (it.item == "Drawer") {
      EXPECT_TRUE(d().Find(target + "/Open/Match")->activeSelf());
      EXPECT_FALSE(d().IsActive(target + "/Open")) << "shut again";
    } else {
      EXPECT_TRUE(d().IsActive(target));
    }
  }
}

}  // namespace
