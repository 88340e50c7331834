// The whole game played from a fresh installation as a player would, only through taps and drags
// on the screen: splash, title, prologue, the waking scene, the Moon room's gimmicks, the Moon
// door, the Clover door opened with the Clover key, the Clover room as far as the story lets it go
// (the computer's login and desktop, the weather buttons, the record drawer with the Sun key and
// the two empty batteries), the Sun room up to the Leaf key behind the large picture, and on
// through the Leaf and Dia rooms and the Clover desk's switches to the Dog key, the Dog room to
// the ladder pulled down to the roof room, up there to the floor plan that uncovers the basement,
// the crypt to the treasure key, the roof's window and treasure box to the escape, and the roof
// ending, the credits, the ending and the end picture back to the title, cleared. The story flags
// and the bag are checked after each step, and each of the 21 gimmicks is solved in the stretch
// that plays its moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "hints/Game_HintText.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "scenario/CloverSunWalk.h"
#include "scenario/CryptWalk.h"
#include "scenario/DogWalk.h"
#include "scenario/EndingWalk.h"
#include "scenario/FirstStretchPlay.h"
#include "scenario/GimmickLedger.h"
#include "scenario/LeafDiaWalk.h"
#include "scenario/RoofWalk.h"

namespace {

using namespace nwtest;

// The pictures the play script recorded from this walk takes (tools/play/whole-game.txt): each
// room as the player first sees it, the turns of the story and every screen of the end. A picture
// costs about a fifth of a second headless, so the script does not take them all.
const std::set<std::string> kScriptShots = {"01_title_bonus",
                                            "03_waking",
                                            "11_doors",
                                            "12_clover_room",
                                            "16_desktop",
                                            "30_sun_room",
                                            "47_leaf_key",
                                            "50_leaf_dark",
                                            "54_leaf_lit",
                                            "61_dia_room",
                                            "67_dia_panel_set",
                                            "70_dog_room",
                                            "79_dog_tensuke_out",
                                            "85_house_roof_open",
                                            "90_roof_room",
                                            "95_roof_plan",
                                            "91_crypt_room",
                                            "9c_crypt_box_open",
                                            "A0_window_open",
                                            "A2_escape",
                                            "xEndRoll",
                                            "xEnding",
                                            "xEnd",
                                            "Title"};

class Walkthrough : public testing::Test {
 protected:
  void SetUp() override {
    nwtest::ResetGameStatics();
    options_.saveDir = dir_.str();
    // NW_RECORD_SCRIPT=FILE writes the taps of the run as a play script (tools/play/whole-game.txt
    // is made so, at NW_SHOT_SIZE=414x896, the app's own screen).
    if (const char* record = std::getenv("NW_RECORD_SCRIPT")) options_.recordScript = record;
    // NW_SHOT_SIZE=375x667 plays on a shorter screen (in points), to look at its pictures.
    if (const char* size = std::getenv("NW_SHOT_SIZE"))
      std::sscanf(size, "%dx%d", &options_.width, &options_.height);
    driver_ = std::make_unique<nw::Driver>(options_);
  }
  void TearDown() override { driver_.reset(); }

  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  std::string Scene() { return d().world().activeScene(); }

