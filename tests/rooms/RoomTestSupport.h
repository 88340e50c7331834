// The game scene set up for a room's tests: a save prepared by flags and bag, taps into rooms and
// furniture through the house view, the bag's selection, close-ups and the words they show.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "core/Names.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "platform/audio/Audio.h"
#include "platform/scene/World.h"

namespace nwtest {

// Every story flag the route has set when the player leaves the Sun room with the Leaf key.
inline const std::vector<std::string> kFlagsAfterSun = {
    "GetHintBook",    "ViewMoonMemo",   "ViewMoonBox",       "MoonBoxUnlockA",
    "GetMoonKey",     "DoorMoonOpen",   "GetCloverKey",      "DoorCloverOpen",
    "PcView",         "PcLogin",        "WhetherUnlock",     "RecordDrawerUnlock",
    "GetSunKey",      "GetBatteryA_e",  "GetBatteryB_e",     "DoorSunOpen",
    "ChargeBatteryL", "ChargeBatteryR", "ChargeStart",       "ChargeEnd",
    "GetBatteryA_h",  "GetBatteryB_h",  "ChargeBatteryOutL", "ChargeBatteryOutR",
    "RcCaseL",        "RcCaseR",        "RcPowerOn",         "PicLMove",
    "PicLUnLock",     "GetLeafKey"};

// ... and as the Leaf room leaves it: lit, its box and cupboard open, with the valve handle and
// the Dia key in the bag.
inline const std::vector<std::string> kFlagsAfterLeaf = [] {
  std::vector<std::string> flags = kFlagsAfterSun;
  for (const char* f :
       {"DoorLeafOpen", "GetKnob", "KnobUnLock", "GetMatch", "DanroFire", "ViewLeafBox",
        "LeafBoxUnLock", "GetBulb", "LeafColorUnLock", "GetDiaKey", "DoorDiaOpen"})
    flags.push_back(f);
  return flags;
}();

// ... and as the Clover desk's drawer leaves them: the bath panel set, the drawer open and the Dog
// key taken.
inline const std::vector<std::string> kFlagsAfterDia = [] {
  std::vector<std::string> flags = kFlagsAfterLeaf;
  for (const char* f :
       {"BulbUnLock", "BubbleUnLock", "GetPanel", "SetPanel", "PCDrawerUnLock", "GetInuKey"})
    flags.push_back(f);
  return flags;
}();

class RoomTest : public GameSceneTest {
 protected:
  // Reloads the game scene on a save with these flags set and the bag filled from slot 0. The
  // boy has made his first remark in every room already.
  void Start(const std::vector<std::string>& flags, const std::vector<std::string>& bag = {}) {
    for (const auto& f : flags) data().Save_Story_UnLock(f);
    for (names::Speech room :
         std::initializer_list<names::Speech>{"RoomClover", "RoomSun", "RoomLeaf", "RoomDia"})
      data().Save_Speak_UnLock(room);
    for (int i = 0; i < 5; ++i)
      data().Save_BagItem(i,
                          i < static_cast<int>(bag.size()) ? bag[static_cast<size_t>(i)] : "null");
    ResetGameStatics();
    ASSERT_TRUE(LoadGameWithoutOpening(d()));
  }
  M_Data& data() { return *M_Data::instance; }
  bool Story(const std::string& f) { return M_Data::StoryFlag(f); }
  std::vector<std::string> Bag() {
    std::vector<std::string> out;
    for (auto& [slot, item] : data().Data_Item_Bag()) out.push_back(item);
    return out;
  }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  // A tap that must land, then the time the zoom or popup takes.
  void TapOn(const std::string& path, double settle = 0.5) {
    ASSERT_TRUE(d().Tap(path)) << path;
    d().Advance(settle);
  }
  // Into the room, then into one of its pieces of furniture.
  void ZoomInto(const std::string& room, const std::string& furniture = "") {
    TapOn("Asset/HomeView/gr_" + room + "/btn_RoomZoom");
    if (!furniture.empty()) TapOn("Asset/HomeView/gr_" + room + "/btn_RoomZoom/" + furniture);
  }
  void Select(const std::string& item) {
    std::vector<std::string> bag = Bag();
    for (size_t i = 0; i < bag.size(); ++i)
      if (bag[i] == item) {
        TapOn("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_" + std::to_string(i) + "/btn_Item",
              0.3);
        ASSERT_EQ(Game_BagItem::sssSelectItem, item);
        return;
      }
    FAIL() << item << " is not in the bag";
  }
  bool GetItemPopupOpen() { return d().IsActive("Pop_Item/Pop_GetItemView"); }
  // Waits for the get-item popup and closes it.
  void TakeItem() {
    ASSERT_TRUE(d().RunUntil([&] { return GetItemPopupOpen(); }, 2));
    d().Advance(0.6);
    TapOn("Pop_Item/Pop_GetItemView/Close", 0.6);
  }
  void CloseLook() { TapOn("Pop_Look/Pop_Look/Close", 0.6); }
  std::vector<std::string> Words() {
    d().RunUntil([&] { return d().IsActive("Word/Word"); }, 2);
    std::vector<std::string> pages = ReadWordsToTheirClose(d());
    d().Advance(0.5);  // the bubble fades out
    return pages;
  }
  // A bag with no free slot: five items the rooms do not use.
  static std::vector<std::string> FullBag(const std::string& first) {
    return {first, "Paper", "Milk_A", "Tue", "Dog_Food"};
  }
};

}  // namespace nwtest
