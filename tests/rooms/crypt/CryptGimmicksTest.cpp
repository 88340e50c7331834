// The inner crypt's gimmicks, from saves with the heart door open: the glass case's letter code,
// the three lights and their switch behind the glass, the paper laid on the right-hand picture,
// the number box's wheels and code, the milk in the cold cupboard, and diary entry C on the
// Clover computer once the heart door is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/crypt/CryptGimmicks.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

const std::string kLook = "Pop_Look/Pop_Look/";
const std::string kGlas = kLook + "Crypt_Glas/";
const std::string kBox = kLook + "Crypt_Box/";
const std::string kPicB = kLook + "Crypt_Picture_B/";
const std::string kMilk = kLook + "Crypt_Milk/";

class CryptGimmicks : public nwtest::CryptTest {
 protected:
  void SetUp() override {
    CryptTest::SetUp();
    M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
  }
  void TearDown() override {
    M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
    CryptTest::TearDown();
  }
  // In the crypt with the heart door open, and these flags more.
  void StartInside(const std::vector<std::string>& more = {},
                   const std::vector<std::string>& bag = {}) {
    std::vector<std::string> flags = With({"GetCardKey", "DoorHeartOpen", "DiaryUnlock_C"});
    flags.insert(flags.end(), more.begin(), more.end());
    StartWith(flags, bag);
  }
  // Opens a close-up as the player does: the room, the furniture, the thing on it.
  void Open(const std::string& furniture, const std::string& thing) {
    IntoCrypt(furniture);
    TapOn(std::string(kRoom) + furniture + "/" + thing);
  }
  void Type(const std::string& keys) {
    for (char k : keys) {
      if (k == '>') {
        TapOn(kGlas + "Keyboard/Enter", 0.1);
      } else {
        const std::string key = kGlas + "Keyboard/Key_" + std::string(1, k);
        // A key already typed in this entry is inert: the tap lands but does nothing.
        ASSERT_TRUE(d().Tap(key)) << key;
        d().Advance(0.1);
      }
    }
  }
  bool Interactable(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Button>()->interactable;
  }
  float GlassY() { return d().Find(kGlas + "Glass")->transform().localPosition().y; }
  // The colour each light shows, '-' when dark; '*' after it when its circle mark shows.
  std::string Lights() {
    std::string out;
    for (const char* l : {"Light_A", "Light_B", "Light_C"}) {
      const std::string light = kGlas + l + "/";
      char c = '-';
      if (Shown(light + "Blue")) c = 'B';
      if (Shown(light + "Red")) c = 'R';
      if (Shown(light + "Yellow")) c = 'Y';
      out += c;
      if (Shown(light + "Start")) out += '*';
      out += ' ';
    }
    out.pop_back();
    return out;
  }
  // Which pip under each light is lit ('-' for none, more than one lit shows as '!').
  std::string Pips() {
    std::string out;
    for (const char* l : {"Light_A", "Light_B", "Light_C"}) {
      const nw::GameObject* steps = d().Find(kGlas + l + "/Steps");
      char c = '-';
      for (size_t i = 0; i < steps->children().size(); ++i)
        if (steps->children()[i]->activeInHierarchy())
          c = c == '-' ? static_cast<char>('0' + i) : '!';
      out += c;
    }
    return out;
  }
  std::string Digits() {
    std::string out;
    for (const char* w : {"btn_A", "btn_B", "btn_C"}) out += d().TextOf(kBox + w + "/Text");
    return out;
  }
  void Dial(int a, int b, int c) {
    const std::pair<const char*, int> wheels[] = {{"btn_A", a}, {"btn_B", b}, {"btn_C", c}};
    for (const auto& [w, n] : wheels)
      for (int i = 0; i < n; ++i) TapOn(kBox + w, 0.05);
  }
};

