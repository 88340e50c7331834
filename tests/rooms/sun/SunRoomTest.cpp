// The Sun room's gimmicks in the game scene, each from a save with its start flags: the charger
// (its slots, the three-minute countdown and a restart after the charge time), the remote control
// and the television, the two pictures, and feeding the dogs at the food case.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_Look.h"
#include "game/PopContents.h"
#include "game/RoomTexts.h"
#include "platform/Driver.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/sun/SunRoom.h"

namespace {

using Strings = std::vector<std::string>;

// Parent object of the close-ups. An open one hangs under it by its prefab name, so the charger's
// slot is kLook + "/Sun_BC/Charger/Slot_L", and kLook itself goes inactive when the look closes.
const std::string kLook = "Pop_Look/Pop_Look";
// The zoomed view of the room, with one btn_ObjZoom child per piece of furniture. The small
// objects the gimmicks uncover (key, stone, card key) are checked below this path.
const std::string kRoom = "Asset/HomeView/gr_Sun/btn_RoomZoom";
// Things seen in the room itself: the charger's bubble and lamps, the television and the dogs'
// scenes.
const std::string kObjects = "Asset/HomeView/gr_Sun/Objects";

// Drives the real game scene through the base class's driver d() and checks both the save and the
// objects on screen. The usual order is Prepare, OpenCloseUp, Select, Tap, then CloseCloseUp.
// Prepare reloads the scene and resets the game's statics, so the selected item is set after it.
// Time moves only as far as the helpers advance it, which is why each of them ends with a short
// wait.
class SunRoomTest : public nwtest::GameSceneTest {
 protected:
  M_Data& data() { return *M_Data::instance; }
  bool Story(const std::string& f) { return M_Data::StoryFlag(f); }
  // Empty slots are included as "null", so the result is compared with Slots(...), not with a bare
  // list of items.
  Strings Bag() {
    Strings out;
    for (auto& [slot, item] : data().Data_Item_Bag()) out.push_back(item);
    return out;
  }
  // Five slots from the items given, the rest empty.
  static Strings Slots(Strings items) {
    // Fixes the length at five: {"Key_Sun"} becomes "Key_Sun" and four "null". A list longer than
    // five would be cut.
    items.resize(5, "null");
    return items;
  }
  std::string Commons(const std::string& key) { return data().Data_Commons().at(key); }
  // The save as the case needs it, then the game scene again.
  void Prepare(const Strings& flags, const Strings& bag = {},
               const std::vector<std::pair<std::string, std::string>>& commons = {}) {
    // Flags are only added here, never cleared. Tests that loop over cases therefore call NewGame
    // before Prepare, while a second Prepare without it builds on the flags of the first.
    for (const auto& f : flags) data().Save_Story_UnLock(f);
    const Strings slots = Slots(bag);
    // All five slots are written, so leaving `bag` out empties the bag. Commons differ: only the
    // keys passed in are overwritten and the others keep their value.
    for (int i = 0; i < 5; ++i) data().Save_BagItem(i, slots[static_cast<size_t>(i)]);
    for (const auto& [key, value] : commons) data().Save_Commons(key, value);
    Reload();
  }
  // Starts the scene again from what is in the save, which is how a test shows that a state is
  // rebuilt and not just left over on screen. A failed ASSERT ends only this helper: the failure
  // is recorded, but the calling test runs on.
  void Reload() {
    nwtest::ResetGameStatics();
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }
  void Select(const std::string& item) { Game_BagItem::sssSelectItem = item; }
  // Opens a close-up directly by its prefab name, without going through the room's furniture. The
  // name goes into the static first, because the open call itself is given an empty argument. The
  // half second lets the popup finish opening before anything in it is tapped.
  void OpenCloseUp(const std::string& name) {
    Game_Pop_Look::sssPopLookPrefabName = name;
    d().Find(kLook)->GetComponent<PopContents>()->Push_PopOpen("");
    d().Advance(0.5);
  }
  // Closing matters beyond tidying up: several tests look at the room only after this, when it has
  // taken over what changed in the close-up.
  void CloseCloseUp() {
    ASSERT_TRUE(d().Tap(kLook + "/Close"));
    d().Advance(0.5);
  }
  // Runs the game for 0.1 s after the tap so that its effects can be checked on the next line.
  // Where a state must be seen at the very moment of the tap, tests call d().Tap directly.
  void Tap(const std::string& path) {
    ASSERT_TRUE(d().Tap(path)) << path;
    d().Advance(0.1);
  }
  bool Shown(const std::string& path) { return d().IsActive(path); }
  // Reads the sprite straight from the object found, so the path must exist and carry an Image.
  std::string Sprite(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Image>()->sprite.name;
  }
  // Presses on the object at `path`, slides `dx`, `dy` screen pixels and lets go.
  void Slide(const std::string& path, float dx, float dy) {
    // The slide starts at the object's centre on the screen, and the offsets are relative to that.
    // Screen y grows downwards: the picture is slid up with dy = -200.
    nw::Vec2 from;
    ASSERT_TRUE(d().ScreenCenter(d().Find(path), from)) << path;
    d().Drag(from, {from.x + dx, from.y + dy}, 12);
    d().Advance(0.1);
  }
  // Taps an item lying there and closes the get-item popup it opens.
  void TakeItem(const std::string& path) {
    // The two waits frame the popup: the first lets it open before its Close button is tapped, the
    // second lets it leave before the test touches the scene again.
    Tap(path);
    d().Advance(0.6);
    ASSERT_TRUE(d().Tap("Pop_Item/Pop_GetItemView/Close"));
    d().Advance(0.6);
  }
  bool Interactable(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Button>()->interactable;
  }
  // Counts how often a clip has been started. The count keeps growing through a test, so a loop
  // over cases takes it before the tap and compares the difference.
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    // -1 tells a world without the NullAudio recorder from one where the clip has simply not been
    // played.
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  // The remark that shows within `wait` seconds, read to its end.
  Strings ReadWords(double wait = 0.6) {
    // The outcome of the wait is not checked, because silence is a valid answer: if no remark
    // turns up, the caller gets an empty list and can compare with that.
    d().RunUntil([&] { return Shown("Word/Word"); }, wait);
    d().Advance(0.3);
    Strings pages = nwtest::ReadWordsToTheirClose(d());
    d().Advance(0.5);
    return pages;
  }
};

// --- the charger ---------------------------------------------------------------------------------

TEST(SunCountdown, MinutesAndTwoDigitSeconds) {
  // The values sit at the edges: 180 and 60 are full minutes, 179 and 59 the second after one,
  // where the minute drops. 61 and 9 need the leading zero, "1:01" and "0:09", and 0 must still
  // print a minute.
  const std::pair<long long, const char*> cases[] = {{180, "3:00"}, {179, "2:59"}, {61, "1:01"},
                                                     {60, "1:00"},  {59, "0:59"},  {9, "0:09"},
                                                     {0, "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(sun::CountdownText(seconds), text) << seconds;
}

struct ChargerCase {
  // One tap on one charger slot, with the save before it and after it. The string "null" means an
  // empty slot in the charger and in the bag, and as `select` it means that no item is chosen.
  const char* name;
  Strings flags;
  std::string left, right;  // what the slots hold
  Strings bag;
  std::string select;
  // 'L' or 'R', the last letter of the slot's object name.
  char slot;
  std::string leftAfter, rightAfter;
  // Trailing empty slots may be left out, but a gap in front must be spelled out: {"null",
  // "Battery_B_e"} says that the bag does not close up when its first item is used.
  Strings bagAfter;
  // Flags that must be set after the tap; others are not looked at. An empty list also means that
  // the tap had no effect and must make no sound.
  Strings flagsAfter;
  bool bagFullWords = false;
};

TEST_F(SunRoomTest, ChargerSlotsTakeEmptyBatteriesAndGiveThemBackCharged) {
  // Whether the batteries are charged is told by these flags, not by the slots. In the cases below
  // a slot still holds "Battery_A_e" after ChargeEnd, and the item becomes "Battery_A_h" only as
  // it moves into the bag.
  const Strings charging = {"ChargeBatteryL", "ChargeBatteryR", "ChargeStart"};
  const Strings charged = {"ChargeBatteryL", "ChargeBatteryR", "ChargeStart", "ChargeEnd"};
  // Five real items and no "null", so a battery coming out has nowhere to go.
  const Strings full = {"Key_Sun", "Key_Leaf", "Kakera_B", "Dog_Food", "Milk_A"};
  const ChargerCase cases[] = {
      {"a wrong item does nothing",
       {},
       "null",
       "null",
       {"Key_Sun"},
       "Key_Sun",
       'L',
       "null",
       "null",
       {"Key_Sun"},
       {}},
      {"nothing selected does nothing",
       {},
       "null",
       "null",
       {},
       "null",
       'R',
       "null",
       "null",
       {},
       {}},
      {"one battery goes in",
       {},
       "null",
       "null",
       {"Battery_A_e", "Battery_B_e"},
       "Battery_A_e",
       'L',
       "Battery_A_e",
       "null",
       {"null", "Battery_B_e"},
       {"ChargeBatteryL"}},
      {"the second one starts the charge",
       {"ChargeBatteryL"},
       "Battery_A_e",
       "null",
       {"Battery_B_e"},
       "Battery_B_e",
       'R',
       "Battery_A_e",
       "Battery_B_e",
       {},
       {"ChargeBatteryR", "ChargeStart"}},
      {"a battery on a filled slot stays in the bag",
       {"ChargeBatteryL"},
       "Battery_B_e",
       "null",
       {"Battery_A_e"},
       "Battery_A_e",
       'L',
       "Battery_B_e",
       "null",
       {"Battery_A_e"},
       {}},
      {"no taking out while charging",
       charging,
       "Battery_A_e",
       "Battery_B_e",
       {},
       "null",
       'L',
       "Battery_A_e",
       "Battery_B_e",
       {},
       {}},
      {"taken out charged",
       charged,
       "Battery_A_e",
       "Battery_B_e",
       {},
       "null",
       'L',
       "null",
       "Battery_B_e",
       {"Battery_A_h"},
       {"ChargeBatteryOutL"}},
      {"battery B comes out as B from either slot",
       charged,
       "Battery_B_e",
       "Battery_A_e",
       {"Key_Sun"},
       "null",
       'L',
       "null",
       "Battery_A_e",
       {"Key_Sun", "Battery_B_h"},
       {"ChargeBatteryOutL"}},
      {"a full bag keeps it in the charger",
       charged,
       "Battery_A_e",
       "Battery_B_e",
       full,
       "null",
       'R',
       "Battery_A_e",
       "Battery_B_e",
       full,
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    // The flags and the slot contents are separate entries in the save, so a case has to give both
    // in a matching state.
    Prepare(c.flags, c.bag, {{"BC_Case_L", c.left}, {"BC_Case_R", c.right}});
    const Strings before = Bag();
    OpenCloseUp("Sun_BC");
    Select(c.select);
    // The recorder is not emptied between cases, so the silent ones are checked against this count
    // and not against zero.
    const int clicks = Played("se_battery");
    Tap(kLook + "/Sun_BC/Charger/Slot_" + std::string(1, c.slot));
    EXPECT_EQ(Commons("BC_Case_L"), c.leftAfter);
    EXPECT_EQ(Commons("BC_Case_R"), c.rightAfter);
    EXPECT_EQ(Bag(), Slots(c.bagAfter));
    for (const auto& f : c.flagsAfter) EXPECT_TRUE(Story(f)) << f;
    // The battery sound belongs to a battery really going in or out. A wrong item, a filled slot,
    // a running charge and a full bag all leave it unplayed.
    if (c.flagsAfter.empty()) {
      EXPECT_EQ(Played("se_battery"), clicks) << "silent";
    }
    EXPECT_EQ(Shown(kLook + "/Sun_BC/Charger/Slot_L/Battery"), c.leftAfter != "null");
    EXPECT_EQ(Shown(kLook + "/Sun_BC/Charger/Slot_R/Battery"), c.rightAfter != "null");
    // Read in each case, also in the quiet ones, so a remark where none belongs fails too. Only
    // the full bag is expected to speak.
    const Strings words = ReadWords();
    EXPECT_EQ(words, c.bagFullWords ? Strings{Game_Event::kBagFull} : Strings{});
    // Compares the real bag before and after the tap, so the bag must have changed in just those
    // cases whose table row says so.
    EXPECT_EQ(before == Bag(), c.bagAfter == c.bag);
    CloseCloseUp();
  }
}

TEST_F(SunRoomTest, ChargeCountsDownThreeMinutesAndEndsGreenInTheChargerAndTheRoom) {
  Prepare({"ChargeBatteryL"}, {"Battery_B_e"}, {{"BC_Case_L", "Battery_A_e"}});
  OpenCloseUp("Sun_BC");
  Select("Battery_B_e");
  Tap(kLook + "/Sun_BC/Charger/Slot_R");
  ASSERT_TRUE(Story("ChargeStart"));
  // The save holds the moment the charge ends, not a duration, so the time left is the difference
  // from now. The tap has already used about 0.1 s, hence the tolerance of a second and the two
  // texts allowed below: 179.9 s may already read 2:59.
  const auto left = data().Data_ChargeTime() - nw::Now();
  EXPECT_NEAR(std::chrono::duration<double>(left).count(), 180, 1);
  const std::string timer = kLook + "/Sun_BC/Hukidashi/Timer";
  const std::string start = d().TextOf(timer);
  EXPECT_TRUE(start == "3:00" || start == "2:59") << start;
  EXPECT_TRUE(Shown(kLook + "/Sun_BC/Charger/LED_Red"));
  EXPECT_FALSE(Shown(kLook + "/Sun_BC/Charger/LED_Green"));
  // A slot tapped during the charge goes inert.
  Tap(kLook + "/Sun_BC/Charger/Slot_L");
  EXPECT_FALSE(Interactable(kLook + "/Sun_BC/Charger/Slot_L"));

  // The room's bubble counts along once the charger is closed; at 1:00 two minutes have gone.
  CloseCloseUp();
  const std::string bubble = kObjects + "/Hukidashi/Bubble";
  EXPECT_TRUE(Shown(bubble));
  EXPECT_TRUE(Shown(kObjects + "/Hukidashi/LED_Red"));
  // From 3:00 to 1:00 takes 120 s; the limit of 125 leaves a little slack without hiding a
  // countdown that runs too slowly.
  ASSERT_TRUE(d().RunUntil([&] { return d().TextOf(bubble + "/Timer") == "1:00"; }, 125));
  // The text changes only when the display is refreshed, so it may lag behind the clock. That is
  // why 1.5 s either way is accepted here.
  EXPECT_NEAR(std::chrono::duration<double>(data().Data_ChargeTime() - nw::Now()).count(), 60, 1.5);
  // The tick that finds the end hides the bubble and turns the lamp green.
  ASSERT_TRUE(d().RunUntil([&] { return Story("ChargeEnd"); }, 62));
  EXPECT_FALSE(Shown(bubble));
  EXPECT_TRUE(Shown(kObjects + "/Hukidashi/LED_Green"));
  EXPECT_FALSE(Shown(kObjects + "/Hukidashi/LED_Red"));
  // A fresh look must find the finished charge in the save: no bubble, a green lamp and slots that
  // take taps again.
  OpenCloseUp("Sun_BC");
  EXPECT_FALSE(Shown(kLook + "/Sun_BC/Hukidashi"));
  EXPECT_TRUE(Shown(kLook + "/Sun_BC/Charger/LED_Green"));
  EXPECT_TRUE(Interactable(kLook + "/Sun_BC/Charger/Slot_L"));
}

TEST_F(SunRoomTest, ChargerLeftOpenTurnsGreenAndLetsTheBatteriesOutAtTheEnd) {
  Prepare({"ChargeBatteryL", "ChargeBatteryR", "ChargeStart"}, {},
          {{"BC_Case_L", "Battery_A_e"}, {"BC_Case_R", "Battery_B_e"}});
  // Prepare sets flags and slots but no end time, so it is given here, before the close-up opens.
  // Five seconds instead of three minutes keep the charger open across the end of the charge.
  data().Data_ChargeTime(nw::Now() + std::chrono::seconds(5));
  OpenCloseUp("Sun_BC");
  EXPECT_FALSE(Interactable(kLook + "/Sun_BC/Charger/Slot_R"));
  ASSERT_TRUE(d().RunUntil([&] { return Story("ChargeEnd"); }, 7));
  d().Advance(1.1);  // the charger's own next tick
  EXPECT_FALSE(Shown(kLook + "/Sun_BC/Hukidashi"));
  EXPECT_TRUE(Shown(kLook + "/Sun_BC/Charger/LED_Green"));
  // The slot's entry in the save was written as "Battery_A_e"; the charged sprite follows from
  // ChargeEnd.
  EXPECT_EQ(Sprite(kLook + "/Sun_BC/Charger/Slot_L/Battery"), "sun/battery_a_h");
  Tap(kLook + "/Sun_BC/Charger/Slot_R");
  EXPECT_EQ(Bag(), Slots({"Battery_B_h"}));
}

// The charge runs on the device clock: closed during the charge and started again three minutes
// later, the game finds the batteries charged.
TEST_F(SunRoomTest, ChargeFinishesWhileTheGameIsClosed) {
  Prepare({"ChargeBatteryL"}, {"Battery_B_e"}, {{"BC_Case_L", "Battery_A_e"}});
  OpenCloseUp("Sun_BC");
  Select("Battery_B_e");
  Tap(kLook + "/Sun_BC/Charger/Slot_R");
  ASSERT_TRUE(Story("ChargeStart"));
  d().Advance(3);
  // The old driver must be gone before the new one is built on the same save folder. Assigning
  // make_unique alone would construct the new one first and destroy the old one after.
  driver_.reset();

  driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
  // The clock is moved before the scene loads, so the scene starts with the end time already
  // behind it. Three seconds of the charge had run before closing, so about 177 were left and 181
  // is past the end.
  nw::ShiftClock(181);
  Reload();
  // The end is noticed by a tick, not while loading, so the scene needs a little over a second
  // before the flag can be expected.
  d().Advance(1.5);
  EXPECT_TRUE(Story("ChargeEnd"));
  EXPECT_FALSE(Shown(kObjects + "/Hukidashi/Bubble"));
  EXPECT_TRUE(Shown(kObjects + "/Hukidashi/LED_Green"));
  EXPECT_TRUE(Shown(kObjects + "/NeoA"));
  OpenCloseUp("Sun_BC");
  EXPECT_TRUE(Shown(kLook + "/Sun_BC/Charger/LED_Green"));
  Tap(kLook + "/Sun_BC/Charger/Slot_L");
  Tap(kLook + "/Sun_BC/Charger/Slot_R");
  // The batteries fill the free bag slots in the order they were taken out.
  EXPECT_EQ(Bag(), Slots({"Battery_A_h", "Battery_B_h"}));
  CloseCloseUp();
  EXPECT_FALSE(Shown(kObjects + "/NeoA"));
  EXPECT_FALSE(Shown(kObjects + "/NeoB"));
  // Emptied slots stay inert.
  OpenCloseUp("Sun_BC");
  EXPECT_FALSE(Interactable(kLook + "/Sun_BC/Charger/Slot_L"));
  EXPECT_FALSE(Interactable(kLook + "/Sun_BC/Charger/Slot_R"));
}

// --- the remote control and the television
// --------------------------------------------------------

struct RemoteCase {
  const char* name;
  std::string left, right;
  Strings bag;
  std::string select;
  char slot;
  std::string leftAfter, rightAfter;
  Strings bagAfter;
  // Set only when a charged battery goes in. A filled list therefore also tells the loop to check
  // that the slot is locked.
  Strings flagsAfter;
  // How many battery clicks the tap makes. It is counted separately from any change, since a wrong
  // item clicks without effect and the left slot gives a battery back without a click.
  int sounds;
};

TEST_F(SunRoomTest, RemoteSlotsKeepChargedBatteriesAndGiveEmptyOnesBack) {
  const RemoteCase cases[] = {
      {"an empty battery goes in",
       "null",
       "null",
       {"Battery_A_e"},
       "Battery_A_e",
       'L',
       "Battery_A_e",
       "null",
       {},
       {},
       1},
      {"the left slot gives it back silently",
       "Battery_A_e",
       "null",
       {},
       "null",
       'L',
       "null",
       "null",
       {"Battery_A_e"},
       {},
       0},
      {"the right slot gives it back with a click",
       "null",
       "Battery_B_e",
       {},
       "null",
       'R',
       "null",
       "null",
       {"Battery_B_e"},
       {},
       1},
      {"a charged battery stays in",
       "null",
       "null",
       {"Battery_A_h"},
       "Battery_A_h",
       'L',
       "Battery_A_h",
       "null",
       {},
       {"RcCaseL"},
       1},
      {"another item only clicks",
       "null",
       "null",
       {"Key_Sun"},
       "Key_Sun",
       'R',
       "null",
       "null",
       {"Key_Sun"},
       {},
       1},
  };
  const std::string back = kLook + "/Sun_RC/Back";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    Prepare({}, c.bag, {{"RC_Case_L", c.left}, {"RC_Case_R", c.right}});
    OpenCloseUp("Sun_RC");
    // The remote opens with its front up. The slots are on the back under the cover, so it has to
    // be turned over and the cover slid aside before a slot can be tapped.
    Tap(kLook + "/Sun_RC/btn_Reverse");
    Tap(back + "/Cover");
    d().Advance(0.3);
    Select(c.select);
    const int clicks = Played("se_battery");
    Tap(back + "/Slot_" + std::string(1, c.slot));
    EXPECT_EQ(Played("se_battery") - clicks, c.sounds);
    EXPECT_EQ(Commons("RC_Case_L"), c.leftAfter);
    EXPECT_EQ(Commons("RC_Case_R"), c.rightAfter);
    EXPECT_EQ(Bag(), Slots(c.bagAfter));
    for (const auto& f : c.flagsAfter) EXPECT_TRUE(Story(f)) << f;
    EXPECT_EQ(Shown(back + "/Slot_L/Battery"), c.leftAfter != "null");
    EXPECT_EQ(Shown(back + "/Slot_R/Battery"), c.rightAfter != "null");
    // The one case with flags puts its battery in the left slot, which is why Slot_L is named
    // outright here.
    if (!c.flagsAfter.empty()) {
      // Locked in: the slot no longer takes taps, now or at the next look.
      EXPECT_FALSE(Interactable(back + "/Slot_L"));
      CloseCloseUp();
      // The second look is built from the save, so this shows that the lock comes from the saved
      // state and not from the button that was just tapped.
      OpenCloseUp("Sun_RC");
      Tap(kLook + "/Sun_RC/btn_Reverse");
      EXPECT_FALSE(Interactable(back + "/Slot_L"));
    }
    CloseCloseUp();
  }
}

TEST_F(SunRoomTest, BatteryCoverSlidesAsideAndBack) {
  OpenCloseUp("Sun_RC");
  Tap(kLook + "/Sun_RC/btn_Reverse");
  const std::string cover = kLook + "/Sun_RC/Back/Cover";
  const int opens = Played("se_lid_open");
  // Tapped through the driver, since the Tap helper would let 0.1 s of the slide pass before the
  // next checks.
  ASSERT_TRUE(d().Tap(cover));
  EXPECT_EQ(Played("se_lid_open"), opens + 1);
  EXPECT_FALSE(Interactable(cover)) << "while it moves";
  d().Advance(0.4);
  // The cover rests at local x 0 when closed and at 118 when open.
  EXPECT_NEAR(d().Find(cover)->transform().localPosition().x, 118, 0.01);
  EXPECT_TRUE(Interactable(cover));
  Tap(cover);
  d().Advance(0.3);
  EXPECT_NEAR(d().Find(cover)->transform().localPosition().x, 0, 0.01);
  EXPECT_EQ(Played("se_lid_close"), 1);

  // A slide works as a tap: off the cover and back, or a short one that ends on it, once each.
  Slide(cover, 160, 0);
  d().Advance(0.3);
  EXPECT_NEAR(d().Find(cover)->transform().localPosition().x, 118, 0.01);
  // Exactly one more sound: the same gesture must not count both as a slide and as a tap, which
  // would open the cover and shut it again.
  EXPECT_EQ(Played("se_lid_open"), opens + 2);
  Slide(cover, 20, 0);
  d().Advance(0.3);
  EXPECT_NEAR(d().Find(cover)->transform().localPosition().x, 0, 0.01);
  EXPECT_EQ(Played("se_lid_close"), 2);
  // Open, it leaves the button that turns the remote over free to tap.
  Tap(cover);
  d().Advance(0.3);
  Tap(kLook + "/Sun_RC/btn_Reverse");
  EXPECT_TRUE(Shown(kLook + "/Sun_RC/Front"));
}

TEST_F(SunRoomTest, BatteriesShowWhichTheyAreAndWhetherTheyAreCharged) {
  const struct {
    const char* name;
    // `slot` is the path below the close-up; the battery object is its child "Battery".
    std::string closeUp, slot;
    std::vector<std::pair<std::string, std::string>> commons;
    Strings flags;
    std::string sprite;
  } cases[] = {
      {"A charging",
       "Sun_BC",
       "Charger/Slot_L",
       {{"BC_Case_L", "Battery_A_e"}},
       {"ChargeStart"},
       "sun/battery_a_e"},
      {"B charged in the charger",
       "Sun_BC",
       "Charger/Slot_R",
       {{"BC_Case_R", "Battery_B_e"}},
       {"ChargeStart", "ChargeEnd"},
       "sun/battery_b_h"},
      {"empty A in the remote",
       "Sun_RC",
       "Back/Slot_L",
       {{"RC_Case_L", "Battery_A_e"}},
       {},
       "sun/battery_a_e"},
      {"charged B in the remote's left slot",
       "Sun_RC",
       "Back/Slot_L",
       {{"RC_Case_L", "Battery_B_h"}},
       {"RcCaseL"},
       "sun/battery_b_h"},
      {"charged A in the remote's right slot",
       "Sun_RC",
       "Back/Slot_R",
       {{"RC_Case_R", "Battery_A_h"}},
       {"RcCaseR"},
       "sun/battery_a_h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    // Keeps the end of the charge ahead for the case that has ChargeStart but no ChargeEnd; with
    // the end already past, the charge would finish and the empty sprite would be gone. It is set
    // before Prepare, whose reload starts the scene.
    data().Data_ChargeTime(nw::Now() + std::chrono::seconds(100));
    Prepare(c.flags, {}, c.commons);
    OpenCloseUp(c.closeUp);
    // Only the remote needs turning over; the charger shows its slots at once.
    if (c.closeUp == "Sun_RC") Tap(kLook + "/Sun_RC/btn_Reverse");
    const std::string battery = kLook + "/" + c.closeUp + "/" + c.slot + "/Battery";
    EXPECT_TRUE(Shown(battery));
    EXPECT_EQ(Sprite(battery), c.sprite);
    CloseCloseUp();
  }
}

TEST_F(SunRoomTest, PowerDisplayShowsWhatIsInTheRemote) {
  const struct {
    const char* name;
    std::string left, right;
    Strings flags;
    // Both are false with fewer than two batteries in: the display then shows neither the full nor
    // the empty sign.
    bool full, empty;
  } cases[] = {
      {"no batteries", "null", "null", {}, false, false},
      {"one battery",
       "Battery_A_h",
       "null",
       {"ChargeBatteryL", "ChargeBatteryR", "RcCaseL"},
       false,
       false},
      {"two empty batteries", "Battery_A_e", "Battery_B_e", {}, false, true},
      {"two charged batteries",
       "Battery_A_h",
       "Battery_B_h",
       {"ChargeBatteryL", "ChargeBatteryR", "RcCaseL", "RcCaseR"},
       true,
       false},
  };
  const std::string front = kLook + "/Sun_RC/Front";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data().NewGame();
    Prepare(c.flags, {}, {{"RC_Case_L", c.left}, {"RC_Case_R", c.right}});
    OpenCloseUp("Sun_RC");
    EXPECT_EQ(Shown(front + "/PowerFull"), c.full);
    EXPECT_EQ(Shown(front + "/PowerLED"), c.full);
    EXPECT_EQ(Shown(front + "/PowerEmpty"), c.empty);
    // Prepare does not set RcPowerOn, so it is the opening of the remote that finds both charged
    // batteries and saves the flag.
    EXPECT_EQ(Story("RcPowerOn"), c.full);
    CloseCloseUp();
  }
}

TEST_F(SunRoomTest, TelevisionAnswersTheRemoteOnlyWithBothChargedBatteriesIn) {
  const std::string tv = kObjects + "/TV";
  const std::string front = kLook + "/Sun_RC/Front";
  Prepare({"ChargeBatteryL", "ChargeBatteryR", "RcCaseL"}, {},
          {{"RC_Case_L", "Battery_A_h"}, {"RC_Case_R", "null"}});
  OpenCloseUp("Sun_RC");
  Tap(front + "/btn_Power");
  Tap(front + "/btn_1ch");
  d().Advance(0.3);
  EXPECT_FALSE(Shown(tv)) << "one charged battery is not enough";
  EXPECT_EQ(Played("se_tv_power") + Played("se_tv_channel"), 0);
  CloseCloseUp();

  // No NewGame here: RcCaseL and the left slot's "Battery_A_h" stay from the first Prepare, and
  // only the right battery is added.
  Prepare({"RcCaseR"}, {}, {{"RC_Case_R", "Battery_B_h"}});
  OpenCloseUp("Sun_RC");
  EXPECT_TRUE(Story("RcPowerOn"));
  EXPECT_FALSE(Shown(front + "/TvLamp"));
  Tap(front + "/btn_Power");
  EXPECT_TRUE(Shown(tv));
  EXPECT_TRUE(Shown(front + "/TvLamp")) << "the close-up covers the set: the remote shows it is on";
  d().Advance(0.3);
  // The set grows to full height as it comes on, and after 0.3 s the scale must have reached 1.
  EXPECT_FLOAT_EQ(d().Find(tv)->transform().localScale().y, 1);
  // The order is mixed so that a channel is not simply the next one, and it ends on 3, the channel
  // expected when the set is switched on again further down.
  for (int ch : {2, 4, 1, 3}) {
    Tap(front + "/btn_" + std::to_string(ch) + "ch");
    // Checks all four pictures after each press, so the previous channel must have been hidden as
    // well.
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(Shown(tv + "/sun_tv_" + std::to_string(k) + "ch"), k == ch) << ch << " " << k;
  }
  EXPECT_EQ(Played("se_tv_channel"), 4);
  Tap(front + "/btn_Power");
  d().Advance(0.3);
  EXPECT_FALSE(Shown(tv));
  EXPECT_FALSE(Shown(front + "/TvLamp"));
  // A later look at the remote switches it on again: the next press knows the set is off.
  CloseCloseUp();
  OpenCloseUp("Sun_RC");
  Tap(front + "/btn_Power");
  EXPECT_TRUE(Shown(tv));
  EXPECT_TRUE(Shown(tv + "/sun_tv_3ch")) << "the last channel";
  CloseCloseUp();
  OpenCloseUp("Sun_RC");
  EXPECT_TRUE(Shown(front + "/TvLamp")) << "lit at the next look while the set is on";
}

// --- the large picture
// ------------------------------------------------------------------------------

TEST_F(SunRoomTest, LargePictureOpensWithTheChannelsColoursOncePowered) {
  const std::string wall = kLook + "/Sun_Pic_L/Wall";
  const struct {
    std::vector<int> taps;  // on buttons A, B, C
    bool powered, solves;
  } cases[] = {
      {{3, 0, 2}, true, true},  {{7, 4, 2}, true, true},  {{3, 0, 1}, true, false},
      {{2, 0, 2}, true, false}, {{3, 1, 2}, true, false}, {{3, 0, 2}, false, false},
  };
  // The buttons start at yellow and step through yellow, blue, red, green. Three taps on A give
  // green, none on B leaves yellow and two on C give red, which is the solution. 7 and 4 taps land
  // on the same colours as 3 and 0, one full round later, while {3, 0, 1} leaves C on blue.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.taps) + (c.powered ? " powered" : ""));
    data().NewGame();
    Prepare(c.powered ? Strings{"RcPowerOn"} : Strings{});
    OpenCloseUp("Sun_Pic_L");
    // The picture covers the buttons and has to be lifted first; the lift takes about a second.
    Tap(wall + "/Picture");
    d().Advance(1.1);
    EXPECT_FALSE(Interactable(wall + "/Picture"));
    const char* buttons[] = {"btn_A", "btn_B", "btn_C"};
    for (int b = 0; b < 3; ++b)
      for (int i = 0; i < c.taps[static_cast<size_t>(b)]; ++i) Tap(wall + "/" + buttons[b]);
    // Checked before the wait: the flag is saved with the last right tap, not when the animation
    // is over.
    EXPECT_EQ(Story("PicLUnLock"), c.solves);
    d().Advance(1.1);
    // Above 300 the picture has gone up for good. Unsolved, it must be lower than that, even
    // though it was lifted to reach the buttons.
    EXPECT_EQ(d().Find(wall + "/Picture")->transform().localPosition().y > 300, c.solves);
    EXPECT_EQ(Shown(kRoom + "/btn_ObjZoom_B/Key_Leaf"), c.solves);
    if (c.solves) {
      // Solved, the close-up closes by itself and lets the room show the key.
      ASSERT_TRUE(d().RunUntil([&] { return !Shown(kLook); }, 2));
      EXPECT_FALSE(Shown("Event_Asset/Event_BlackPanel"));
      continue;
    }
    CloseCloseUp();
  }
  // Solved in an earlier run: up at once, the key in the room until it is taken.
  Prepare({"RcPowerOn", "PicLUnLock"});
  // The last case of the loop left an unsolved save, so what is seen here comes from the two flags
  // just prepared.
  OpenCloseUp("Sun_Pic_L");
  EXPECT_GT(d().Find(wall + "/Picture")->transform().localPosition().y, 300);
  EXPECT_FALSE(Interactable(wall + "/Picture"));
  // The buttons stand at the colours that solved it and stay there.
  const std::pair<const char*, const char*> solved[] = {
      {"btn_A", "btn_Green"}, {"btn_B", "btn_Yellow"}, {"btn_C", "btn_Red"}};
  for (const auto& [button, colour] : solved) {
    Tap(wall + "/" + button);
    for (const char* c : {"btn_Yellow", "btn_Bule", "btn_Red", "btn_Green"})
      EXPECT_EQ(Shown(wall + "/" + button + "/" + c), std::string(c) == colour) << button << c;
  }
  CloseCloseUp();
  EXPECT_NEAR(d().Find(kRoom + "/btn_ObjZoom_B/Pic_L")->transform().localPosition().x, -10, 0.01);
  // The flag alone stands for taking the key; the room must leave it out when it loads.
  data().Save_Story_UnLock("GetLeafKey");
  Reload();
  EXPECT_FALSE(Shown(kRoom + "/btn_ObjZoom_B/Key_Leaf"));
}

TEST_F(SunRoomTest, LargePictureWithoutPowerThenPoweredInALaterLook) {
  const std::string wall = kLook + "/Sun_Pic_L/Wall";
  // B is not touched because it starts at the right colour. The same taps work in both looks only
  // because an unsolved picture opens lowered with its buttons back at yellow; from green, three
  // more taps on A would end on red.
  auto setColours = [&] {
    Tap(wall + "/Picture");
    d().Advance(1.1);
    for (int i = 0; i < 3; ++i) Tap(wall + "/btn_A");
    for (int i = 0; i < 2; ++i) Tap(wall + "/btn_C");
  };
  OpenCloseUp("Sun_Pic_L");
  setColours();
  EXPECT_FALSE(Story("PicLUnLock"));
  // Only the right colours say that something is missing; the wrong ones on the way said nothing.
  EXPECT_EQ(ReadWords(), *RoomTexts::Game().Remark("sun", "PictureNoPower"));
  CloseCloseUp();
  data().Save_Story_UnLock("RcPowerOn");
  // The flag was saved with the close-up shut and without a reload, so the new look has to read it
  // afresh.
  OpenCloseUp("Sun_Pic_L");
  setColours();
  EXPECT_TRUE(Story("PicLUnLock"));
  // One in total: the right colours without power did not play it.
  EXPECT_EQ(Played("se_correct"), 1);
}

TEST_F(SunRoomTest, ColourButtonsCycleYellowBlueRedGreen) {
  OpenCloseUp("Sun_Pic_L");
  const std::string button = kLook + "/Sun_Pic_L/Wall/btn_B";
  // Slid up, the picture lifts as it does at a tap.
  Slide(kLook + "/Sun_Pic_L/Wall/Picture", 0, -200);
  d().Advance(1.1);
  EXPECT_FALSE(Interactable(kLook + "/Sun_Pic_L/Wall/Picture"));
  EXPECT_EQ(Played("se_picture"), 1);
  auto* picture = d().Find(kLook + "/Sun_Pic_L/Wall/Picture")->GetComponent<nw::Button>();
  // A button that no longer takes taps is often drawn faded; the lifted picture must stay fully
  // opaque.
  EXPECT_FLOAT_EQ(picture->CurrentTint().a, 1) << "lifted, it does not turn see-through";
  // The first entry is the colour before any tap, so five entries mean four taps and a full round
  // back to yellow.
  const char* colours[] = {"btn_Yellow", "btn_Bule", "btn_Red", "btn_Green", "btn_Yellow"};
  for (int tap = 0; tap < 5; ++tap) {
    if (tap > 0) Tap(button);
    for (const char* colour : {"btn_Yellow", "btn_Bule", "btn_Red", "btn_Green"})
      EXPECT_EQ(Shown(button + "/" + colour), std::string(colour) == colours[tap]) << tap;
  }
}

// --- the small picture
// ------------------------------------------------------------------------------

TEST_F(SunRoomTest, SmallPictureSlidesAsideForItsPetalSequence) {
  // The numbers in `presses` index this list: 0 left, 1 up, 2 right, 3 down.
  const char* petals[] = {"Petal_Left", "Petal_Up", "Petal_Right", "Petal_Down"};
  const std::string frame = kLook + "/Sun_Pic_S/Wall/Frame";
  const struct {
    std::vector<int> presses;
    bool solves;
  } cases[] = {
      {{1, 0, 2, 0, 2}, true},     {{1, 1, 0, 2, 0, 2}, true},
      {{0, 1, 0, 2, 0, 2}, true},  {{1, 0, 2, 0, 1, 0, 2, 0, 2}, true},
      {{1, 0, 2, 0, 3}, false},    {{1, 0, 2, 2, 0, 2}, false},
      {{1, 0, 2, 0, 3, 2}, false}, {{3, 0, 2, 0, 2}, false},
  };
  // The answer is up, left, right, left, right, or 1 0 2 0 2. The solving rows all end with it,
  // whatever came before. In 1 0 2 0 1 0 2 0 2 the wrong fifth press, an up, counts as the start
  // of a new try. A wrong press is not skipped either: 1 0 2 0 3 2 fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.presses));
    data().NewGame();
    // The petals are judged only once this flag is set; without it even the right sequence does
    // nothing.
    Prepare({"DoorDogOpen"});
    OpenCloseUp("Sun_Pic_S");
    for (int p : c.presses) Tap(frame + "/" + petals[p]);
    EXPECT_EQ(Story("PicSUnLock"), c.solves);
    d().Advance(1.1);
    // Solved, the frame stands 130 to the side; otherwise it must not have moved at all.
    EXPECT_NEAR(d().Find(frame)->transform().localPosition().x, c.solves ? 130 : 0, 0.01);
    CloseCloseUp();
    EXPECT_EQ(Shown(kRoom + "/btn_ObjZoom_C/StoneB"), c.solves);
  }
}

TEST_F(SunRoomTest, SmallPictureWaitsForTheDogRoomAndItsStoneIsTakenOnce) {
  const std::string frame = kLook + "/Sun_Pic_S/Wall/Frame";
  auto answer = [&] {
    for (const char* p : {"Petal_Up", "Petal_Left", "Petal_Right", "Petal_Left", "Petal_Right"})
      Tap(frame + "/" + p);
  };
  OpenCloseUp("Sun_Pic_S");
  answer();
  EXPECT_FALSE(Story("PicSUnLock")) << "the Dog room is not open yet";
  CloseCloseUp();
  // Saved while the close-up is shut; the next look takes it up without a reload.
  data().Save_Story_UnLock("DoorDogOpen");
  OpenCloseUp("Sun_Pic_S");
  answer();
  EXPECT_TRUE(Story("PicSUnLock"));
  // The same sequence entered before the Dog room opened made no slide sound.
  EXPECT_EQ(Played("se_slide"), 1);
  d().Advance(1.1);
  // The stone lies in the hollow the picture has uncovered.
  TakeItem(kLook + "/Sun_Pic_S/Wall/Hollow/Stone");
  EXPECT_TRUE(Story("GetInuStoneB"));
  EXPECT_EQ(Bag(), Slots({"Kakera_B"}));
  CloseCloseUp();
  EXPECT_FALSE(Shown(kRoom + "/btn_ObjZoom_C/StoneB"));
  EXPECT_NEAR(d().Find(kRoom + "/btn_ObjZoom_C/PicS")->transform().localPosition().x, 13, 0.01);
  // After a restart the frame must stand aside at once and the hollow stay empty, both from the
  // saved flags.
  Reload();
  OpenCloseUp("Sun_Pic_S");
  EXPECT_NEAR(d().Find(frame)->transform().localPosition().x, 130, 0.01);
  EXPECT_FALSE(Shown(kLook + "/Sun_Pic_S/Wall/Hollow/Stone"));
}

// --- feeding the dogs
// -----------------------------------------------------------------------------

const Strings kTensukeFree = {"DoorMoonOpen", "DoorCloverOpen", "DoorSunOpen", "DoorLeafOpen",
                              "DoorDiaOpen",  "DoorDogOpen",    "InuUnLock",   "LadderUnLock"};

TEST_F(SunRoomTest, DogFoodBringsOutTheCardKeyAndTheDogsEatOnce) {
  // Key_Leaf is there as the wrong item to try first, and to show that only the food leaves the
  // bag.
  Prepare(kTensukeFree, {"Key_Leaf", "Dog_Food"});
  // The case is reached through the room and its furniture, Tensuke free or not.
  Tap(kRoom);
  // The first look at the room plays before its remark can be read; until that is done the
  // furniture is not tapped.
  d().Advance(8);
  EXPECT_EQ(nwtest::ReadWordsToTheirClose(d()).size(), 4u) << "the first look at the room";
  d().Advance(1);
  Tap(kRoom + "/btn_ObjZoom_E");
  d().Advance(0.5);
  Tap(kRoom + "/btn_ObjZoom_E/Case");
  d().Advance(0.5);
  ASSERT_TRUE(Shown(kLook + "/Sun_FoodCase"));

  const std::string kase = kLook + "/Sun_FoodCase/Case";
  Select("Key_Leaf");
  Tap(kase);
  EXPECT_FALSE(Story("FoodUnLock")) << "another item does nothing";
  EXPECT_FALSE(Shown(kase + "/Food"));
  Select("Dog_Food");
  Tap(kase);
  EXPECT_TRUE(Story("FoodUnLock"));
  EXPECT_EQ(Bag(), Slots({"Key_Leaf"}));
  EXPECT_TRUE(Shown(kase + "/Food"));
  // The black panel blocks taps from the moment the food is in until the remark about the key has
  // been read.
  EXPECT_TRUE(Shown("Event/BlackPanel"));
  EXPECT_FALSE(Shown(kase + "/Key"));
  d().Advance(1);
  EXPECT_TRUE(Shown(kase + "/Key"));
  EXPECT_EQ(ReadWords(1.5), (Strings{"？", "ドックフードと一緒に\nなにか出てきた"}));
  EXPECT_FALSE(Shown("Event/BlackPanel"));

  // Closed, the room shows the two dogs eating; taps do nothing until they are done.
  CloseCloseUp();
  const std::string scene = kObjects + "/Sun_Dog_Eat";
  EXPECT_TRUE(Shown(scene));
  EXPECT_TRUE(Shown(kObjects + "/DogFood"));
  EXPECT_TRUE(Shown("Event/BlackPanel"));
  // The case was reached through the zoom on the furniture. For the scene the view goes back to
  // the whole room, so the furniture has to be tapped again later to reach the key.
  EXPECT_EQ(M_Static::NowZoom, "Room");
  EXPECT_TRUE(Shown(kRoom + "/btn_ObjZoom_E/Dog_Key")) << "the key waits on the case";
  // Wait, eat, wait, eat, wait: 7 s, then the flag; half a second on, the scene is over and the
  // taps come back (a longer block reads as a frozen game).
  d().Advance(6.5);
  // The flag marks the end of the meal: shortly before it, the food is already gone but the taps
  // are still blocked.
  EXPECT_FALSE(Story("FoodEat"));
  EXPECT_FALSE(Shown(kObjects + "/DogFood"));
  EXPECT_TRUE(Shown("Event/BlackPanel"));
  EXPECT_TRUE(d().RunUntil([&] { return Story("FoodEat"); }, 1));
  EXPECT_TRUE(Shown(scene));
  EXPECT_TRUE(d().RunUntil([&] { return !Shown(scene); }, 0.7));
  EXPECT_FALSE(Shown("Event/BlackPanel"));

  // Opened and closed again: the key is still there, and the dogs do not eat twice.
  OpenCloseUp("Sun_FoodCase");
  EXPECT_TRUE(Shown(kase + "/Key"));
  // The food does not come back in the case once it has been eaten, though FoodUnLock stays set.
  EXPECT_FALSE(Shown(kase + "/Food"));
  CloseCloseUp();
  EXPECT_FALSE(Shown(scene));
  // Taken in the room, the key is gone from the room and the case.
  Tap(kRoom + "/btn_ObjZoom_E");
  d().Advance(0.5);
  TakeItem(kRoom + "/btn_ObjZoom_E/Dog_Key");
  EXPECT_TRUE(Story("GetCardKey"));
  EXPECT_FALSE(Shown(kRoom + "/btn_ObjZoom_E/Dog_Key"));
  OpenCloseUp("Sun_FoodCase");
  EXPECT_FALSE(Shown(kase + "/Key"));
}

TEST_F(SunRoomTest, MilkIsPouredAndTheBottleComesBackEmpty) {
  // A copy, since the shared list is const and this case needs more flags: the food has been given
  // and the card key taken.
  Strings flags = kTensukeFree;
  flags.insert(flags.end(), {"FoodUnLock", "GetCardKey", "DoorHeartOpen"});
  Prepare(flags, {"Key_Card", "Milk_A", "Paper"});
  OpenCloseUp("Sun_FoodCase");
  const std::string kase = kLook + "/Sun_FoodCase/Case";
  Select("Milk_A");
  Tap(kase);
  EXPECT_TRUE(Story("MilkUnLock"));
  EXPECT_EQ(Played("se_milk"), 1);
  EXPECT_TRUE(Shown(kase + "/Milk"));
  // The empty bottle takes the full one's place in the middle of the bag, so the items around it
  // do not move.
  EXPECT_EQ(Bag(), Slots({"Key_Card", "Milk_B", "Paper"}));
  CloseCloseUp();
  const std::string scene = kObjects + "/Sun_Dog_Eat_Milk";
  EXPECT_TRUE(Shown(scene));
  EXPECT_FALSE(Shown(kObjects + "/Sun_Dog_Eat"));
  // Wait, drink, wait: 5 s, then the flag; half a second on, the scene is over and the bag
  // and the back button answer again.
  EXPECT_TRUE(Shown("Event/BlackPanel"));
  d().Advance(4.5);
  EXPECT_FALSE(Story("MilkEat"));
  EXPECT_TRUE(d().RunUntil([&] { return Story("MilkEat"); }, 1));
  // The save was prepared without FoodEat, and the milk scene must set only its own flag.
  EXPECT_FALSE(Story("FoodEat"));
  EXPECT_TRUE(d().RunUntil([&] { return !Shown(scene); }, 0.7));
  EXPECT_FALSE(Shown("Event/BlackPanel"));
}

}  // namespace
