// The Dia room in the house, from a save as the Leaf room leaves it: the valve handle fitted and
// turned on the shower tap, the shower that runs when the close-up closes and washes the foam
// away the first time, the bathtub that then gives the bath panel, and the panel set in the
// frame behind the window glass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "game/RoomTexts.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "rooms/RoomTestSupport.h"
#include "rooms/dia/DiaRoom.h"

namespace {

const std::string kDia = "Asset/HomeView/gr_Dia/";
const std::string kRoom = kDia + "btn_RoomZoom/";
const std::string kTap = "Pop_Look/Pop_Look/Dia_Tap/";
const std::string kPlate = "Pop_Look/Pop_Look/Dia_Plate/";
const RoomRemark kEmptyFrame{"dia", "EmptyFrame"};

class DiaRoom : public nwtest::RoomTest {
 protected:
  void TearDown() override {
    M_Static::bBulb = false;
    RoomTest::TearDown();
  }
  void StartInDia(const std::vector<std::string>& more, const std::vector<std::string>& bag = {}) {
    std::vector<std::string> flags = nwtest::kFlagsAfterLeaf;
    flags.insert(flags.end(), more.begin(), more.end());
    Start(flags, bag);
  }
  void OpenTap() {
    ZoomInto("Dia", "btn_ObjZoom_B");
    TapOn(kRoom + "btn_ObjZoom_B/Tap");
    ASSERT_TRUE(d().IsActive(kTap + "btn_Bulb"));
  }
  // The handle's turn in degrees, between -180 and 180.
  float HandleAngle() {
    float a = std::fmod(d().Find(kTap + "Stem/Bulb")->transform().localEulerZ(), 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
  }
  float ViewScale() { return d().Find("Asset/HomeView")->transform().localScale().x; }
};

// Without the handle the stem does nothing; with it the handle comes up onto the stem and shows
// fitted, and the next tap turns it three notches, once until the shower has run.
TEST_F(DiaRoom, ValveHandleIsFittedAndThenTurned) {
  StartInDia({}, {"Bulb", "Key_Sun"});
  OpenTap();
  EXPECT_FALSE(d().IsActive(kTap + "Stem/Bulb"));
  Select("Key_Sun");
  TapOn(kTap + "btn_Bulb");
  EXPECT_FALSE(Story("BulbUnLock"));
  EXPECT_FALSE(d().IsActive(kTap + "Stem/Bulb"));

  Select("Bulb");
  ASSERT_TRUE(d().Tap(kTap + "btn_Bulb"));
  d().Step();
  EXPECT_TRUE(Story("BulbUnLock")) << "saved as the fitting starts";
  EXPECT_EQ(Bag()[0], "null");
  EXPECT_TRUE(d().IsActive(kTap + "Stem/Bulb"));
  EXPECT_FALSE(d().IsActive(kTap + "Stem/BulbOn"));
  EXPECT_LT(d().Find(kTap + "Stem/Bulb")->transform().localPosition().y, -20);
  d().Advance(0.6);
  EXPECT_FLOAT_EQ(d().Find(kTap + "Stem/Bulb")->transform().localPosition().y, 0);
  EXPECT_FLOAT_EQ(d().Find(kTap + "Stem/Bulb")->GetComponent<nw::Graphic>()->color.a, 1);
  EXPECT_TRUE(d().IsActive(kTap + "Stem/BulbOn"));
  EXPECT_FALSE(M_Static::bBulb);

  const int squeaks = Played("se_valve");
  TapOn(kTap + "btn_Bulb", 0.5);
  EXPECT_TRUE(M_Static::bBulb);
  EXPECT_NEAR(HandleAngle(), -40, 0.5);
  d().Advance(1.4);
  EXPECT_NEAR(HandleAngle(), -120, 0.5);
  EXPECT_EQ(Played("se_valve"), squeaks + 3);
  TapOn(kTap + "btn_Bulb", 2);
  EXPECT_EQ(Played("se_valve"), squeaks + 3) << "turned already, the shower not yet run";
  EXPECT_NEAR(HandleAngle(), -120, 0.5);
}

// Closing the close-up after the turn runs the shower: the first time the foam scene plays and
// "BubbleUnLock" is saved; a later turn runs the water for 8 s without the scene.
TEST_F(DiaRoom, TheTurnedHandleRunsTheShowerOnceWhichWashesTheFoamAway) {
  StartInDia({"GetBulb", "BulbUnLock"});
  EXPECT_TRUE(d().IsActive(kDia + "Objects/Bulb"));
  EXPECT_TRUE(d().IsActive(kDia + "Objects/Bubble"));
  OpenTap();
  EXPECT_TRUE(d().IsActive(kTap + "Stem/BulbOn"));
  TapOn(kTap + "btn_Bulb", 2);
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Shower")) << "not before the close-up closes";
  const int showers = Played("se_shower");
  ASSERT_TRUE(d().Tap("Pop_Look/Pop_Look/Close"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kDia + "Objects/Shower"); }, 1));
  EXPECT_EQ(Played("se_shower"), showers + 1);
  EXPECT_TRUE(Story("BubbleUnLock"));
  EXPECT_FALSE(M_Static::bBulb);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  d().Advance(1.6);
  EXPECT_NEAR(ViewScale(), 2, 0.01) << "the view on the bathtub";
  EXPECT_TRUE(d().IsActive(kDia + "Objects/BubbleNon"));
  d().Advance(0.3);
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Bubble"));
  const int jingles = Played("se_correct");
  d().Advance(5.8);
  EXPECT_FALSE(d().IsActive(kDia + "Objects/BubbleNon"));
  EXPECT_EQ(Played("se_correct"), jingles + 1);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_EQ(M_Static::NowZoom, "Room");
  d().Advance(0.8);
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Shower")) << "the water stops after 8 s";