// The letters in order decide, not the entry: each key counts once per entry (a second tap on
// it does nothing), only the first four letters are kept, Enter frees the keys, and a shorter
// entry overwrites only the first letters, so the fourth one kept from before can complete it.
TEST_F(CryptGimmicks, TheGlassCaseOpensOnKWDU) {
  const struct {
    const char* keys;  // '>' is Enter
    bool opens;
  } cases[] = {
      {"KWDU>", true},  {"KWD>", false},      {"WKDU>", false},     {"KWDUM>", true},
      {"KKWDU>", true}, {"MWDU>KWD>", true},  {"KWDE>KWD>", false}, {"KWDU", false},
      {"DUKW>", false}, {"KWRE>KWD>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    StartInside({"MilkUnLock"});
    Open("btn_ObjZoom_A", "Case");
    const int jingles = Played("se_correct");
    Type(c.keys);
    d().Advance(0.6);
    EXPECT_EQ(Story("CaseUnLock"), c.opens);
    EXPECT_EQ(Shown(kGlas + "LED_UnLock"), c.opens);
    EXPECT_EQ(Shown(kGlas + "LED_Lock"), !c.opens);
    EXPECT_FLOAT_EQ(GlassY(), c.opens ? Obj_Crypt_Glas::kGlassUpY : 6);
    EXPECT_EQ(Played("se_correct") - jingles, c.opens ? 1 : 0);
  }
}

// Typed keys go inert until Enter, a fifth one too though it is not kept; the screen shows the
// letters kept; Enter clears it and frees every key.
TEST_F(CryptGimmicks, TypedKeysGoInertUntilEnter) {
  StartInside({"MilkUnLock"});
  Open("btn_ObjZoom_A", "Case");
  Type("MEKNR");
  for (char k : std::string("MEKNR"))
    EXPECT_FALSE(Interactable(kGlas + "Keyboard/Key_" + std::string(1, k))) << k;
  EXPECT_TRUE(Interactable(kGlas + "Keyboard/Key_U"));
  EXPECT_EQ(d().TextOf(kGlas + "Display/Text"), "MEKN");
  Type(">");
  EXPECT_EQ(d().TextOf(kGlas + "Display/Text"), "");
  for (char k : std::string(Obj_Crypt_Glas::kLetters))
    EXPECT_TRUE(Interactable(kGlas + "Keyboard/Key_" + std::string(1, k))) << k;
}

// An opened case shows its glass raised and the lamp on at every later look, and the room's case
// has no glass; the switch behind the glass cannot be pressed until then.
TEST_F(CryptGimmicks, TheGlassKeepsTheSwitchUntilTheCaseIsOpen) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "case open" : "case shut");
    StartInside(open ? std::vector<std::string>{"MilkUnLock", "CaseUnLock"}
                     : std::vector<std::string>{"MilkUnLock"});
    EXPECT_EQ(Shown(std::string(kRoom) + "btn_ObjZoom_A/Glass"), !open);
    Open("btn_ObjZoom_A", "Case");
    EXPECT_FLOAT_EQ(GlassY(), open ? Obj_Crypt_Glas::kGlassUpY : 6);
    EXPECT_EQ(Shown(kGlas + "LED_UnLock"), open);
    TapOn(kGlas + "Switch", 0.2);
    EXPECT_EQ(Lights() != "- - -", open);
  }
}

// Each on-press moves every light one step on its cycle; the off-presses between go dark. The
// middle light's cycle is five steps long: its circle shows on the first and the sixth on-press.
// The pips under each light count that light's own steps (3, 5 and 4) and light the one shown.
TEST_F(CryptGimmicks, TheLightsStepThroughTheirColourCycles) {
  StartInside({"MilkUnLock", "CaseUnLock"});
  Open("btn_ObjZoom_C", "Lights");
  const std::vector<std::string> onPresses = {
      "B R* Y*", "Y* B B", "Y Y R", "B R Y", "Y* Y Y*", "Y R* B", "B B R",
  };
  EXPECT_EQ(Lights(), "- - -");
  for (size_t i = 0; i < onPresses.size(); ++i) {
    SCOPED_TRACE(i + 1);
    TapOn(kGlas + "Switch", 0.1);
    EXPECT_EQ(Lights(), onPresses[i]);
    const std::string pips = {static_cast<char>('0' + i % 3), static_cast<char>('0' + i % 5),
                              static_cast<char>('0' + i % 4)};
    EXPECT_EQ(Pips(), pips);
    EXPECT_TRUE(Shown(kGlas + "Switch/On"));
    TapOn(kGlas + "Switch", 0.1);
    EXPECT_EQ(Lights(), "- - -");
    EXPECT_EQ(Pips(), "---");
    EXPECT_TRUE(Shown(kGlas + "Switch/Off"));
  }
  EXPECT_EQ(Played("se_switch"), 2 * static_cast<int>(onPresses.size()));
}

