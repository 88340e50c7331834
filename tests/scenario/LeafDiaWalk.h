// The Leaf and Dia rooms played as a player plays them, only by taps on the screen: from the
// house with the Leaf key in the bag (as the Sun room leaves it) to the bath panel set in its
// frame, and back in the Clover room the twelve switches. A test plays them from a save prepared
// as the Sun room leaves it.
// Each piece is skipped when the save shows it done, so a game started again after a kill
// plays on from where it was (tests/scenario/GameKillTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "core/Names.h"
#include "game/Game_BagItem.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

namespace walk {

// The driver of a walk on its own save folder; NW_SHOT_SIZE=375x667 plays on that screen (points).
inline nw::DriverOptions WalkOptions(const std::string& saveDir) {
  nw::DriverOptions options{.saveDir = saveDir};
  if (const char* size = std::getenv("NW_SHOT_SIZE"))
    std::sscanf(size, "%dx%d", &options.width, &options.height);
  return options;
}

// With NW_SHOT_DIR set, each step's screen is written there as <name>.png, to look at.
inline std::function<void(const std::string&)> ShotsToEnvDir(nw::Driver& d) {
  return [&d](const std::string& name) {
    const char* out = std::getenv("NW_SHOT_DIR");
    if (out && *out)
      nw::CaptureScreen(d.world(), d.world().screenWidth(), d.world().screenHeight(),
                        std::string(out) + "/" + name + ".png");
  };
}

// A player's hands on the game scene: waits until a thing can be tapped and taps it, reads the
// remarks, takes items from the get-item popup and picks them in the bag.
class Player {
 public:
  static constexpr const char* kBack = "UI/SafeArea/Header/btn_ZoomOut";
  static constexpr const char* kLook = "Pop_Look/Pop_Look";
  static constexpr const char* kGetItem = "Pop_Item/Pop_GetItemView";
  static constexpr const char* kBagPanel = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel";

  // `shot` writes the screen under a name, for looking at each step (or does nothing).
  Player(nw::Driver& d, std::function<void(const std::string&)> shot)
      : d_(d), shot_(std::move(shot)) {}

  // The game was started again on a save of earlier play (after a kill): what the game says once
  // a run, such as the computer's notices, may come again or not.
  bool startedAgain = false;