  // Again: the water runs, the foam stays gone, no scene.
  TapOn(kRoom + "btn_ObjZoom_B");
  TapOn(kRoom + "btn_ObjZoom_B/Tap");
  TapOn(kTap + "btn_Bulb", 2);
  CloseLook();
  EXPECT_TRUE(d().IsActive(kDia + "Objects/Shower"));
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Bubble"));
  EXPECT_FALSE(d().IsActive(kDia + "Objects/BubbleNon"));
  d().Advance(8);
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Shower"));

  // A later start: the foam is gone and the water off.
  Start({});
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Bubble"));
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Shower"));
}

// The bathtub: foam words at first; once the foam is gone, the words about something at the
// bottom and then the panel; with a full bag the bag's words and it can be searched again; once
// taken, nothing more.
TEST_F(DiaRoom, BathtubGivesThePanelOnceTheFoamIsGone) {
  StartInDia({"GetBulb", "BulbUnLock"});
  ZoomInto("Dia", "btn_ObjZoom_A");
  TapOn(kRoom + "btn_ObjZoom_A/Tub");
  EXPECT_EQ(Words(), std::vector<std::string>{"すごい泡だ"});
  d().Advance(1);
  EXPECT_FALSE(GetItemPopupOpen());

  StartInDia({"BubbleUnLock"}, FullBag("Key_Sun"));
  ZoomInto("Dia", "btn_ObjZoom_A");
  TapOn(kRoom + "btn_ObjZoom_A/Tub");
  std::vector<std::string> said = Words();
  for (const auto& page : Words()) said.push_back(page);
  EXPECT_EQ(said,
            (std::vector<std::string>{"バスタブの底になにか沈んでる？", Game_Event::kBagFull}));
  d().Advance(1);
  EXPECT_FALSE(Story("GetPanel"));
  EXPECT_FALSE(GetItemPopupOpen());

  data().Save_BagItem(3, "null");
  Game_Event::instance->BagItemReload();
  TapOn(kRoom + "btn_ObjZoom_A/Tub");
  EXPECT_EQ(Words(), std::vector<std::string>{"バスタブの底になにか沈んでる？"});
  EXPECT_TRUE(Story("GetPanel")) << "stored as the words close";
  TakeItem();
  EXPECT_EQ(Bag()[3], "Furo_block");
  TapOn(kRoom + "btn_ObjZoom_A/Tub");
  d().Advance(1);
  EXPECT_FALSE(d().IsActive("Word/Word"));
  EXPECT_FALSE(GetItemPopupOpen());
}