// A light tapped is not a dead tap: the boy says what the lights do, and the light stays as it was.
TEST_F(CryptGimmicks, ATappedLightSaysHowTheLightsWork) {
  StartInside({"MilkUnLock", "CaseUnLock"});
  Open("btn_ObjZoom_C", "Lights");
  TapOn(kGlas + "Switch", 0.1);
  for (const char* l : {"Light_A", "Light_B", "Light_C"}) {
    SCOPED_TRACE(l);
    TapOn(kGlas + l, 0.1);
    EXPECT_EQ(Words(), Obj_Crypt_Light::kLooked.Lines());
    EXPECT_EQ(Lights(), "B R* Y*");
  }
}

// Only the unfolded paper is laid on the picture: it leaves the bag, shows on the picture at
// once and in the room once the close-up closes, and stays there.
TEST_F(CryptGimmicks, TheUnfoldedPaperIsLaidOnTheRightHandPicture) {
  const struct {
    std::string selected;
    bool lays;
  } cases[] = {{"", false}, {"Key_Mado", false}, {"PaperOpen", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected.empty() ? "nothing selected" : c.selected);
    StartInside({}, {"Key_Mado", "PaperOpen"});
    Open("btn_ObjZoom_B", "Picture_B");
    const int rustles = Played("se_paper");
    if (!c.selected.empty()) Select(c.selected);
    TapOn(kPicB + "Picture/btnPaper");
    EXPECT_EQ(Story("CryptPicPaper"), c.lays);
    EXPECT_EQ(Shown(kPicB + "Picture/Paper"), c.lays);
    EXPECT_EQ(Bag()[1], c.lays ? "null" : "PaperOpen");
    EXPECT_EQ(Played("se_paper") - rustles, c.lays ? 1 : 0);
    CloseLook();
    EXPECT_EQ(Shown(std::string(kRoom) + "btn_ObjZoom_B/Paper"), c.lays);
  }
  // At a later look the paper is there and the picture takes nothing more.
  StartInside({"CryptPicPaper"});
  Open("btn_ObjZoom_B", "Picture_B");
  EXPECT_TRUE(Shown(kPicB + "Picture/Paper"));
  EXPECT_FALSE(Interactable(kPicB + "Picture/btnPaper"));
}

// Only 8-0-7 opens the box; it blocks the input, opens after 0.8 s and gives the treasure key.
TEST_F(CryptGimmicks, TheNumberBoxOpensOn807AndGivesTheTreasureKey) {
  const struct {
    int a, b, c;
    bool opens;
  } cases[] = {{8, 0, 7, true},  {8, 0, 6, false}, {7, 0, 7, false}, {0, 0, 0, false},
               {8, 10, 7, true}, {18, 0, 7, true}, {0, 8, 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "-" << c.b << "-" << c.c);
    StartInside();
    M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
    Open("btn_ObjZoom_D", "Box");
    const int openings = Played("se_chest_open");
    Dial(c.a, c.b, c.c);
    EXPECT_EQ(Story("CryptBoxUnlock"), c.opens);
    if (!c.opens) {
      d().Advance(1.5);
      EXPECT_FALSE(GetItemPopupOpen());
      EXPECT_TRUE(Shown(kBox + "Closed"));
      continue;
    }
    EXPECT_TRUE(Game_Event::instance->go_BlackPanel->activeSelf());
    EXPECT_EQ(Played("se_chest_open") - openings, 1);
    d().Advance(0.85);
    EXPECT_TRUE(Shown(kBox + "Open"));
    EXPECT_FALSE(Interactable(kBox + "btn_A"));
    EXPECT_TRUE(Story("GetYaneBoxKey")) << "the key is stored as it is given";
    TakeItem();
    EXPECT_EQ(Bag()[0], "Key_Takara");
    CloseLook();
    EXPECT_TRUE(Shown(std::string(kRoom) + "btn_ObjZoom_D/Open"));
    EXPECT_FALSE(Shown(std::string(kRoom) + "btn_ObjZoom_D/Closed"));
  }
}

// A full bag when the key is due: the bag's words, no key; the next look offers it again.
TEST_F(CryptGimmicks, AFullBagGetsTheKeyAtTheNextLook) {
  StartInside({}, FullBag("Key_Mado"));
  Open("btn_ObjZoom_D", "Box");
  Dial(8, 0, 7);
  d().Advance(0.9);
  EXPECT_FALSE(Words().empty());
  EXPECT_TRUE(Story("CryptBoxUnlock"));
  EXPECT_FALSE(Story("GetYaneBoxKey"));
  CloseLook();
  data().Save_BagItem(4, "null");
  Game_Event::instance->BagItemReload();
  TapOn(std::string(kRoom) + "btn_ObjZoom_D/Box");
  EXPECT_TRUE(Shown(kBox + "Open"));
  TakeItem();
  EXPECT_TRUE(Story("GetYaneBoxKey"));
  EXPECT_EQ(Bag()[4], "Key_Takara");
}