  nw::Driver& d() { return d_; }
  void Shot(const std::string& name) { shot_(name); }
  bool Story(const std::string& f) const { return M_Data::StoryFlag(f); }
  bool Speak(const std::string& f) const { return M_Data::SpeakFlag(f); }
  // A piece of play still to do: the flag it saves is not set. A game started again after a kill
  // skips what its save shows as done and plays on from the house.
  bool Todo(const std::string& flag) const { return !Story(flag); }
  std::vector<std::string> Bag() const {
    std::vector<std::string> out;
    for (auto& [slot, item] : M_Data::instance->Data_Item_Bag()) out.push_back(item);
    return out;
  }
  bool Has(const std::string& item) const {
    for (const auto& i : Bag())
      if (i == item) return true;
    return false;
  }
  bool Ready(const std::string& path) {
    nw::GameObject* go = d_.Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<nw::Button>();
    nw::Vec2 px;
    return (!b || b->interactable) && d_.ScreenCenter(go, px);
  }
  // Waits until the thing can be tapped (shown, and its button on), then taps it.
  void TapWhenReady(const std::string& path, double timeout = 10) {
    ASSERT_TRUE(d_.RunUntil([&] { return Ready(path); }, timeout)) << path;
    d_.Advance(0.4);  // let it settle where it stops moving
    ASSERT_TRUE(d_.Tap(path)) << path;
    d_.Advance(0.5);
  }
  // The word bubble is the object "Word", wherever the scene puts it.
  std::string Bubble() {
    nw::GameObject* word = d_.world().Find("Word");
    return word ? word->Path() + "/Word" : "Word/Word";
  }
  // Reads every page of the remark that shows within `timeout` seconds, tapping each away.
  std::vector<std::string> ReadWords(double timeout = 10) {
    std::vector<std::string> pages;
    const std::string bubble = Bubble();
    if (!d_.RunUntil([&] { return d_.IsActive(bubble); }, timeout)) return pages;
    auto* next = d_.Find(bubble + "/Next")->GetComponent<nw::Button>();
    while (d_.IsActive(bubble)) {
      if (!d_.RunUntil([&] { return next->interactable; }, 10)) break;
      pages.push_back(d_.TextOf(bubble + "/Bubble/WordText"));
      d_.Tap(bubble + "/Next");
      d_.Advance(0.4);
    }
    return pages;
  }
  void TakeTheItem(const std::string& item) {
    ASSERT_TRUE(d_.RunUntil([&] { return d_.IsActive(kGetItem); }, 3)) << item;
    d_.Advance(0.5);
    TapWhenReady(std::string(kGetItem) + "/Close");
    EXPECT_TRUE(Has(item)) << item;
  }
  // The same, and the flag that says the item was taken is set.
  void TakeTheItem(const std::string& item, names::Story takenFlag) {
    TakeTheItem(item);
    EXPECT_TRUE(M_Data::StoryFlag(takenFlag)) << takenFlag.str();
  }
  void CloseCloseUp() { TapWhenReady(std::string(kLook) + "/Close"); }
  void Back() { TapWhenReady(kBack); }
  // Steps out to the house level from wherever the view is. The zoom level reads "Room" in a
  // room and at the house alike; the back button tells them apart: at the house it is switched
  // off and slid up under the banner, where a tap would open the advertiser's page.
  void ToHouse() {
    for (int guard = 0; guard < 3 && BackShown(); ++guard) Back();
  }
  // Into the room (its zoom button's path) from wherever the view is; nothing when the view is
  // on it already, out of its furniture when it is there.
  void EnterRoom(const std::string& room) {
    nw::GameObject* now = M_Static::NowRoom.get();
    if (now && now == d_.Find(room) && BackShown()) {
      if (M_Static::NowZoom == "Furniture") Back();
      return;
    }
    ToHouse();
    TapWhenReady(room);
  }
  // Into a piece of the room's furniture, the same way.
  void EnterFurniture(const std::string& room, const std::string& furniture) {
    nw::GameObject* now = M_Static::NowFurniture.get();
    if (M_Static::NowZoom == "Furniture" && now && now == d_.Find(furniture) && BackShown()) return;
    EnterRoom(room);
    TapWhenReady(furniture);
  }
  // A thing lying in a piece of furniture picked up (unless its flag says it was): into the
  // furniture, a look (`shot`, or none), the thing tapped and its item taken from the popup.
  void PickUp(const std::string& flag, const std::string& room, const std::string& furniture,
              const std::string& thing, const std::string& item, const std::string& shot = "") {
    if (!Todo(flag)) return;
    EnterFurniture(room, furniture);
    if (!shot.empty()) Shot(shot);
    TapWhenReady(furniture + "/" + thing);
    TakeTheItem(item, flag);
  }
  // An item of the bag used in a close-up: into the furniture, the close-up opened by a tap on
  // `thing`, the item picked and `target` (a path inside the close-up) tapped.
  void UseInCloseUp(const std::string& room, const std::string& furniture, const std::string& thing,
                    const std::string& item, const std::string& target) {
    EnterFurniture(room, furniture);
    TapWhenReady(furniture + "/" + thing);
    SelectInBag(item);
    TapWhenReady(std::string(kLook) + "/" + target);
  }
  bool BackShown() {
    nw::GameObject* go = d_.Find(kBack);
    auto* b = go ? go->GetComponent<nw::Button>() : nullptr;
    return b && b->isActiveAndEnabled() && b->interactable;
  }
  // Picks the item in the bag (a tap on the item already picked would put it down again).
  void SelectInBag(const std::string& item) {
    if (Game_BagItem::sssSelectItem == item) return;
    std::vector<std::string> bag = Bag();
    for (size_t i = 0; i < bag.size(); ++i)
      if (bag[i] == item) {
        TapWhenReady(std::string(kBagPanel) + "/Slot_" + std::to_string(i) + "/btn_Item");
        ASSERT_EQ(Game_BagItem::sssSelectItem, item);
        return;
      }
    FAIL() << item << " is not in the bag";
  }