// The panel set in the frame (the empty frame tapped with anything else says so): it drops into
// place with its knock, "SetPanel" is saved with the panel leaving the bag, and the room shows it
// behind the glass.
TEST_F(DiaRoom, PanelIsSetBehindTheWindowGlass) {
  StartInDia({"GetBulb", "BulbUnLock", "BubbleUnLock", "GetPanel"}, {"Key_Sun", "Furo_block"});
  EXPECT_FALSE(d().IsActive(kDia + "Objects/Panel"));
  ZoomInto("Dia", "btn_ObjZoom_C");
  TapOn(kRoom + "btn_ObjZoom_C/Plate");
  // Without the panel the frame only says what it waits for.
  for (const std::string item : {"", "Key_Sun"}) {
    if (!item.empty()) Select(item);
    TapOn(kPlate + "btn_Panel");
    EXPECT_FALSE(Story("SetPanel")) << "selected: " << item;
    EXPECT_EQ(Words(), kEmptyFrame.Lines()) << "selected: " << item;
  }
  Select("Furo_block");
  ASSERT_TRUE(d().Tap(kPlate + "btn_Panel"));
  d().Step();
  EXPECT_TRUE(Story("SetPanel"));
  EXPECT_EQ(Bag()[1], "null");
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  const int knocks = Played("se_panel_set");
  d().Advance(0.6);
  EXPECT_EQ(Played("se_panel_set"), knocks);
  d().Advance(0.3);
  EXPECT_EQ(Played("se_panel_set"), knocks + 1);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FLOAT_EQ(d().Find(kPlate + "Panel")->transform().localScale().x, 1);
  EXPECT_NEAR(d().Find(kPlate + "Panel")->transform().localPosition().y, 0, 1e-4);
  CloseLook();
  EXPECT_TRUE(d().IsActive(kDia + "Objects/Panel"));

  TapOn(kRoom + "btn_ObjZoom_C/Plate");
  EXPECT_FLOAT_EQ(d().Find(kPlate + "Panel")->transform().localScale().x, 1);
  EXPECT_FALSE(d().Find(kPlate + "btn_Panel")->GetComponent<nw::Button>()->interactable);
}

// While the foam goes the game holds the taps: a tap on the bathtub then leaves the small
// hourglass where the finger went down and does nothing else, from the first moment of the scene
// to its last. Once it is over the bathtub answers again, and a tap leaves the ripple.
TEST_F(DiaRoom, WhileTheFoamGoesATapOnTheBathtubShowsTheHourglass) {
  StartInDia({"GetBulb", "BulbUnLock"});
  OpenTap();
  TapOn(kTap + "btn_Bulb", 2);
  ASSERT_TRUE(d().Tap("Pop_Look/Pop_Look/Close"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kDia + "Objects/Shower"); }, 1));
  nw::GameObject* marks = d().Find("TapMarker/Ripples");
  ASSERT_NE(marks, nullptr);
  // Taps the bathtub's middle; the picture of the mark the tap leaves ("Glass", "Ring").
  auto tapTub = [&]() -> std::string {
    nw::Vec2 at;
    if (!d().ScreenCenter(d().Find(kRoom + "btn_ObjZoom_A/Tub"), at)) return "off screen";
    d().TapAt(at);
    if (marks->children().empty()) return "no mark";
    nw::GameObject* mark = marks->children().back().get();
    return mark->Find("Glass") ? "Glass" : mark->Find("Ring") ? "Ring" : "another mark";
  };
  // Seconds since the close-up closed: the zoom onto the bathtub, the foam fading, its last moment.
  double now = 0;
  for (double at : {0.1, 1.0, 2.0, 5.0, 7.3}) {
    SCOPED_TRACE(at);
    d().Advance(at - now);
    now = at;
    EXPECT_EQ(tapTub(), "Glass");
    now += 2.0 / 60;  // the tap's two frames
    EXPECT_FALSE(d().IsActive("Word/Word"));
    EXPECT_FALSE(GetItemPopupOpen());
  }
  d().Advance(1.5);
  ASSERT_FALSE(d().IsActive("Event/BlackPanel"));
  ZoomInto("Dia", "btn_ObjZoom_A");
  EXPECT_EQ(tapTub(), "Ring");
  EXPECT_EQ(Words(), std::vector<std::string>{"バスタブの底になにか沈んでる？"});
}

}  // namespace