  bool Story(const std::string& f) {
    auto m = data().Data_Story_UnLock();
    auto it = m.find(f);
    return it != m.end() && it->second;
  }
  bool Speak(const std::string& f) {
    auto m = data().Data_Speak_UnLock();
    auto it = m.find(f);
    return it != m.end() && it->second;
  }
  std::vector<std::string> Bag() {
    std::vector<std::string> out;
    for (auto& [slot, item] : data().Data_Item_Bag()) out.push_back(item);
    return out;
  }
  // Waits until the thing can be tapped (shown, and its button on), then taps it.
  void TapWhenReady(const std::string& path, double timeout = 10) {
    ASSERT_TRUE(d().RunUntil([&] { return nwtest::ButtonReady(d(), path); }, timeout)) << path;
    d().Advance(0.4);  // let it settle where it stops moving
    ASSERT_TRUE(d().Tap(path)) << path;
    d().Advance(0.5);
  }
  // Reads every page of the remark that shows within `timeout` seconds, tapping each away.
  // The word bubble is the object "Word", wherever the scene puts it.
  std::string Bubble() {
    nw::GameObject* word = d().world().Find("Word");
    return word ? word->Path() + "/Word" : "Word/Word";
  }
  std::vector<std::string> ReadWords(double timeout = 10) {
    std::vector<std::string> pages;
    const std::string bubble = Bubble();
    if (!d().RunUntil([&] { return d().IsActive(bubble); }, timeout)) return pages;
    auto* next = d().Find(bubble + "/Next")->GetComponent<nw::Button>();
    while (d().IsActive(bubble)) {
      if (!d().RunUntil([&] { return next->interactable; }, 10)) break;
      pages.push_back(d().TextOf(bubble + "/Bubble/WordText"));
      d().Tap(bubble + "/Next");
      d().Advance(0.4);
    }
    return pages;
  }
  void TakeTheItem(const std::string& item) {
    ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kGetItem); }, 3)) << item;
    d().Advance(0.5);
    TapWhenReady(kGetItem + "/Close");
  }
  void CloseCloseUp() { TapWhenReady(kLook + "/Close"); }
  void SelectInBag(const std::string& item) {
    std::vector<std::string> bag = Bag();
    for (size_t i = 0; i < bag.size(); ++i)
      if (bag[i] == item) {
        TapWhenReady(kBagPanel + "/Slot_" + std::to_string(i) + "/btn_Item");
        return;
      }
    FAIL() << item << " is not in the bag";
  }

  // With NW_SHOT_DIR set, the screen at this step is written there as <name>.png, to look at. A
  // recorded script takes the pictures of kScriptShots at the same moments.
  void Shot(const std::string& name) {
    if (kScriptShots.contains(name)) d().NoteShot(name + ".png");
    const char* out = std::getenv("NW_SHOT_DIR");
    if (out && *out)
      nw::CaptureScreen(d().world(), 2 * options_.width, 2 * options_.height,
                        std::string(out) + "/" + name + ".png");
  }

  nwtest::TempSaveDir dir_;
  nw::DriverOptions options_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(Walkthrough, FromAFreshInstallationToTheEndPictureAndTheClearedTitle) {
  // Splash, then the title with the first-start bonus.
  ASSERT_TRUE(d().LoadScene("Splash"));
  ASSERT_TRUE(d().RunUntil([&] { return Scene() == "Title"; }, 15));
  d().RunUntil([&] { return d().IsActive("Canvas/Pops/PopBonus"); }, 10);
  d().Advance(0.6);
  Shot("01_title_bonus");
  TapWhenReady("Canvas/Pops/PopBonus/OK", 10);
  EXPECT_EQ(data().Data_WanCoin(), 5);

  // The start button leads into the prologue, which the player reads to its end.
  TapWhenReady("Canvas/SafeArea/Buttons/btnGameStart");
  ASSERT_TRUE(d().RunUntil([&] { return Scene() == "xPrologue"; }, 5));
  for (int guard = 0; guard < 40 && Scene() == "xPrologue"; ++guard) {
    if (guard == 3 || guard == 9 || guard == 13) {
      d().RunUntil([&] { return d().IsActive(Bubble()); }, 15);
      d().Advance(1);  // the bubble has popped up and typed its line
      Shot("02_prologue_" + std::to_string(guard));
    }
    ReadWords(15);
  }
  ASSERT_TRUE(d().RunUntil([&] { return Scene() == "Game"; }, 20));

  // The waking scene in the Moon room: two remarks, then the boy is up and the room is free.
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{"わんわん！", "...", "コロタの声が聞こえる…"}));
  d().Advance(8);
  Shot("03_waking");
  EXPECT_EQ(ReadWords(20).size(), 6u);
  ASSERT_TRUE(d().RunUntil([&] { return Speak("StoryFirst"); }, 5));
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  walk::GimmickLedger gimmicks;

  // A look at the settings: the volumes, and no way to the title before the game is cleared.
  TapWhenReady("UI/SafeArea/Header/btn_Settings");
  EXPECT_TRUE(d().IsActive("UI/Pops/PopSettings/SettingsPanel"));
  EXPECT_FALSE(d().IsActive("UI/Pops/PopSettings/btn_Title"));
  Shot("03b_settings");
  TapWhenReady("UI/Pops/PopSettings/SettingsPanel/Close");
  EXPECT_FALSE(d().IsActive("UI/Pops/PopSettings"));

  // The hint book on the desk.
  TapWhenReady(kDesk);
  Shot("04_desk");
  TapWhenReady(kDesk + "/HintBook");
  Shot("05_hint_book");
  EXPECT_TRUE(Story("GetHintBook"));
  EXPECT_EQ(ReadWords().size(), 3u);
  d().Advance(2);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));

  // With the book the hint button has come into view: a video buys the hint of the box, and a
  // second one its answer; the book keeps both.
  const std::string hints = "Pop_Hint/";
  TapWhenReady("UI/SafeArea/Header/HintSpot/btn_Hint");
  ASSERT_TRUE(nwtest::WatchRewardedVideo(d(), hints + "PopHint/btn_Video"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(hints + "PopHintView"); }, 5));
  Game_HintText texts;
  EXPECT_EQ(d().TextOf(hints + "PopHintView/HintText"), texts.GimmickHint(1));
  Shot("05b_hint");
  ASSERT_TRUE(nwtest::WatchRewardedVideo(d(), hints + "PopHintView/btn_Answer"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(hints + "PopAnswer/Panel/1"); }, 5));
  EXPECT_EQ(d().TextOf(hints + "PopAnswer/Panel/1/txt_Answer"), texts.GimmickAnswer(1));
  Shot("05c_answer");
  TapWhenReady(hints + "PopAnswer/Close");
  TapWhenReady("UI/SafeArea/Header/HintSpot/btn_Hint");
  TapWhenReady(hints + "PopHint/btn_Book");
  EXPECT_TRUE(d().IsActive(hints + "PopMemo/Scroll/Contents/1"));
  EXPECT_FALSE(d().IsActive(hints + "PopMemo/Scroll/Contents/1/txt_Clear"));
  Shot("05d_book");
  TapWhenReady(hints + "PopMemo/Close");

  // The memo over the desk: its front, then what the wall under it shows.
  TapWhenReady(kDesk + "/Memo");
  EXPECT_TRUE(Story("ViewMoonMemo"));
  Shot("06_memo_front");
  TapWhenReady(kLook + "/Moon_Memo/Memo_F");
  Shot("07_memo_back");
  EXPECT_TRUE(d().IsActive(kLook + "/Moon_Memo/Memo_B"));
  CloseCloseUp();
  TapWhenReady(kBack);

  // The box on the shelf: moon, star, cloud gives the Clover key.
  TapWhenReady(kShelf);
  Shot("07b_shelf");
  TapWhenReady(kShelf + "/Box");
  EXPECT_TRUE(Story("ViewMoonBox"));
  Shot("07c_box");
  for (int b : {1, 3, 4}) TapWhenReady(kLook + "/Moon_Box/Close/btn_" + std::to_string(b));
  EXPECT_TRUE(Story("MoonBoxUnlockA"));
  gimmicks.Solved("the Moon box's first sequence", {1});
  d().Advance(0.8);
  Shot("08_clover_key");
  TakeTheItem("Key_Clover");
  EXPECT_TRUE(Story("GetCloverKey"));
  EXPECT_EQ(Bag()[0], "Key_Clover");
  CloseCloseUp();
  TapWhenReady(kBack);

  // The Moon key by the bed.
  TapWhenReady(kBed);
  Shot("09_bed");
  TapWhenReady(kBed + "/Key_Moon");
  TakeTheItem("Key_Moon");
  EXPECT_TRUE(Story("GetMoonKey"));
  EXPECT_EQ(Bag()[1], "Key_Moon");
  TapWhenReady(kBack);

  // The door, with the Moon key selected in the bag.
  SelectInBag("Key_Moon");
  Shot("10_key_selected");
  TapWhenReady(kMoon + "/btn_Door");
  EXPECT_TRUE(Story("DoorMoonOpen"));
  EXPECT_EQ(ReadWords(), std::vector<std::string>{"カギが開いたみたい"});
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{"扉がいっぱいある…",
                                                   "次の部屋に入るには\n専用のカギが必要そう"}));
  EXPECT_EQ(Bag()[1], "null");
  d().Advance(1.5);
  Shot("11_doors");

  // Back on the house level the other doors have appeared: the Clover key opens the Clover room.
  SelectInBag("Key_Clover");
  TapWhenReady("Asset/HomeView/gr_Clover/Lock_Filter/Button_Filter");
  EXPECT_TRUE(Story("DoorCloverOpen"));
  EXPECT_EQ(Bag()[0], "null");
  ASSERT_TRUE(
      d().RunUntil([&] { return !d().IsActive("Asset/HomeView/gr_Clover/Lock_Filter"); }, 5));
  TapWhenReady("Asset/HomeView/gr_Clover/btn_RoomZoom");
  EXPECT_EQ(M_Static::NowZoom, "Room");
  d().Advance(1);
  Shot("12_clover_room");
  EXPECT_FALSE(ReadWords().empty()) << "the boy's first words in the room";
  ASSERT_TRUE(d().RunUntil([&] { return Speak("RoomClover"); }, 5));

  // The Clover room as far as the story lets it go: the record sleeve, the computer's login and
  // desktop, the weather buttons, the record drawer with the Sun key and the two empty batteries.
  walk::Player p(d(), [this](const std::string& name) { Shot(name); });
  walk::PlayCloverRoom(p);
  EXPECT_TRUE(Story("PcLogin") && Story("WhetherUnlock") && Story("GetSunKey"));
  EXPECT_EQ(Bag(),
            (std::vector<std::string>{"Battery_A_e", "Key_Sun", "Battery_B_e", "null", "null"}));
  gimmicks.Solved("the Clover room's password and weather buttons", {2, 3});
  if (HasFatalFailure()) return;

  walk::PlaySunRoom(p);
  EXPECT_TRUE(Story("PicLUnLock") && Story("GetLeafKey"));
  gimmicks.Solved("the Sun room's charger and large picture", {5, 6});
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Key_Leaf", "null", "null", "null", "null"}));
  if (HasFatalFailure()) return;

  // On through the Leaf and Dia rooms, to the bath panel set behind the Dia window's glass, and
  // back in the Clover room the desk drawer's switches and the Dog key.
  walk::PlayLeafRoom(p);
  if (HasFatalFailure()) return;
  gimmicks.Solved("the Leaf room", {7, 8, 9, 10});
  walk::PlayDiaRoom(p);
  EXPECT_TRUE(Story("SetPanel"));
  gimmicks.Solved("the Dia room", {11});
  EXPECT_EQ(Bag(), (std::vector<std::string>{"null", "null", "null", "null", "null"}));
  if (HasFatalFailure()) return;
  walk::PlayCloverSwitches(p);
  EXPECT_TRUE(Story("GetInuKey"));
  gimmicks.Solved("the Clover desk's switches", {4});
  if (HasFatalFailure()) return;

  // The Dog room: the three stones, Tensuke out of his cage, the stick and the ladder.
  walk::PlayDogStretch(p);
  EXPECT_TRUE(Story("InuUnLock"));
  EXPECT_TRUE(Story("LadderUnLock"));
  EXPECT_EQ(Bag(), (std::vector<std::string>{"null", "null", "null", "null", "null"}));
  gimmicks.Solved("the Dog room", {12, 13, 14, 15, 16});
  if (HasFatalFailure()) return;

  // Up the ladder to the roof: the dog food, the paper unfolded, the floor plan that uncovers the
  // basement; the dog food fed in the Sun room for the card key.
  walk::PlayRoofFirstVisit(p);
  EXPECT_TRUE(Story("CryptUnLock"));
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Dog_Food", "PaperOpen", "null", "null", "null"}));
  gimmicks.Solved("the roof room's first visit", {});
  if (HasFatalFailure()) return;
  walk::PlayDogFood(p);
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Key_Card", "PaperOpen", "null", "null", "null"}));
  gimmicks.Solved("the dog food", {17});
  if (HasFatalFailure()) return;

  // The crypt: the window key, the heart door, the milk, the glass case, the lights, the paper on
  // the picture and the number box with the treasure key.
  walk::PlayCrypt(p, /*noticeWords=*/false);
  EXPECT_TRUE(Story("CryptBoxUnlock"));
  EXPECT_TRUE(Story("GetYaneBoxKey"));
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Milk_B", "Key_Takara", "Key_Mado", "null", "null"}));
  gimmicks.Solved("the crypt", {18, 19, 20});
  if (HasFatalFailure()) return;

  // Back on the roof: the window, the treasure box's parachute and the escape.
  walk::PlayRoofEscape(p);
  EXPECT_TRUE(Story("EscapeHouse"));
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Milk_B", "null", "null", "null", "null"}));
  gimmicks.Solved("the escape", {21});
  if (HasFatalFailure()) return;

  // The roof ending, the credits, the ending and the end picture, then the cleared title.
  ending::Walk end(d(), [this](const std::string& name) { Shot(name); });
  ASSERT_TRUE(end.FromEscapeToTitle());
  EXPECT_TRUE(Story("Ending"));
  EXPECT_TRUE(data().Set_OneEvent()["GameClear"]);
  EXPECT_FALSE(d().IsActive("Canvas/SafeArea/Buttons/btnGameStart"));
  EXPECT_TRUE(d().IsActive("Canvas/SafeArea/Buttons/btnNewGame"));
  gimmicks.AllSolved();

  // The clear is on disk: the app started again on the same folder opens on the cleared title.
  driver_.reset();
  nwtest::ResetGameStatics();
  options_.recordScript.clear();  // the recorded script ends with the game cleared
  driver_ = std::make_unique<nw::Driver>(options_);
  ASSERT_TRUE(d().LoadScene("Splash"));
  ASSERT_TRUE(d().RunUntil([&] { return Scene() == "Title"; }, 15));
  EXPECT_TRUE(d().RunUntil([&] { return d().IsActive("Canvas/SafeArea/Buttons/btnNewGame"); }, 5));
  EXPECT_FALSE(d().IsActive("Canvas/SafeArea/Buttons/btnGameStart"));
  EXPECT_TRUE(Story("Ending"));
  EXPECT_TRUE(data().Set_OneEvent()["GameClear"]);
}

}  // namespace