 private:
  nw::Driver& d_;
  std::function<void(const std::string&)> shot_;
};

inline const std::string kLeaf = "Asset/HomeView/gr_Leaf/btn_RoomZoom";
inline const std::string kDia = "Asset/HomeView/gr_Dia/btn_RoomZoom";
inline const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
inline const std::string kSun = "Asset/HomeView/gr_Sun/btn_RoomZoom";

// From the house level: the room's door opened with its key (the door flag saved, the cover gone),
// then into the room and through the boy's first remark there.
inline void OpenRoomDoor(Player& p, const std::string& room, const std::string& key,
                         const std::string& doorFlag) {
  const std::string group = "Asset/HomeView/gr_" + room;
  if (p.Todo(doorFlag)) {
    p.ToHouse();
    p.SelectInBag(key);
    p.TapWhenReady(group + "/Lock_Filter/Button_Filter");
    EXPECT_TRUE(p.Story(doorFlag));
  }
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive(group + "/Lock_Filter"); }, 5));
  p.EnterRoom(group + "/btn_RoomZoom");
  if (!p.Speak("Room" + room)) {
    EXPECT_FALSE(p.ReadWords(8).empty()) << "the boy's first remark in the room";
    p.d().Advance(1);
  }
}

// From the house level with the Leaf key in the bag: the dark room, the knob by the hearth, the
// Moon desk's drawer and its match, the fire, the blue box and its valve handle, the colour
// buttons and the Dia key from the cupboard they open.
inline void PlayLeafRoom(Player& p) {
  const std::string look = Player::kLook;
  OpenRoomDoor(p, "Leaf", "Key_Leaf", "DoorLeafOpen");
  if (testing::Test::HasFatalFailure()) return;
  p.Shot("50_leaf_dark");

  // The knob glints on the hearth stone in the moonlight.
  p.PickUp("GetKnob", kLeaf, kLeaf + "/btn_ObjZoom_A", "Knob", "Knob", "51_leaf_hearth_dark");

  // The Moon desk's drawer has no handle: the knob fits it, and the match lies inside.
  if (p.Todo("GetMatch")) {
    p.EnterFurniture(kMoon, kMoon + "/btn_ObjZoom_A");
    if (p.Todo("KnobUnLock")) {
      p.TapWhenReady(kMoon + "/btn_ObjZoom_A/Lock");
      EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"取っ手がなくて開けられない"});
      p.SelectInBag("Knob");
      p.TapWhenReady(kMoon + "/btn_ObjZoom_A/Lock");
      EXPECT_TRUE(p.Story("KnobUnLock"));
    }
    p.TapWhenReady(kMoon + "/btn_ObjZoom_A/Drawer");
    p.Shot("52_moon_drawer");
    p.TakeTheItem("Match", "GetMatch");
  }

  // The match lights the fire, and the room with it.
  if (p.Todo("DanroFire")) {
    p.EnterFurniture(kLeaf, kLeaf + "/btn_ObjZoom_A");
    p.SelectInBag("Match");
    p.TapWhenReady(kLeaf + "/btn_ObjZoom_A/Hearth");
    EXPECT_TRUE(p.Story("DanroFire"));
    p.d().Advance(1);
    p.Shot("53_leaf_fire");
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 6));
    EXPECT_EQ(M_Static::NowZoom, "Room");
    p.Shot("54_leaf_lit");
  }

  // The shelf: an acorn on the top board, a leaf on the middle one, a mushroom on the bottom.
  // The blue box's marks point at the middle, top and bottom boards: leaf, acorn, mushroom.
  const std::string box = look + "/Leaf_Box/";
  if (p.Todo("GetBulb")) {
    p.EnterFurniture(kLeaf, kLeaf + "/btn_ObjZoom_B");
    p.Shot("55_leaf_shelf");
    p.EnterFurniture(kLeaf, kLeaf + "/btn_ObjZoom_C");
    p.TapWhenReady(kLeaf + "/btn_ObjZoom_C/Box");
    EXPECT_TRUE(p.Story("ViewLeafBox"));
    p.Shot("56_leaf_box");
    if (p.Todo("LeafBoxUnLock")) {
      for (const auto& [wheel, turns] : {std::pair{"A", 2}, {"B", 7}, {"C", 8}})
        for (int i = 0; i < turns; ++i) p.TapWhenReady(box + "btn_" + wheel);
      EXPECT_TRUE(p.Story("LeafBoxUnLock"));
      p.d().Advance(2);
      p.Shot("57_leaf_box_open");
    }
    p.TapWhenReady(box + "Bulb");
    p.TakeTheItem("Bulb", "GetBulb");
    p.CloseCloseUp();
  }

  // The picture over the fireplace: seven shapes along the arrows, white dots in each.
  if (p.Todo("LeafColorUnLock")) {
    p.EnterFurniture(kLeaf, kLeaf + "/btn_ObjZoom_E");
    p.Shot("58_leaf_picture");
    p.EnterFurniture(kLeaf, kLeaf + "/btn_ObjZoom_D");
    p.TapWhenReady(kLeaf + "/btn_ObjZoom_D/Colors");
    p.Shot("59_leaf_colors");
    for (const char* c :
         {"Red", "Red", "Red", "Yellow", "Green", "Yellow", "Red", "Blue", "Red", "Red"})
      p.TapWhenReady(look + "/Leaf_Color/btn_" + c);
    EXPECT_TRUE(p.Story("LeafColorUnLock"));
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"今、鍵が開いた音がした"});
    p.CloseCloseUp();
  }

  // The cupboard under the shelf stands open, with the Dia key.
  p.PickUp("GetDiaKey", kLeaf, kLeaf + "/btn_ObjZoom_B", "Key_Dia", "Key_Dia", "60_leaf_cupboard");
  p.ToHouse();
}