// The wheels stay where they were left when the close-up closes, going round past 9; a new run
// of the game (its run-time values back at their start) starts them at 0 again, for nothing of
// them is saved.
TEST_F(CryptGimmicks, TheWheelsSurviveTheCloseUpButNotARestart) {
  StartInside();
  Open("btn_ObjZoom_D", "Box");
  EXPECT_EQ(Digits(), "000");
  Dial(3, 11, 4);
  EXPECT_EQ(Digits(), "314");
  CloseLook();
  TapOn(std::string(kRoom) + "btn_ObjZoom_D/Box");
  EXPECT_EQ(Digits(), "314");
  EXPECT_FALSE(Story("CryptBoxUnlock"));
  M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
  StartInside();
  Open("btn_ObjZoom_D", "Box");
  EXPECT_EQ(Digits(), "000");
}

// The bottle in the cold cupboard turns round with the arrows, full until the milk is poured,
// and a tap on it takes it; the room's cupboard is empty after.
TEST_F(CryptGimmicks, TheMilkTurnsRoundAndIsTaken) {
  StartInside();
  Open("btn_ObjZoom_F", "Cupboard");
  EXPECT_TRUE(Shown(kMilk + "Bottle/Front/Full"));
  EXPECT_FALSE(Shown(kMilk + "Bottle/Back"));
  for (bool back : {true, false, true}) {
    TapOn(kMilk + "Bottle/Turn", 0.1);
    EXPECT_EQ(Shown(kMilk + "Bottle/Back/Full"), back);
    EXPECT_EQ(Shown(kMilk + "Bottle/Front"), !back);
  }
  TapOn(kMilk + "Bottle");
  TakeItem();
  EXPECT_TRUE(Story("GetMilk"));
  EXPECT_EQ(Bag()[0], "Milk_A");
  EXPECT_FALSE(Shown(kMilk + "Bottle"));
  CloseLook();
  EXPECT_FALSE(Shown(std::string(kRoom) + "btn_ObjZoom_F/Milk_A"));
}

// Once the milk has been poured the bottle's faces are the empty ones.
TEST_F(CryptGimmicks, ThePouredMilkLeavesTheEmptyFaces) {
  StartInside({"MilkUnLock"});
  Open("btn_ObjZoom_F", "Cupboard");
  EXPECT_TRUE(Shown(kMilk + "Bottle/Front/Empty"));
  EXPECT_FALSE(Shown(kMilk + "Bottle/Front/Full"));
}

// The heart door opened with the card: diary entry C waits on the Clover computer, announced
// when the view comes back to the house.
TEST_F(CryptGimmicks, TheHeartDoorBringsDiaryEntryC) {
  StartWith(nwtest::kFlagsInCrypt, {"Key_Card"});
  data().Save_Speak_UnLock("DiaryReedA");
  data().Save_Speak_UnLock("DiaryReedB");
  IntoCrypt("btn_ObjZoom_E");
  Select("Key_Card");
  TapOn(std::string(kRoom) + "btn_ObjZoom_E/HeartDoor", 1);
  EXPECT_TRUE(Story("DoorHeartOpen"));
  EXPECT_TRUE(Story("DiaryUnlock_C"));
  TapOn("UI/SafeArea/Header/btn_ZoomOut");
  TapOn("UI/SafeArea/Header/btn_ZoomOut", 0.8);
  EXPECT_EQ(Words(), std::vector<std::string>{"* パソコンに通知がきました *"});
  EXPECT_TRUE(Shown("Asset/HomeView/gr_Clover/btn_RoomZoom/btn_ObjZoom_A/Info/oZero_Info"));
  ZoomInto("Clover", "btn_ObjZoom_A");
  TapOn("Asset/HomeView/gr_Clover/btn_RoomZoom/btn_ObjZoom_A/PC_Desktop");
  EXPECT_TRUE(Shown(kLook + "Clover_PC/Screen/Desktop/DiaryC"));
  EXPECT_TRUE(Shown(kLook + "Clover_PC/Screen/Desktop/DiaryC/Batch"));
}

}  // namespace
