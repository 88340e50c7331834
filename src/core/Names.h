// Every name the game keeps progress under, declared once: the story flags, the speech flags,
// the once-only events and the items of the bag.
//
// A name written in C++ is checked as it is compiled: the game's calls take a names::Story (or
// Speech, Event, Item), whose constructor from a literal only compiles for a declared name:
//
//   M_Data::instance->Save_Story_UnLock("GetMoonKey");   // builds
//   M_Data::StoryFlag("GetMoonKy");                       // does not: not a declared story flag
//
// A name written in content (a field such as StoryName or GetItemName) is checked as the scene
// or prefab loads: an undeclared one fails the load with its file and line (see Names.cpp).
// A name that comes from content or from a saved map at run time is passed as a std::string.
#pragma once
#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace names {

// Template order; the saved maps keep it.
// clang-format off
inline constexpr std::array<std::string_view, 94> kStoryFlags = {
    "GetHintBook", "ViewMoonMemo", "ViewMoonBox", "MoonBoxUnlockA", "GetMoonKey", "DoorMoonOpen",
    "GetCloverKey", "DoorCloverOpen", "ViewRecord", "PcView", "PcLogin", "WhetherUnlock",
    "RecordDrawerUnlock", "DiaryUnlock_A", "GetSunKey", "GetBatteryA_e", "GetBatteryA_h",
    "DoorSunOpen", "GetBatteryB_e", "GetBatteryB_h", "ChargeBatteryL", "ChargeBatteryR",
    "ChargeStart", "ChargeEnd", "ChargeBatteryOutL", "ChargeBatteryOutR", "RcCaseL", "RcCaseR",
    "RcPowerOn", "PicLMove", "PicLUnLock", "GetLeafKey", "DoorLeafOpen", "GetKnob", "KnobUnLock",
    "GetMatch", "DanroFire", "ViewLeafBox", "LeafBoxUnLock", "LeafColorUnLock", "DoorDiaOpen",
    "GetBulb", "GetDiaKey", "BulbUnLock", "BubbleUnLock", "GetPanel", "SetPanel", "PCDrawerUnLock",
    "GetPCKey", "GetInuKey", "DoorDogOpen", "DiaryUnlock_B", "PicSUnLock", "SunMPicUnLock",
    "GetInuStoneA", "MoonBoxUnLockB", "GetInuStoneB", "GetInuStoneC", "SetStoneA", "SetStoneB",
    "SetStoneC", "InuUnLock", "ScrollCrypt", "GetStick", "LadderUnLock", "DoorYaneOpen", "ViewMap",
    "GetPaper", "GetPaperOpen", "CryptUnLock", "ViewYaneBox", "ViewWindow", "GetKeyMado",
    "OpenMado", "GetFood", "FoodUnLock", "GetCardKey", "DoorHeartOpen", "DiaryUnlock_C", "GetMilk",
    "LightUnLockA", "MilkUnLock", "FoodEat", "MilkEat", "ViewCase", "CaseUnLock", "CryptPicPaper",
    "CryptBoxUnlock", "GetYaneBoxKey", "YaneBoxUnLock", "GetParachute", "EscapeHouse", "Ending",
    "ThanksMessage"};
inline constexpr std::array<std::string_view, 18> kSpeechFlags = {
    "StoryFirst", "RoomClover", "DiaryReedA", "DiaryReedB", "DiaryReedC", "RoomSun", "RoomLeaf",
    "RoomDia", "RoomDog", "RoomYane", "RoomYaneMado", "YaneMap", "RoomCryptDoor", "RoomCrypt",
    "GachaPop1", "GachaPop2", "GachaPop3", "PopReview"};
inline constexpr std::array<std::string_view, 4> kOneEvents = {
    "FastBonus", "TreasureGame", "FirstGacha", "GameClear"};
// Each item has an icon of its name in the bag's atlas and a close-up "Item_View/<name>".
inline constexpr std::array<std::string_view, 28> kItems = {
    "Key_Moon", "Key_Clover", "Key_Sun", "Key_Leaf", "Key_Dia", "Key_Inu", "Key_PC", "Key_Card",
    "Key_Mado", "Key_Takara", "Battery_A_e", "Battery_A_h", "Battery_B_e", "Battery_B_h", "Bulb",
    "Knob", "Match", "Dog_Food", "Milk_A", "Milk_B", "Furo_block", "Kakera_A", "Kakera_B",
    "Kakera_C", "Paper", "PaperOpen", "Parachute", "Tue"};
// clang-format on

template <const auto& kDeclared>
constexpr bool IsDeclared(std::string_view name) {
  for (std::string_view d : kDeclared)
    if (d == name) return true;
  return false;
}

// A name of one list. Pass it by value to the call that uses it; keep a std::string to store
// one read at run time.
template <const auto& kDeclared>
class Name {
 public:
  // A name written in C++. The throw only stops the compilation of an undeclared name. The
  // empty name stands for none.
  consteval Name(const char* name) : name_(name) {
    if (!name_.empty() && !IsDeclared<kDeclared>(name_))
      throw "not a declared name: see core/Names.h";
  }
  // A name from content (checked when it loads) or from a saved map.
  Name(const std::string& name) : name_(name) {}

  std::string_view view() const { return name_; }
  std::string str() const { return std::string(name_); }
  bool operator==(std::string_view other) const { return name_ == other; }
  friend std::ostream& operator<<(std::ostream& out, const Name& n) { return out << n.name_; }

 private:
  std::string_view name_;
};

using Story = Name<kStoryFlags>;
using Speech = Name<kSpeechFlags>;
using Event = Name<kOneEvents>;
using Item = Name<kItems>;

}  // namespace names