// From the house level with the Dia key and the valve handle: the Dia door, the handle fitted
// and turned, the shower washing the foam away, the panel from the bathtub set behind the glass.
inline void PlayDiaRoom(Player& p) {
  const std::string look = Player::kLook;
  const std::string tub = kDia + "/btn_ObjZoom_A";
  const std::string tapFurniture = kDia + "/btn_ObjZoom_B";
  const std::string tap = look + "/Dia_Tap/btn_Bulb";
  OpenRoomDoor(p, "Dia", "Key_Dia", "DoorDiaOpen");
  if (testing::Test::HasFatalFailure()) return;
  p.Shot("61_dia_room");

  if (p.Todo("BulbUnLock")) {
    p.EnterFurniture(kDia, tub);
    p.TapWhenReady(tub + "/Tub");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"すごい泡だ"});
    p.EnterFurniture(kDia, tapFurniture);
    p.TapWhenReady(tapFurniture + "/Tap");
    p.Shot("62_dia_tap");
    p.SelectInBag("Bulb");
    p.TapWhenReady(tap);
    EXPECT_TRUE(p.Story("BulbUnLock"));
    p.d().Advance(1);
  }
  if (p.Todo("BubbleUnLock")) {
    if (!p.d().IsActive(look + "/Dia_Tap")) {
      p.EnterFurniture(kDia, tapFurniture);
      p.TapWhenReady(tapFurniture + "/Tap");
    }
    p.TapWhenReady(tap);
    p.d().Advance(2);
    p.Shot("63_dia_tap_turned");
    p.CloseCloseUp();
    EXPECT_TRUE(p.Story("BubbleUnLock"));
    p.d().Advance(2.5);
    p.Shot("64_dia_foam");
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive("Event/BlackPanel"); }, 8));
    p.Shot("65_dia_foam_gone");
  }

  if (p.Todo("GetPanel")) {
    p.EnterFurniture(kDia, tub);
    p.TapWhenReady(tub + "/Tub");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"バスタブの底になにか沈んでる？"});
    p.TakeTheItem("Furo_block", "GetPanel");
  }

  if (p.Todo("SetPanel")) {
    p.UseInCloseUp(kDia, kDia + "/btn_ObjZoom_C", "Plate", "Furo_block", "Dia_Plate/btn_Panel");
    EXPECT_TRUE(p.Story("SetPanel"));
    p.d().Advance(1);
    p.Shot("67_dia_panel_set");
    p.CloseCloseUp();
  }
  p.ToHouse();
}

// Back in the Clover room with the panel set: the desk drawer's twelve switches in the pattern of
// the window glass and the bath panel (on: 2 4 5 8 10 11), and the Dog key inside.
inline void PlayCloverSwitches(Player& p) {
  const std::string clover = "Asset/HomeView/gr_Clover/btn_RoomZoom";
  const std::string lock = std::string(Player::kLook) + "/Clover_12Lock/";
  if (p.Todo("GetInuKey")) {
    p.EnterFurniture(clover, clover + "/btn_ObjZoom_A");
    p.TapWhenReady(clover + "/btn_ObjZoom_A/Drawer");
    if (p.Todo("PCDrawerUnLock")) {
      for (int n : {2, 4, 5, 8, 10, 11})
        p.TapWhenReady(lock + "PanelLock/Switch_" + std::to_string(n));
      EXPECT_TRUE(p.Story("PCDrawerUnLock"));
      p.Shot("68_clover_switches");
    }
    p.TapWhenReady(lock + "PanelUnlock/Key_Inu");
    p.TakeTheItem("Key_Inu", "GetInuKey");
    p.CloseCloseUp();
  }
  p.ToHouse();
}

}  // namespace walk
